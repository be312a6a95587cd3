// The shadow texture, its cell buffer and tiles, and the shadow-casting triangles.
#include "renderapi/shadow_texture.h"

#include <algorithm>
#include <cstring>

#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/soft_raster.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

// Holds the projected shadows' shared state and draws the triangles that cast them.
// CreateShadowTexture comes first; each frame's casters then go between BeginShadowCasters and
// EndShadowCasters. In software the triangles go straight into the frame as a black pattern, and
// only the shadow size is kept. On GL they set bytes in a cell buffer of twice the texture's
// resolution, which ConvertShadowCells reduces to grey texels by counting the set bytes of each 2
// x 2 block.
constinit ShadowTextureState ShadowTexture;

namespace {

constexpr float kShadowAlpha = 0.55f;
constexpr int32_t kExtraCellRows = 5;
constexpr int32_t kTileColumns = 8;
constexpr int32_t kCellTexelsPerRow = 32;

void ForgetPixels() {
  Sterta::Free(ShadowTexture.pixels);
  ShadowTexture.pixels = nullptr;
}

// On GL the null pointer is also the sign that no casters can be drawn; ShadowTextureExists,
// BeginShadowCasters and DrawShadowCasterTriangle test it.
void ForgetCells() {
  Sterta::Free(ShadowTexture.cellBuffer);
  ShadowTexture.cellBuffer = nullptr;
}

// The GL context may be gone when the state is reset, so no GL call here.
void ResetShadowTexture() {
  ForgetPixels();
  ForgetCells();
  // Must follow the two frees, since it overwrites the pointers. It also drops the GL name without
  // deleting the texture.
  ShadowTexture = ShadowTextureState{};
}
const StateReset shadowTextureReset(ResetLayer::kRender, ResetShadowTexture);

void DeleteGLTexture() {
  // Name 0 means no texture, so this makes no GL call on the software path or when called twice.
  if (ShadowTexture.glName == 0) return;
  GLFunctionTable.glDeleteTextures(1, &ShadowTexture.glName);
  ShadowTexture.glName = 0;
}

void MakeTiles() {
  for (int32_t r = 0; r < kTileColumns; ++r)
    for (int32_t c = 0; c < kTileColumns; ++c) {
      ShadowTile& tile = ShadowTexture.tiles[r * kTileColumns + c];
      float x = 80.0f * float(c), y = 60.0f * float(r);
      // Tile 9 (row 1, column 1) covers pixels 80, 60 to 160, 120 and texture coordinates 0.125 to
      // 0.25 both ways.
      tile = {1,
              {0, 0, 0, 0},
              {x, y, x + 80.0f, y + 60.0f},
              {float(c) / 8.0f, float(r) / 8.0f, float(c + 1) / 8.0f, float(r + 1) / 8.0f}};
    }
}

void MakeCoverageColours() {
  // Indexed by how many of a texel's four cells are set; the last level is 255 because 256 does
  // not fit a byte.
  const uint8_t levels[5] = {0, 64, 128, 192, 255};
  for (int32_t i = 0; i < 5; ++i)
    ShadowTexture.coverageColours[i] = PackGLColour(levels[i], levels[i], levels[i], 0);
}

bool MakeGLTexture(int32_t n) {
  const GLFunctionPointers& gl = GLFunctionTable;
  size_t bytes = size_t(n) * size_t(n) * 4;
  ShadowTexture.pixels = static_cast<uint32_t*>(Sterta::TryAlloc(bytes));
  if (ShadowTexture.pixels == nullptr) return false;
  // Cleared, so nothing but black shows before the first overlay upload.
  memset(ShadowTexture.pixels, 0, bytes);
  gl.glGenTextures(1, &ShadowTexture.glName);
  ShadowTexture.width = ShadowTexture.height = n;
  gl.glBindTexture(kGlTexture2D, ShadowTexture.glName);
  RenderStates.boundTexture = -1;  // the next slot bind must bind again
  gl.glTexImage2D(kGlTexture2D, 0, GLint(draw_gl::kRgb), n, n, 0, kGlRgba, kGlUnsignedByte,
                  ShadowTexture.pixels);
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureWrapS, GLint(draw_gl::kClamp));
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureWrapT, GLint(draw_gl::kClamp));
  // With only level 0 uploaded, GL's default minifying filter, which expects mipmaps, would leave
  // the texture incomplete.
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureMinFilter, GLint(kGlLinear));
  gl.glTexParameteri(kGlTexture2D, draw_gl::kTextureMagFilter, GLint(kGlLinear));
  return true;
}

bool MakeCellBuffer(int32_t n) {
  // For n = 256 this is 512 x 517 = 264704 bytes. Caster triangles are bounded to the square part
  // and do not reach the extra rows.
  size_t bytes = size_t(2 * n) * size_t(2 * n + kExtraCellRows);
  ShadowTexture.cellBuffer = static_cast<uint8_t*>(Sterta::TryAlloc(bytes));
  if (ShadowTexture.cellBuffer == nullptr) return false;
  memset(ShadowTexture.cellBuffer, 0, bytes);
  return true;
}

struct CasterPoint {
  float x, y, depth;
};

CasterPoint ToView(const Vec3& p) {
  const EmitterTransform& e = Batch.transform;
  const float* m = e.m;
  float x = m[0] * p.x + m[1] * p.y + m[2] * p.z + e.t[0];
  float y = m[3] * p.x + m[4] * p.y + m[5] * p.z + e.t[1];
  float z = m[6] * p.x + m[7] * p.y + m[8] * p.z + e.t[2];
  // Points in front of the viewer have negative z, so the sign turns depth positive: z = -10 gives
  // 9.98.
  float depth = -0.998f * z;
  if (Batch.perspective != 0) {
    // A depth of 0 gives infinity or NaN here; RasterCoordinate later saturates the one and turns
    // the other into a value the rasteriser's guards reject.
    x /= depth;
    y /= depth;
  }
  return {x, y, depth};
}

