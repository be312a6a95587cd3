// JPEG pictures, decoded with the JPEG library through the program's streams.
#pragma once

#include <cstdint>

class BStream;
struct Kanwa;

// Reads the picture size from the header; 1 when both are non-zero, else 0 (sizes 0).
// Library errors are logged as "JPEG: ..." and give 0. The stream position is kept.
int JpegReadSize(BStream& stream, int32_t& width, int32_t& height);
// Decodes into the canvas (row 0 at its pixels; origin and clip are not used), converting to
// the canvas's format; grey-scale pictures are expanded to colour. Returns 1, or 0 after any
// error, with the rows decoded so far left in the canvas. The stream position is kept.
int JpegLoadIntoKanwa(BStream& stream, Kanwa& canvas);
