// A dialog line's pages: its text wrapped two lines at a time in font 1, 395 pixels wide, and
// the share of the voice's length each page is shown for.
#pragma once

#include <cstdint>
#include <vector>

// The page beginning at `text` into `out`; the offset of the next page's start in `text`, or
// -1 when this page ends the text.
int32_t WrapDialogPage(const char* text, char* out, int32_t capacity);
// At least 1.
int32_t CountDialogPages(const char* text);
// Each page's time in seconds: its share of `seconds` by characters; the last page takes what
// is left and half a second more.
std::vector<float> DialogPageTimes(const char* text, double seconds);
