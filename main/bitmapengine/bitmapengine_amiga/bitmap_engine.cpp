// The background engine's view: scroll, zoom, the buffer of the current pass and its clip, the
// picture copies into it and the zoomed stretch.
#include "main/bitmapengine/bitmap_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/byte_fields.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

// Decides where drawing goes and which part of the background it covers. Each surface lock records
// its buffer through NoteLock and then has UpdateView work out view, pitch, clip and scroll from
// that buffer and the zoom. Up to zoom 1 the picture copies write straight into the locked buffer;
// above 1 they write into the engine's own 640x480 buffer, which BlitZoomed later stretches over
// the locked one. Init therefore has to run before a zoomed pass, and a zoomed pass has to end
// with BlitZoomed.
constinit BitmapEngine TheBitmapEngine;
DStream BackgroundStream("strBkg");

namespace {

// 1280 bytes a row times 480 rows, 614400 bytes.
constexpr size_t kOwnBufferBytes = size_t(kBackgroundViewPitch) * kBackgroundViewHeight;
constexpr size_t kOwnBufferAlignment = 32;
// A height table entry with this value means the cell has no offset, so FloorHeightAt returns the
// point's own height.
constexpr int32_t kNoHeightOffset = INT32_MIN;
// A zoom outside this range would divide by (almost) zero or leave no view at all.
constexpr float kSmallestZoom = 0.01f;
constexpr float kLargestZoom = 64.0f;

// The engine reads the installed set; atStart is the copy that a reset puts back.
struct ServicesRecord {
  BitmapEngineServices installed;
  BitmapEngineServices atStart;
  bool snapshotTaken = false;
};
constinit ServicesRecord Services;

// The engine back to its constructed state; the services back to what the static initialisers
// installed (the first reset takes that snapshot).
void ResetEngine() {
  TheBitmapEngine.Free();
  BackgroundStream.Close();
  // On the first reset this copy equals what is installed, so nothing changes; later resets drop
  // whatever was installed since.
  if (!Services.snapshotTaken) {
    Services.atStart = Services.installed;
    Services.snapshotTaken = true;
  }
  Services.installed = Services.atStart;
}
const StateReset engineReset(ResetLayer::kResources, ResetEngine);

// NoteLock has to come first, because UpdateView computes from the buffer, pitch and size it
// records.
void EngineLockHook(FrameBufferLock* lock, int32_t*) {
  TheBitmapEngine.NoteLock(lock->pixels, lock->pitch, CurrentSurface.width, CurrentSurface.height);
  TheBitmapEngine.UpdateView(1);
}

// Converts towards zero, with NaN giving 0 and values out of range the nearest limit, because a
// plain cast of those is undefined in C++. The first test is written negated so that NaN, which
// fails every ordered comparison, enters that branch.
int32_t Saturated(double value) {
  if (!(value > double(INT32_MIN))) return value != value ? 0 : INT32_MIN;
  if (value >= double(INT32_MAX)) return INT32_MAX;
  return int32_t(value);
}

// The 16.16 step of the stretch along one side (about 1/zoom).
int64_t StretchStep(int32_t side, float zoom) {
  // Spreads side - 1 source steps over side * zoom - 1 destination steps: side 640 at zoom 2 gives
  // 639 * 65536 / 1279 = 32742, just under half a pixel.
  double denominator = double(side) * zoom - 1.0;
  // Reached when the magnified side is a single pixel or less, for instance with no background
  // loaded (side 0), where the division below would give a zero or negative step.
  if (denominator <= 0.0) return int64_t(65536.0 / zoom);
  return int64_t((double(side) - 1.0) * 65536.0 / denominator);
}

}  // namespace

void SetBitmapEngineServices(const BitmapEngineServices& services) {
  Services.installed = services;
}

BitmapEngine::~BitmapEngine() {
  // Destructors are noexcept by default, so an exception leaving this one would end the program.
  try {
    Free();
  } catch (const Exception&) {
    // A damaged block is already reported by the heap.
  }
}

