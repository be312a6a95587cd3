// Sprites on screen: the GL renderer draws through the compositor slot, the software renderer
// writes into the background engine's view; and sprites loaded from files.
#include <cstdint>

#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/sprite.h"
#include "renderapi/compositor.h"
#include "renderapi/renderer_switch.h"

namespace {

bool IsRawFrame(const Sprite& sprite, int32_t frame) {
  SpriteFrame f;
  return sprite.Frame(frame, &f) && f.raw;
}

// Positions are moved by the scroll in 64 bits, so no position wraps into view.
bool Visible(const SpriteView& view, int64_t x, int64_t y) {
  // Only the right and bottom edges can be judged without the frame's size; software drawing cuts
  // the left and top in ClipBox.
  return x <= view.clipRight && y <= view.clipBottom;
}

// After Visible has passed, only the lower bound can apply: x = INT32_MIN with a scroll of 100
// falls below the 32-bit range and becomes INT32_MIN.
int32_t Clamped(int64_t v) {
  return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

}  // namespace

// Copies the engine's settings at the time of the call, but pixels and rowLimits still point at
// the engine's own data, so a view is taken afresh for each draw.
SpriteView EngineSpriteView() {
  const BitmapEngine& engine = TheBitmapEngine;
  SpriteView view;
  view.pixels = reinterpret_cast<uint8_t*>(engine.view);
  view.pitch = engine.pitch;
  view.clipLeft = engine.clipLeft;
  view.clipTop = engine.clipTop;
  view.clipRight = engine.clipRight;
  view.clipBottom = engine.clipBottom;
  view.scrollX = engine.scrollX;
  view.scrollY = engine.scrollY;
  view.rowLimits = engine.rowLimits;
  view.rowLimitCount = engine.rowLimits != nullptr ? kBackgroundViewHeight : 0;
  return view;
}

// The position is used as given, with no scroll subtracted. On GL the view serves only for the
// early visibility test.
void Sprite::Draw(int32_t x, int32_t y, int32_t frame, const SpriteSourceRect* source) const {
  if (frame < 0 || frame >= frameCount) return;
  const SpriteView view = EngineSpriteView();
  if (!Visible(view, x, y)) return;
  // Both paths draw run-length frames whole.
  if (!IsRawFrame(*this, frame)) source = nullptr;
  if (!IsSoftwareRenderer()) return DrawSpriteFrame(slot, x, y, frame, source);
  SpriteBlit how;
  how.source = source;
  Blit(view, x, y, frame, how);
}

void Sprite::DrawScrolled(int32_t x, int32_t y, int32_t frame) const {
  if (frame < 0 || frame >= frameCount) return;
  const SpriteView view = EngineSpriteView();
  const int64_t sx = int64_t(x) - view.scrollX, sy = int64_t(y) - view.scrollY;
  if (!Visible(view, sx, sy)) return;
  if (!IsSoftwareRenderer()) return DrawSpriteFrame(slot, Clamped(sx), Clamped(sy), frame, nullptr);
  SpriteBlit how;
  // Only BlitRaw reads this flag, so run-length frames ignore the row limits.
  how.rowLimits = true;
  Blit(view, Clamped(sx), Clamped(sy), frame, how);
}

// On GL this bypasses the compositor slot and writes pixels through Blit. Row limits stay off
// there, unlike on the software path.
void Sprite::DrawIntoBackground(int32_t x, int32_t y, int32_t frame) const {
  if (IsSoftwareRenderer()) return DrawScrolled(x, y, frame);
  if (frame < 0 || frame >= frameCount) return;
  const SpriteView view = EngineSpriteView();
  const int64_t sx = int64_t(x) - view.scrollX, sy = int64_t(y) - view.scrollY;
  if (!Visible(view, sx, sy)) return;
  SpriteBlit how;
  how.bottomUp = true;  // the depth image's rows run bottom-up
  Blit(view, Clamped(sx), Clamped(sy), frame, how);
}

void Sprite::DrawShadow(int32_t x, int32_t y, int32_t frame) const {
  // The position goes on unscrolled, and BlitShadow itself refuses a frame out of range.
  if (IsSoftwareRendererCompositor()) BlitShadow(EngineSpriteView(), x, y, frame);
}

void Sprite::LoadFile(const char* fileName) {
  Free();
  DStream& stream = BackgroundStream;
  stream.Open(fileName, 'r', 1);
  const int32_t size = stream.Size();
  // This also stops a negative size before it is cast to size_t for the allocation.
  if (size < kSpriteHeaderBytes) {
    stream.Close();
    RaiseError("Sprite %s is not a \"spr1\" block", fileName);
  }
  auto* block = static_cast<uint8_t*>(Sterta::Alloc(size_t(size)));
  // Until Adopt takes the block it belongs to this function, so a failed read must free it here
  // and close the shared stream.
  try {
    stream.Read(block, size);
  } catch (...) {
    Sterta::Free(block);
    stream.Close();
    throw;
  }
  // Closed before Adopt, which raises on a damaged block and would leave the stream open. Adopt
  // then frees the block itself.
  stream.Close();
  Adopt(block, size_t(size), fileName);
}