RasterVertex ScreenVertex(const Vec3& p) {
  const EmitterTransform& e = Batch.transform;
  CasterPoint v = ToView(p);
  // Depth uses the same factor of 32000 as the textured rectangles. The shade of 15 makes no
  // visible difference, as every entry of the caster ramp is black.
  return {RasterCoordinate(v.x * e.xScale + e.xOffset),
          RasterCoordinate(v.y * e.yScale + e.yOffset),
          RasterCoordinate(v.depth * 32000.0f),
          0,
          0,
          15};
}

RasterVertex MaskVertex(const Vec3& p) {
  const float* s = Batch.shadowProjection;
  CasterPoint v = ToView(p);
  // Entries 0 and 1 of the projection are offsets, 2 and 3 scales. Depth stays 0 because the mask
  // fill reads only x and y.
  return {RasterCoordinate(v.x * s[2] + s[0]), RasterCoordinate(v.y * s[3] + s[1]), 0, 0, 0, 0};
}

}  // namespace

int32_t CreateShadowTexture(int32_t n) {
  // Frees the previous set first, so a repeated call leaks nothing and a failed one leaves no
  // shadow texture.
  FreeShadowTexture();
  if (IsSoftwareRenderer()) {
    // Software needs no buffers. A size out of range is clamped here, while GL refuses it; n = 0
    // still returns 1, but ShadowTextureExists then reports 0.
    ShadowTexture.shadowSize = 2 * std::clamp(n, 0, kShadowTextureMaxSize);
    return 1;
  }
  if (n <= 0 || n > kShadowTextureMaxSize) return 0;
  if (!MakeGLTexture(n) || !MakeCellBuffer(n)) {
    // The pixel buffer and GL texture may already exist when the cell buffer fails, so everything
    // is released together.
    FreeShadowTexture();
    return 0;
  }
  MakeCoverageColours();
  ShadowTexture.shadowSize = 2 * n;
  MakeTiles();
  return 1;
}

void FreeShadowTexture() {
  ForgetCells();
  ForgetPixels();
  DeleteGLTexture();
  ShadowTexture.width = ShadowTexture.height = 0;
  ShadowTexture.shadowSize = 0;
  memset(ShadowTexture.tiles, 0, sizeof ShadowTexture.tiles);
}

// The cell buffer and sizes stay, so ShadowTextureExists answers as before although the GL texture
// is gone.
void FreeShadowTextureGL() {
  DeleteGLTexture();
  ForgetPixels();
}

void FreeShadowTextureIfGL() {
  if (!IsSoftwareRenderer()) FreeShadowTextureGL();
}

int32_t ShadowTextureExists() {
  if (ShadowTexture.shadowSize <= 0) return 0;
  return IsSoftwareRenderer() || ShadowTexture.cellBuffer != nullptr ? 1 : 0;
}

int32_t ShadowTextureSize() { return ShadowTexture.shadowSize; }

int32_t BeginShadowCasters() {
  LoadScreenMapping();
  if (!IsSoftwareRenderer()) return ShadowTexture.cellBuffer != nullptr ? 1 : 0;
  if (!BindRasterToScreen()) return 0;
  const ColourShifts& s = ScreenColourShifts;
  // A tint of 0 makes all 16 entries black.
  BuildColourRamp(0, 0, 0, s.redLoss, s.redShift, s.greenLoss, s.greenShift, s.blueLoss,
                  s.blueShift);
  // 0.55 x 11.5 truncates to pattern level 6 of 11.
  SetRasterAlpha(kShadowAlpha);
  BindRasterRamp();
  return 1;
}

void DrawShadowCasterTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  if (IsSoftwareRenderer()) {
    // The pattern is fixed to screen positions, so overlapping casters blacken the same pixels and
    // do not deepen the shadow.
    DrawFlatTriangle(ScreenVertex(p0), ScreenVertex(p1), ScreenVertex(p2));
    return;
  }
  if (ShadowTexture.cellBuffer == nullptr) return;
  int32_t size = ShadowTexture.shadowSize;
  FillMaskTriangle(MaskVertex(p0), MaskVertex(p1), MaskVertex(p2), ShadowTexture.cellBuffer, size,
                   size);
}

// Returns to the solid pattern; otherwise later software drawing would still go through the
// shadow's pattern.
void EndShadowCasters() { SetRasterAlpha(1.0f); }

void ConvertShadowCells(uint32_t* texelRow, const uint8_t* maskRow) {
  int32_t pitch = ShadowTexture.shadowSize;
  // One call reads 64 bytes of each mask row, so a narrower pitch would run into the next row. The
  // smallest texture that passes is 32 texels wide.
  if (pitch < 2 * kCellTexelsPerRow || texelRow == nullptr || maskRow == nullptr) return;
  const uint8_t* below = maskRow + pitch;
  for (int32_t j = 0; j < kCellTexelsPerRow; ++j) {
    // Texel 5 reads bytes 10 and 11 of both rows; three set bytes give coverage colour 3, a grey
    // of 192. The next texel row therefore starts two mask rows further on.
    int32_t set = (maskRow[2 * j] != 0) + (maskRow[2 * j + 1] != 0) + (below[2 * j] != 0) +
                  (below[2 * j + 1] != 0);
    texelRow[j] = ShadowTexture.coverageColours[set];
  }
}
