// Backgrounds, depth pictures and height maps: the input is the colour picture
// "background\a.bkg"; a line starting with byte 0x01 starts another entry of the location's
// sprite data file, named by the rest of the line ("a.zbf" the depth picture, "a.krz" the
// height map, "a.jpg" the JPEG fallback). The background is loaded on the software renderer as
// a location loads it, then drawn, its depth copied and its floor heights read, scrolled and
// zoomed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "fuzz/support/fuzz_data.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "renderapi/renderer_switch.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

std::string Folder(const std::string&) { return "background"; }

void Load(const std::vector<FuzzFile>& files) {
  OpenFuzzDataFile(LocationSpriteDataFile, files, Folder);
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
  SetSoftwareRenderer(1);
  std::vector<uint16_t> frame(size_t(kWidth) * kHeight, 0x1234);
  TheBitmapEngine.Init();
  TheBitmapEngine.NoteLock(frame.data(), kWidth * 2, kWidth, kHeight);
  TheBitmapEngine.UpdateView(1);
  TheBitmapEngine.LoadBackground("a");
  TheBitmapEngine.DrawBackgroundTiles();
  TheBitmapEngine.CopyDepthTiles();
  const float points[][3] = {{0, 0, 0}, {320, 240, 5}, {-50, 9000, 0}, {1e9f, -1e9f, 0}};
  for (const auto& p : points) TheBitmapEngine.FloorHeightAt(p);
  TheBitmapEngine.SetScroll(TheBitmapEngine.backgroundWidth, 37);
  TheBitmapEngine.SetZoom(1, 1.7f);
  TheBitmapEngine.UpdateView(1);
  TheBitmapEngine.DrawBackgroundTiles();
  TheBitmapEngine.CopyDepthTiles();
  TheBitmapEngine.BlitZoomed();
  TheBitmapEngine.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "a.bkg");
  if (files.size() > 6) files.resize(6);
  RunFuzzInput([&] { Load(files); });
  return 0;
}
