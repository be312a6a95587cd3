// The background on the GL path: the visible window of 6x5 cells of 128x128 is streamed
// through a ring of 30 textures; a scroll uploads only the cells that came into view. The
// original's direct path (compositing the whole background bitmap in hardware) has no
// counterpart here: this host has no hardware compositing, so every background takes the cells.
#include <algorithm>
#include <cstring>

#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/sterta.h"
#include "renderapi/background_picture.h"
#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"

namespace compositor {

namespace {

constexpr int32_t kScratchPitchPixels = kRingCell;
constexpr GLenum kGlReplace = 0x1E01;

BackgroundRing& Ring() { return Compositor.ring; }

void ForgetHeldWindow() {
  Ring().heldColumn = Ring().heldRow = -1;
  Ring().heldX = Ring().heldY = -1000;
  ForgetCachedBackground();
}

// A whole image needs whole rows of 16-bit pixels; tiles are checked one by one as they are used.
bool PictureUsable(const BackgroundPicture& p) {
  if (p.width <= 0 || p.height <= 0) return false;
  if (p.wholeImage == nullptr) return p.tiles != nullptr || p.tileCount == 0;
  return p.wholeImagePitch % 2 == 0 && int64_t(p.wholeImagePitch) >= int64_t(p.width) * 2;
}

// The part of cell (column, row) that lies inside the background; false for none.
bool CellExtent(int32_t column, int32_t row, int32_t* width, int32_t* height) {
  const BackgroundPicture& p = Ring().picture;
  const int64_t x = int64_t(column) * kRingCell, y = int64_t(row) * kRingCell;
  if (column < 0 || row < 0 || x >= p.width || y >= p.height) return false;
  *width = int32_t(std::min<int64_t>(kRingCell, p.width - x));
  *height = int32_t(std::min<int64_t>(kRingCell, p.height - y));
  return true;
}

bool HeldWindowCovers(int32_t column, int32_t row) {
  const BackgroundRing& ring = Ring();
  return ring.Holding() && ring.heldColumn <= column && column < ring.heldColumn + kRingColumns &&
         ring.heldRow <= row && row < ring.heldRow + kRingRows;
}

GLuint RingTexture(int32_t column, int32_t row) {
  return Ring().textures[(row % kRingRows) * kRingColumns + column % kRingColumns];
}

// The tile's pixels inside its block, or null when the record points outside it.
const uint16_t* TilePixels(const BackgroundPicture& p, const BackgroundTile& tile) {
  if (tile.width <= 0 || tile.height <= 0) return nullptr;
  const uint64_t bytes = uint64_t(tile.width) * uint64_t(tile.height) * 2;
  if (tile.offset > p.tileBaseBytes || bytes > p.tileBaseBytes - tile.offset) return nullptr;
  return reinterpret_cast<const uint16_t*>(p.tileBase + tile.offset);
}

// Every tile overlapping the cell, row by row into the scratch cell; what no tile covers is
// black rather than whatever the previous cell left there.
void AssembleCell(int32_t cellX, int32_t cellY) {
  const BackgroundPicture& p = Ring().picture;
  if (Ring().scratch == nullptr)
    Ring().scratch = static_cast<uint16_t*>(Sterta::Alloc(kRingScratchBytes));
  uint16_t* scratch = Ring().scratch;
  memset(scratch, 0, size_t(kRingCell) * kScratchPitchPixels * 2);
  for (int32_t n = 0; n < p.tileCount; ++n) {
    const BackgroundTile& tile = p.tiles[n];
    const uint16_t* pixels = TilePixels(p, tile);
    if (pixels == nullptr) continue;
    const int64_t left = std::max<int64_t>(tile.x, cellX);
    const int64_t right = std::min<int64_t>(int64_t(tile.x) + tile.width, cellX + kRingCell);
    const int64_t top = std::max<int64_t>(tile.y, cellY);
    const int64_t bottom = std::min<int64_t>(int64_t(tile.y) + tile.height, cellY + kRingCell);
    for (int64_t y = top; y < bottom; ++y)
      CopySpan16(scratch + (y - cellY) * kScratchPitchPixels + (left - cellX),
                 pixels + (y - tile.y) * tile.width + (left - tile.x), int32_t(right - left));
  }
}

void UploadCell(int32_t column, int32_t row, int32_t width, int32_t height) {
  const BackgroundPicture& p = Ring().picture;
  const int32_t x = column * kRingCell, y = row * kRingCell;
  GLFunctionTable.glBindTexture(kGlTexture2D, RingTexture(column, row));
  if (p.wholeImage != nullptr) {
    const uint8_t* start = reinterpret_cast<const uint8_t*>(p.wholeImage) +
                           int64_t(y) * p.wholeImagePitch + int64_t(x) * 2;
    GLFunctionTable.glPixelStorei(kGlUnpackRowLength, p.wholeImagePitch / 2);
    GLFunctionTable.glTexSubImage2D(kGlTexture2D, 0, 0, 0, width, height, kGlRgb,
                                    kGlUnsignedShort565, start);
    GLFunctionTable.glPixelStorei(kGlUnpackRowLength, 0);
    return;
  }
  AssembleCell(x, y);
  GLFunctionTable.glTexSubImage2D(kGlTexture2D, 0, 0, 0, kRingCell, kRingCell, kGlRgb,
                                  kGlUnsignedShort565, Ring().scratch);
}

// Uploads the window's cells the ring does not hold yet; returns whether any was uploaded.
bool UploadNewCells(int32_t firstColumn, int32_t firstRow) {
  bool uploaded = false;
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 2);
  for (int32_t row = firstRow; row < firstRow + kRingRows; ++row) {
    for (int32_t column = firstColumn; column < firstColumn + kRingColumns; ++column) {
      int32_t width, height;
      if (HeldWindowCovers(column, row) || !CellExtent(column, row, &width, &height)) continue;
      UploadCell(column, row, width, height);
      uploaded = true;
    }
  }
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 4);
  return uploaded;
}

}  // namespace

