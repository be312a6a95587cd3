// Animated-texture lists: the input is the list "gfx_3d\anim\a.txt"; a line starting with byte
// 0x01 starts another file of that folder (the textures it names), named by the rest of the
// line. The list is loaded from the common data file as an effect loads one, then released.
#include "main/bitmapengine/animated_texture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_data.h"
#include "renderapi/renderer_switch.h"

namespace {

std::string Folder(const std::string&) { return "gfx_3d/anim"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> files =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "a.txt");
  if (files.size() > 8) files.resize(8);
  RunFuzzInput([&] {
    SetSoftwareRenderer(1);  // textures are read and converted; there is no GL to upload to
    OpenFuzzCommonData(files, Folder);
    AnimatedTexture texture;
    texture.Load("gfx_3d\\anim\\a.txt");
    texture.Release();
  });
  return 0;
}
