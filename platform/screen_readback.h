// Reading back what a window shows, as the frame buffer holds it (RGB565, rows top-down,
// `width` pixels a row): the window surface of a software window, the shown buffer of a GL
// window (glReadPixels, 8 bits a channel truncated to 5-6-5). For tests and screen grabs, so
// that engine code needs no GL.
#pragma once

#include <cstdint>

struct Window;

// False when the window has nothing to read (a test window, no surface) or is smaller than
// width x height.
bool ReadShownPixels(Window* window, uint16_t* rgb565, int32_t width, int32_t height);
// The same at 8 bits a channel: red, green, blue bytes, `width` pixels a row.
bool ReadShownRgb(Window* window, uint8_t* rgb, int32_t width, int32_t height);