// Each cell's quad covers only its part of the background, so a ring texture's stale rest never
// shows. The quads' colour is white, so modulating gives the texel itself; replacing gives the
// same pixels and spares llvmpipe a multiply per pixel over the whole screen.
void DrawBackgroundCells(int32_t firstColumn, int32_t firstRow) {
  BeginCompositorQuads();
  GLFunctionTable.glTexEnvi(kGlTextureEnv, kGlTextureEnvMode, GLint(kGlReplace));
  const float cell = float(kRingCell);
  for (int32_t row = firstRow; row < firstRow + kRingRows; ++row) {
    for (int32_t column = firstColumn; column < firstColumn + kRingColumns; ++column) {
      int32_t width, height;
      if (!CellExtent(column, row, &width, &height)) continue;
      const float x = float(int64_t(column) * kRingCell - Ring().scrollX);
      const float y = float(int64_t(row) * kRingCell - Ring().scrollY);
      DrawScreenQuad(RingTexture(column, row), 0.0f, 0.0f, float(width) / cell,
                     float(height) / cell, x, y, x + float(width), y + float(height),
                     Compositor.zoom);
    }
  }
  GLFunctionTable.glTexEnvi(kGlTextureEnv, kGlTextureEnvMode, GLint(kGlModulate));
  EndCompositorQuads();
}

void CreateBackgroundRing() {
  ForgetBoundTexture();
  BackgroundRing& ring = Ring();
  GLFunctionTable.glGenTextures(kRingTextures, ring.textures);
  for (GLuint name : ring.textures) {
    GLFunctionTable.glBindTexture(kGlTexture2D, name);
    SetTileTextureParameters();
    GLFunctionTable.glTexImage2D(kGlTexture2D, 0, GLint(kGlRgb), kRingCell, kRingCell, 0, kGlRgb,
                                 kGlUnsignedShort565, nullptr);
  }
  ForgetHeldWindow();
}

void ReleaseBackgroundRing() {
  BackgroundRing& ring = Ring();
  if (ring.textures[0] != 0) GLFunctionTable.glDeleteTextures(kRingTextures, ring.textures);
  memset(ring.textures, 0, sizeof ring.textures);
  ForgetHeldWindow();
  Sterta::Free(ring.scratch);
  ring.scratch = nullptr;
  ReleaseBackgroundCache();
}

void ResetBackgroundRing() {
  Sterta::Free(Ring().scratch);
  Ring() = BackgroundRing{};
  ResetBackgroundCache();
}

}  // namespace compositor

using namespace compositor;

void SetBackgroundPicture(const BackgroundPicture* picture) {
  BackgroundRing& ring = Ring();
  ring.hasPicture = picture != nullptr && PictureUsable(*picture);
  ring.picture = ring.hasPicture ? *picture : BackgroundPicture{};
  ring.scrollX = ring.scrollY = 0;
  ForgetHeldWindow();
}

void SetBackgroundScroll(int32_t x, int32_t y) {
  Ring().scrollX = x;
  Ring().scrollY = y;
}

void ResetBackgroundDrawCache() { ForgetHeldWindow(); }

void DrawBackgroundGL() {
  if (IsSoftwareRenderer() || !Ring().hasPicture) return;
  ForgetBoundTexture();
  if (Ring().textures[0] == 0) CreateBackgroundRing();
  // Division toward zero keeps each cell at column x 128 - scroll; cells left of or above the
  // background are skipped, so a negative scroll never reaches outside the picture.
  const int32_t firstColumn = Ring().scrollX / kRingCell;
  const int32_t firstRow = Ring().scrollY / kRingCell;
  if (UploadNewCells(firstColumn, firstRow)) {
    ForgetCachedBackground();
    Ring().heldColumn = firstColumn;
    Ring().heldRow = firstRow;
    Ring().heldX = firstColumn * kRingCell;
    Ring().heldY = firstRow * kRingCell;
  }
  if (!DrawCachedBackground(firstColumn, firstRow)) DrawBackgroundCells(firstColumn, firstRow);
}
