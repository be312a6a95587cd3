// JPEG pictures, decoded with the JPEG library through the program's streams.
#pragma once

#include <cstdint>

class BStream;
struct Kanwa;

// The largest picture either side that is decoded: far above the 640x480 backgrounds and the
// 1024x1024 textures, and small enough that the decoder's memory stays bounded.
constexpr int32_t kMaxJpegSide = 4096;
// The decoder's working memory: a progressive 4096x4096 picture keeps every coefficient (2
// bytes a sample, 3 components) for 96 MiB; more than this is refused by the library.
constexpr int64_t kJpegMemoryLimit = int64_t(128) << 20;

// Reads the picture size from the header; 1 when both are non-zero and at most kMaxJpegSide,
// else 0 (sizes 0). Library errors are logged as "JPEG: ..." and give 0. The stream position
// is kept.
int JpegReadSize(BStream& stream, int32_t& width, int32_t& height);
// Decodes into the canvas (row 0 at its pixels; origin and clip are not used), converting to
// the canvas's format; grey-scale pictures are expanded to colour. Returns 1, or 0 after any
// error, with the rows decoded so far left in the canvas. A picture larger than kMaxJpegSide
// is refused after its header, before decoding starts. The stream position is kept.
int JpegLoadIntoKanwa(BStream& stream, Kanwa& canvas);
