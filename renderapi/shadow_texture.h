// The render side of the projected shadows: the shadow texture and its pixel buffer, the shadow
// cell buffer the GL path fills with shadow triangles (twice the texture's resolution), the 64
// screen tiles, and the drawing of the shadow-casting triangles on both back ends.
//
// The pixel buffer starts cleared, and each buffer is freed once: freeing forgets it.
#pragma once

#include <cstdint>

#include "core/mat3.h"

constexpr int32_t kShadowTileCount = 64;  // 8 x 8 tiles of 80 x 60 pixels
constexpr int32_t kShadowTextureMaxSize = 1024;

struct ShadowTile {
  int32_t flag;          // 0 no shadow this frame, else 1 + the dirty rectangle's index
  float cornerDepth[4];  // (x0, y0), (x1, y0), (x1, y1), (x0, y1)
  float screen[4];       // x0, y0, x1, y1 in pixels
  float texture[4];      // left, top, right, bottom texture coordinates
};

struct ShadowTextureState {
  uint32_t glName = 0;
  uint32_t* pixels = nullptr;  // width x height texels, GL colour words (vertex_colour.h)
  int32_t width = 0, height = 0;
  uint8_t* cellBuffer = nullptr;  // shadow size bytes a row, shadow size + 5 rows (GL only)
  int32_t shadowSize = 0;         // twice the texture size, kept on the software path too
  uint32_t coverageColours[5] = {};
  ShadowTile tiles[kShadowTileCount] = {};
};

extern ShadowTextureState ShadowTexture;

// Returns 1 when the shadows can be drawn afterwards: always on the software renderer, on GL
// when the texture and the cell buffer were made (never for n <= 0 or n above the maximum).
int32_t CreateShadowTexture(int32_t n);
void FreeShadowTexture();
// The GL texture and the pixel buffer only; the shadow size stays for the next creation.
void FreeShadowTextureGL();
void FreeShadowTextureIfGL();
int32_t ShadowTextureExists();
// Twice the texture's size (the cell buffer's pitch).
int32_t ShadowTextureSize();

// Returns 1 when shadow triangles can be drawn (software: a bound screen; GL: a cell buffer).
int32_t BeginShadowCasters();
// A triangle of model-space points through the emitter transform: black through the pattern of
// alpha 0.55 into the frame (software), or ones into the cell buffer (GL).
void DrawShadowCasterTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2);
void EndShadowCasters();

// One row of one cell: 32 texels from two consecutive mask rows (64 bytes of each, the rows one
// shadow size apart), each the coverage colour of its 2 x 2 block's set bytes.
void ConvertShadowCells(uint32_t* texelRow, const uint8_t* maskRow);
