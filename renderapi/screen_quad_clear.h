// The whole-screen quad of one colour as a clear, where that gives the same pixels.
#pragma once

#include <cstdint>

// Clears the viewport to the colour and returns true when the screen rectangle is the whole
// screen and nothing in the GL state would make the quad's pixels differ from the colour (the
// clear colour and scissor are left as they were); false, with nothing done, otherwise.
bool ClearForScreenQuad(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b,
                        float a);
