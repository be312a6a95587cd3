// Rectangles of the 640 x 480 screen (x, y, width, height in pixels, y downward): the bound
// texture as a rectangle, plain GL quads, and tinted, darkened and shaded rectangles.
#pragma once

#include <cstdint>

struct ColourTable;

// The bound texture over the rectangle, clipped to the screen with the texture coordinates cut
// in proportion. The colour is a vertex colour word of the active back end
// (renderapi/vertex_colour.h); depth 0 on the software path draws the keyed texture flat.
void DrawTexturedRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, float s0,
                      float t0, float s1, float t1, float depth);
// A GL quad of one colour (channels 0..1) at depth 0, depth test and writes off.
void DrawScreenQuad(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a);
void DrawScreenQuadIfGL(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b,
                        float a);
// GL: colour + frame x alpha (channels 0..255). Software: the screen rectangle through the
// colour table, when one is given.
void FillRectTinted(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table,
                    int32_t unused1, int32_t unused2, int32_t unused3, int32_t r, int32_t g,
                    int32_t b, int32_t a);
// GL: frame x (1 - amount). Software: black through the screen-door pattern of the amount.
void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h, float amount);
// As FillRectTinted with the colour (grey / 256) x 3 and the alpha.
void ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table, float alpha,
               int32_t grey);