void BitmapEngine::Init() {
  // A repeated Init keeps the buffer it already has; after Free a new one is taken.
  if (ownBuffer == nullptr) {
    ownBuffer = static_cast<uint16_t*>(Sterta::AllocAligned(kOwnBufferBytes, kOwnBufferAlignment));
    memset(ownBuffer, 0, kOwnBufferBytes);
  }
  view = ownBuffer;
  pitch = kBackgroundViewPitch;
  zoom = 1.0f;
  zoomed = 0;
  viewWidth = kBackgroundViewWidth;
  viewHeight = kBackgroundViewHeight;
  clipLeft = clipTop = 0;
  clipRight = kBackgroundViewWidth - 1;
  clipBottom = kBackgroundViewHeight - 1;
  scrollX = scrollY = 0;
  backgroundWidth = backgroundHeight = 0;
  rowLimits = nullptr;
  SetSurfaceLockHook(EngineLockHook);
}

void BitmapEngine::Free() {
  ReleasePictures();
  if (ownBuffer != nullptr) Sterta::FreeAligned(ownBuffer);
  ownBuffer = nullptr;
  rowLimits = nullptr;
  zoomed = 0;
  pitch = 0;
  view = nullptr;
  zoom = 1.0f;
  scrollX = scrollY = 0;
  viewWidth = viewHeight = 0;
  clipLeft = clipTop = clipRight = clipBottom = 0;
  name[0] = '\0';
  lockedPixels = nullptr;
  lockedPitch = 0;
  lockedWidth = kBackgroundViewWidth;
  lockedHeight = kBackgroundViewHeight;
}

void BitmapEngine::NoteLock(void* pixels, int32_t lockPitch, int32_t width, int32_t height) {
  lockedPixels = static_cast<uint16_t*>(pixels);
  lockedPitch = lockPitch;
  lockedWidth = width;
  lockedHeight = height;
}

int32_t BitmapEngine::BottomAllowance() const {
  const BitmapEngineServices& s = Services.installed;
  if (s.bottomPanelShown == nullptr || *s.bottomPanelShown == 0 || s.bottomPanelHeight == nullptr)
    return 0;
  // The panel's height is in screen pixels while the scroll is in background pixels, hence the
  // division: a panel of 96 at zoom 2 hides 48 rows of background.
  return Saturated(double(*s.bottomPanelHeight) / zoom);
}

void BitmapEngine::UpdateView(int clampScroll) {
  // A larger surface still gets a 640x480 view, the size of the own buffer and of the column table
  // in BlitZoomed.
  viewWidth = std::clamp(lockedWidth, 0, kBackgroundViewWidth);
  viewHeight = std::clamp(lockedHeight, 0, kBackgroundViewHeight);
  // Without a locked buffer the own buffer serves as the view at any zoom, but zoomed stays 0
  // unless the zoom is above 1.
  if (zoom > 1.0f || lockedPixels == nullptr) {
    zoomed = zoom > 1.0f ? 1 : 0;
    view = ownBuffer;
    pitch = kBackgroundViewPitch;
  } else {
    zoomed = 0;
    view = lockedPixels;
    pitch = lockedPitch;
  }
  int32_t halfWidth = viewWidth / 2;
  int32_t halfHeight = viewHeight / 2;
  // Keeps the middle 1/zoom of the view. At 640 wide and zoom 2, 320 - 160 gives clipLeft 160 and
  // clipRight is min(639, 480) = 480. At zoom 0.5 the difference is -320, held at 0, so the whole
  // width stays open.
  clipLeft = std::max(0, Saturated(halfWidth - halfWidth / double(zoom)));
  clipTop = std::max(0, Saturated(halfHeight - halfHeight / double(zoom)));
  clipRight = std::min(viewWidth - 1, viewWidth - clipLeft);
  clipBottom = std::min(viewHeight - 1, viewHeight - clipTop);
  const uint8_t* freeScroll = Services.installed.freeScroll;
  if (clampScroll && (freeScroll == nullptr || *freeScroll == 0)) ClampScroll();
  SetBackgroundScroll(scrollX, scrollY);
}

// The lower bounds win when the background is smaller than the view.
void BitmapEngine::ClampScroll() {
  // The visible part starts at clipLeft, so the scroll may run that far past either edge. For a
  // background 1024 wide, a view of 640 and clipLeft 160, x stays within -160..544. The sums are
  // 64-bit because scrollX can be any 32-bit value.
  int64_t x = std::min<int64_t>(scrollX, int64_t(backgroundWidth) - viewWidth + clipLeft);
  int64_t y = std::min<int64_t>(
      scrollY, int64_t(backgroundHeight) + BottomAllowance() - viewHeight + clipTop);
  scrollX = int32_t(std::max<int64_t>(x, -clipLeft));
  scrollY = int32_t(std::max<int64_t>(y, -clipTop));
}

