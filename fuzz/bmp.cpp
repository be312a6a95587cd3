// BMP pictures: the input is the file. It is read onto canvases of each pixel kind, smaller and
// larger than most pictures, with origins inside and outside, from the start of a memory stream
// and from the middle of one.
#include "core/gr2d/bmp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_canvas.h"
#include "fuzz/support/fuzz_support.h"

namespace {

struct Placement {
  int32_t width, height;
  FuzzPixels pixels;
  int32_t originX, originY;
  int32_t streamOffset;  // bytes before the picture in the stream
  int32_t reportErrors;  // the stream's reporting: on for data-file entries
};

constexpr Placement kPlacements[] = {
    {64, 48, FuzzPixels::kRgb565, 0, 0, 0, 1},
    {17, 9, FuzzPixels::kPalette8, 3, -2, 0, 0},
    {33, 20, FuzzPixels::kArgb8888, -5, 7, 3, 1},
    {8, 8, FuzzPixels::kRgb888, 9, 0, 1, 0},
};

void Load(const uint8_t* data, size_t size, const Placement& p) {
  std::vector<uint8_t> block(size + size_t(p.streamOffset), 0x5A);
  if (size > 0) memcpy(block.data() + p.streamOffset, data, size);
  GuardedCanvas guarded(p.width, p.height, p.pixels);
  guarded.canvas.originX = p.originX;
  guarded.canvas.originY = p.originY;
  DStream stream;
  stream.OpenMemory(block.data(), int32_t(block.size()), p.reportErrors);
  stream.Seek(p.streamOffset);
  if (!LoadBmpIntoKanwa(stream, guarded.canvas) && stream.Tell() != p.streamOffset) {
    fprintf(stderr, "fuzz: a refused picture moved the stream to %d\n", stream.Tell());
    abort();
  }
  guarded.CheckGuards("LoadBmpIntoKanwa");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX) - 16) return 0;
  for (const Placement& p : kPlacements) RunFuzzInput([&] { Load(data, size, p); });
  return 0;
}
