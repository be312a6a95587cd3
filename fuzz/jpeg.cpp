// JPEG pictures through our stream source and error manager: the input is the file. Its size
// is read, then it is decoded onto a canvas of its own size (capped) and onto smaller canvases
// of other pixel kinds, from memory streams with reporting on and off.
#include "core/gr2d/jpeg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_canvas.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr int32_t kStreamOffset = 5;  // bytes before the picture in the second stream

void KeepsPosition(DStream& stream, int32_t start, const char* what) {
  if (stream.Tell() == start) return;
  fprintf(stderr, "fuzz: %s moved the stream from %d to %d\n", what, start, stream.Tell());
  abort();
}

void Decode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> shifted(size + kStreamOffset, 0xFF);
  if (size > 0) memcpy(shifted.data() + kStreamOffset, data, size);
  DStream plain, offset;
  plain.OpenMemory(data, int32_t(size), 1);
  offset.OpenMemory(shifted.data(), int32_t(shifted.size()), 0);
  offset.Seek(kStreamOffset);

  int32_t width = 0, height = 0;
  const int sized = JpegReadSize(plain, width, height);
  KeepsPosition(plain, 0, "JpegReadSize");
  if (sized && (width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide)) {
    fprintf(stderr, "fuzz: JpegReadSize gave %dx%d\n", width, height);
    abort();
  }
  {
    GuardedCanvas own(sized ? std::min(width, 320) : 16, sized ? std::min(height, 240) : 16,
                      FuzzPixels::kRgb565);
    JpegLoadIntoKanwa(plain, own.canvas);
    KeepsPosition(plain, 0, "JpegLoadIntoKanwa");
    own.CheckGuards("JpegLoadIntoKanwa");
  }
  static constexpr FuzzPixels kKinds[] = {FuzzPixels::kArgb8888, FuzzPixels::kRgb888,
                                          FuzzPixels::kPalette8};
  for (FuzzPixels kind : kKinds) {
    GuardedCanvas small(7, 5, kind, 3);
    JpegLoadIntoKanwa(offset, small.canvas);
    KeepsPosition(offset, kStreamOffset, "JpegLoadIntoKanwa");
    small.CheckGuards("JpegLoadIntoKanwa");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX) - 16) return 0;
  RunFuzzInput([&] { Decode(data, size); });
  return 0;
}