void BitmapEngine::SetScroll(int32_t x, int32_t y) {
  scrollX = x;
  scrollY = y;
  const BitmapEngineServices& s = Services.installed;
  // Clamping uses the clip and view size left by the last UpdateView.
  if (s.freeScroll == nullptr || *s.freeScroll == 0) ClampScroll();
  SetBackgroundScroll(scrollX, scrollY);
  // Called last, so that the camera follows the clamped scroll and not the requested one.
  if (s.followScroll != nullptr) s.followScroll();
}

void BitmapEngine::SetZoom(int clampScroll, float newZoom) {
  zoom = std::clamp(newZoom, kSmallestZoom, kLargestZoom);
  // std::clamp passes NaN through, so it is replaced by 1 here, before UpdateView divides by the
  // zoom.
  if (newZoom != newZoom) zoom = 1.0f;
  UpdateView(clampScroll);
  SetBackgroundZoom(zoom);
}

// One tile at background (x, y) into the view, clipped; rows bottom-up for the GL depth image.
void BitmapEngine::CopyTile(int64_t x, int64_t y, int32_t width, int32_t height,
                            const uint16_t* pixels, bool bottomUp) {
  // From here positions are view columns and rows. A tile 64 wide at x 100 with scrollX 150 has
  // left = -50; with clipLeft 0 it is drawn in columns 0..13, and its first 50 pixels in each row
  // are skipped.
  int64_t left = x - scrollX;
  int64_t top = y - scrollY;
  int64_t firstColumn = std::max<int64_t>(left, clipLeft);
  int64_t lastColumn = std::min<int64_t>(left + width - 1, clipRight);
  int64_t firstRow = std::max<int64_t>(top, clipTop);
  int64_t lastRow = std::min<int64_t>(top + height - 1, clipBottom);
  if (firstColumn > lastColumn || firstRow > lastRow) return;
  // Tile rows are packed without padding, so one row down is width pixels further on.
  const uint16_t* from = pixels + (firstRow - top) * width + (firstColumn - left);
  const size_t bytes = size_t(lastColumn - firstColumn + 1) * 2;
  // Bottom-up, row 0 lands on buffer row 479 and the negative step walks towards the start of the
  // buffer.
  int64_t firstViewRow = bottomUp ? kBackgroundViewHeight - 1 - firstRow : firstRow;
  uint8_t* to = reinterpret_cast<uint8_t*>(view) + firstViewRow * pitch + firstColumn * 2;
  const int64_t step = bottomUp ? -int64_t(pitch) : int64_t(pitch);
  // The picture's blocks and the view never overlap, so each row is one plain memcpy.
  for (int64_t rows = lastRow - firstRow + 1; rows > 0; --rows, from += width, to += step)
    memcpy(to, from, bytes);
}

void BitmapEngine::CopyPicture(bool depth) {
  const uint8_t* block = depth ? depthBlock : colourBlock;
  if (block == nullptr || view == nullptr) return;
  bool bottomUp = depth && !IsSoftwareRenderer();
  int32_t format = depth ? depthFormat : colourFormat;
  // A whole picture is copied as one tile at (0, 0) that has the background's size.
  if (format == kWholePictureFormat)
    return CopyTile(0, 0, backgroundWidth, backgroundHeight,
                    reinterpret_cast<const uint16_t*>(block), bottomUp);
  const BackgroundTile* tiles = depth ? depthTiles : colourTiles;
  const uint8_t* base = depth ? depthBase : colourBase;
  int32_t count = depth ? depthTileCount : colourTileCount;
  for (int32_t n = 0; n < count; ++n) {
    BackgroundTile tile;
    // The records lie in a raw byte block, so each is copied out and nothing depends on its
    // alignment.
    memcpy(&tile, tiles + n, sizeof tile);
    CopyTile(tile.x, tile.y, tile.width, tile.height,
             reinterpret_cast<const uint16_t*>(base + tile.offset), bottomUp);
  }
}

