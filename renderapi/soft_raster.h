// The software rasteriser: triangles, flat and mask triangles and screen rectangles drawn into a
// 16-bit colour buffer with a 16-bit depth buffer (smaller is nearer). Vertices arrive already
// projected to integer pixels. There is no clipping: a primitive with a vertex outside the bound
// target is rejected whole and counted. Texel and shade values outside their ranges are clamped
// into them (triangle depths too), so no read leaves a texture or a table.
#pragma once

#include <cstdint>

// What a triangle operation takes; the render interface's 40-byte software vertex starts with
// these six words.
struct RasterVertex {
  int32_t x, y;       // pixels
  int32_t z;          // depth 0..65535
  int32_t u, v;       // texels of the top level
  int32_t intensity;  // shade level 0..15
};

// Word (level x 256 + palette index); the low 16 bits are the pixel. 16 levels for a shaded
// texture, one for an unshaded (keyed) one.
using ShadeTable = uint32_t;

constexpr int32_t kShadeLevels = 16;
constexpr int32_t kShadedTableWords = kShadeLevels * 256;
constexpr int32_t kUnshadedTableWords = 256;
constexpr int32_t kKeyNone = -1;    // shaded texture
constexpr int32_t kKeyHidden = -2;  // never drawn

struct SoftwareTexture {
  int32_t log2Width;
  int32_t log2Height;
  int32_t keyIndex;  // kKeyNone, kKeyHidden or the transparent palette index
  int32_t levelCount;
  const ShadeTable* colourTable;
  const uint8_t* texels;  // top level first, each smaller level right behind the previous
};

// Entry 0 black, entry k the tint x (k + 1) / 16 per channel, entry 15 the tint.
struct ColourRamp {
  uint32_t entries[16];
};

// Row words of an 8x8 screen-door pattern; pixel (x, y) is drawn when bit 31 - x mod 32 of row
// y mod 8 is set.
struct ScreenDoorPattern {
  uint32_t rows[8];
};

enum RasterBlendCode : int32_t {
  kRasterBlendNormal = 0,
  kRasterBlendScreenDoor = 1,
  kRasterBlendScreen = 2,
  kRasterBlendAdditive = 3,
};

// DrawRasterRect modes: the software blend code of the caller.
constexpr int32_t kRectModulated = 1;

// The frame buffer the software renderer draws into unless told otherwise.
constexpr int32_t kRasterDefaultWidth = 640;
constexpr int32_t kRasterDefaultHeight = 480;

// Both buffers share the pitch (bytes per row). The three-argument form is for the 640x480 frame
// buffer; any other target passes its extent so the guards know it.
void BindRasterTarget(uint16_t* depthBuffer, uint16_t* colourBuffer, int32_t pitch);
void BindRasterTarget(uint16_t* depthBuffer, uint16_t* colourBuffer, int32_t pitch, int32_t width,
                      int32_t height);
void SetRasterDepthTest(int32_t on);
void SetRasterDepthWrite(int32_t on);
// Colour 0xRRGGBB: its bytes are the additive factors (n / 256) of the three channels.
void SetRasterBlend(int32_t blendCode, uint32_t colour);
// Picks the screen-door pattern of the alpha: level (int)(alpha x 11.5), 0 empty, 11 solid.
void SetRasterAlpha(float alpha);
void SetRasterChannelMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// Red, green and blue masks in that order.
void GetRasterChannelMasks(uint32_t masks[3]);
void BindRasterTexture(const SoftwareTexture* texture);
// Each channel 0..255 is shifted right then left into its place.
void BuildColourRamp(int32_t red, int32_t green, int32_t blue, int32_t redRight, int32_t redLeft,
                     int32_t greenRight, int32_t greenLeft, int32_t blueRight, int32_t blueLeft);
// The flat spans read the ramp from now on.
void BindRasterRamp();
// Mode 0: 16 shade levels (kShadedTableWords); mode 1: the plain palette (kUnshadedTableWords);
// other modes write nothing. Palette entries are four bytes: red, green, blue, unused.
void BuildShadeTable(ShadeTable* table, const uint8_t* palette, int32_t redRight, int32_t redLeft,
                     int32_t greenRight, int32_t greenLeft, int32_t blueRight, int32_t blueLeft,
                     int32_t mode);

// Textured triangle with the bound texture, or a flat ramp triangle when none is bound.
void DrawRasterTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
// Depth-tested ramp triangle, solid or through the pattern; never writes depth.
void DrawFlatTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
// Sets every covered byte of the mask to 1 (x and y only). The mask is pitch bytes wide and
// height rows high (square when height is left out).
void FillMaskTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      uint8_t* mask, int32_t pitch, int32_t height = -1);
// Fills a rectangle of the colour buffer through the pattern of the alpha.
void StippleFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t pixel,
                     float alpha);
// A screen rectangle from a keyed unshaded texture: modulated by the factors, or added to the
// frame for the additive and screen modes; depth-tested (stored >= depth), never written. The
// corner texels are edges of the walk (the far one is not reached); like the triangles' texels
// they are clamped to the texture, here to 0..width and 0..height.
void DrawRasterRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u0, int32_t v0,
                    int32_t u1, int32_t v1, const uint8_t* texels, const ShadeTable* colourTable,
                    int32_t log2Width, int32_t log2Height, int32_t keyIndex, int32_t redFactor,
                    int32_t greenFactor, int32_t blueFactor, uint32_t redMask, uint32_t greenMask,
                    uint32_t blueMask, int32_t depth, int32_t mode);

// A float screen coordinate as a vertex word: saturated, and NaN becomes a value every guard
// rejects.
int32_t RasterCoordinate(float value);

// Primitives rejected by the guards since start.
uint32_t RasterRejectedCount();

// The pattern of an alpha level 0..11, and the level SetRasterAlpha picked.
const ScreenDoorPattern& RasterPattern(int32_t level);
int32_t RasterAlphaLevel(float alpha);