void BitmapEngine::CopyDepthTiles() { CopyPicture(true); }

void BitmapEngine::DrawBackgroundTiles() {
  if (!IsSoftwareRenderer()) return DrawBackgroundGL();
  CopyPicture(false);
}

// Source columns and rows are held inside the own buffer, whatever the background's size.
void BitmapEngine::BlitZoomed() {
  if (!zoomed || ownBuffer == nullptr || lockedPixels == nullptr) return;
  if (viewWidth <= 2 || viewHeight <= 2) return;
  int64_t stepX = StretchStep(backgroundWidth, zoom);
  int64_t stepY = StretchStep(backgroundHeight, zoom);
  // Keeps just the fraction of a source pixel at which the view starts; the whole pixels are
  // already in the own buffer, which was drawn at scrollX. The mask gives 0..65535 for a negative
  // scroll too.
  int64_t startX = (int64_t(Saturated(scrollX * double(zoom))) * stepX) & 0xFFFF;
  int64_t positionY = (int64_t(Saturated(scrollY * double(zoom))) * stepY) & 0xFFFF;
  // Relative to source, which starts at clipLeft: with clipLeft 160 the limit is 479, and 160 +
  // 479 is the buffer's last column, 639.
  int64_t lastColumn = kBackgroundViewWidth - 1 - clipLeft;
  int64_t lastRow = kBackgroundViewHeight - 1 - clipTop;
  // The loop below writes four pixels a pass, so the width is rounded down to a multiple of four:
  // 638 gives 636.
  int32_t width = viewWidth / 4 * 4;
  int32_t columns[kBackgroundViewWidth];
  for (int32_t k = 0; k < width; ++k)
    columns[k] = int32_t(std::min(lastColumn, (startX + k * stepX) >> 16));
  const uint16_t* source = ownBuffer + size_t(clipTop) * kBackgroundViewWidth + clipLeft;
  auto* destination = reinterpret_cast<uint8_t*>(lockedPixels);
  int64_t previousRow = -1;
  const uint16_t* previous = nullptr;
  for (int32_t y = 0; y < viewHeight; ++y, positionY += stepY) {
    int64_t row = std::min(lastRow, positionY >> 16);
    auto* to = reinterpret_cast<uint16_t*>(destination + int64_t(y) * lockedPitch);
    // Magnified, most source rows give two rows in a row: the second is a plain copy.
    if (row == previousRow) {
      CopySpan16(to, previous, width);
      continue;
    }
    previousRow = row;
    // Points into the destination row being written, which the next row copies if it falls on the
    // same source row.
    previous = to;
    const uint16_t* from = source + row * kBackgroundViewWidth;
    for (int32_t k = 0; k < width; k += 4) {
      to[k] = from[columns[k]];
      to[k + 1] = from[columns[k + 1]];
      to[k + 2] = from[columns[k + 2]];
      to[k + 3] = from[columns[k + 3]];
    }
  }
}

float BitmapEngine::FloorHeightAt(const float position[3]) const {
  const BitmapEngineServices& s = Services.installed;
  float x = 0.0f, y = 0.0f;
  if (heightMap == nullptr || s.projectToScreen == nullptr || !s.projectToScreen(position, &x, &y))
    return position[2];
  // A cell spans two screen pixels each way, so a point at (301.7, 200) reads cell (150, 100).
  int32_t cellX = Saturated(x) / 2;
  int32_t cellY = Saturated(y) / 2;
  if (cellX < 0 || cellX >= heightMapWidth || cellY < 0 || cellY >= heightMapHeight)
    return position[2];
  // A byte index cannot pass the table's 256 entries, so it needs no check.
  uint8_t index = heightCells[size_t(cellY) * size_t(heightMapWidth) + size_t(cellX)];
  int32_t offset = LoadField<int32_t>(heightTable + 4 * index, ByteOrder::kLittle);
  if (offset == kNoHeightOffset) return position[2];
  return position[2] + float(offset);
}

void BackgroundEngineInit() { TheBitmapEngine.Init(); }

void BackgroundEngineSetZoom(float zoom, bool clampScroll) {
  TheBitmapEngine.SetZoom(clampScroll ? 1 : 0, zoom);
}
