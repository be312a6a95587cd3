/*
 * Keeps four 16-bit screen pictures in one block, fills them from the current screen, plain, grey
 * or red, and mixes two neighbouring ones back onto it. AllocScreenFxBuffers has to run first;
 * until then captures, fills and blends do nothing. Captures run through CopyRows, which reads the
 * locked frame buffer, or a grabbed copy under GL. A blend writes into the locked frame buffer,
 * and under GL that result is then drawn as a sprite.
 */
#include "main/bitmapengine/screen_transitions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

namespace {

constexpr size_t kPictureAlignment = 32;

struct ScreenFxState {
  uint16_t* pictures = nullptr;  // picture 0; the four follow one another
  std::vector<uint16_t> grab;    // the GL picture of a capture
};
ScreenFxState fx;

// The block must be freed before fx is overwritten, since the assignment drops the only pointer to
// it.
void ResetScreenFx() {
  FreeScreenFxBuffers();
  fx = ScreenFxState();
}
const StateReset screenFxReset(ResetLayer::kResources, ResetScreenFx);

// Program exit frees the pictures, after the display has shut down.
int32_t ScreenFxMessageProc(int32_t message, int32_t) {
  if (message == MSG_SHUTDOWN) FreeScreenFxBuffers();
  return 0;
}
struct ScreenFxExit {
  ScreenFxExit() { RegisterMessageProc(ScreenFxMessageProc); }
};
const ScreenFxExit screenFxExit;

// A channel as an 8-bit level with its bits at the top, and back.
uint32_t Level(uint32_t pixel, int32_t shift, int32_t loss) {
  // The mask removes the bits of higher channels. For green in 5-6-5 (shift 5, loss 2), 0xFFFF
  // becomes 0x7FF, then 0x1FFC, and the mask leaves 252.
  return ((pixel >> shift) << loss) & 0xFF;
}
uint32_t Place(uint32_t level, int32_t shift, int32_t loss) { return (level >> loss) << shift; }

uint32_t GreyLevel(uint32_t pixel) {
  const ColourShifts& s = ScreenColourShifts;
  const uint32_t r = Level(pixel, s.redShift, s.redLoss);
  const uint32_t g = Level(pixel, s.greenShift, s.greenLoss);
  const uint32_t b = Level(pixel, s.blueShift, s.blueLoss);
  // The weights add up to 255, so the result stays within 8 bits. White in 5-6-5 has levels 248,
  // 252, 248 and gives 63544 >> 8 = 248.
  return (b * 28 + r * 151 + g * 76) >> 8;
}

// The rows a capture reads: the locked frame buffer, or on GL the picture GL has drawn.
struct ScreenRows {
  const uint8_t* pixels;
  int32_t pitch, width, height;
  const uint16_t* Row(int32_t y) const {
    return reinterpret_cast<const uint16_t*>(pixels + int64_t(y) * pitch);
  }
};

// Locks the frame buffer and hands its rows (cut to 640x480) to `use`; nothing when the lock
// fails.
template <class Use>
void WithLockedScreen(Use use) {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  if (!LockFrameBuffer(&lock, &pitch, 1, 0) || lock.pixels == nullptr) return;
  // Clearing the low bit keeps the pitch a whole number of 16-bit pixels. The rows are valid only
  // inside `use`, because the buffer is unlocked right after it.
  ScreenRows rows{static_cast<const uint8_t*>(lock.pixels), pitch & ~1,
                  std::min(CurrentSurface.width, kScreenFxWidth),
                  std::min(CurrentSurface.height, kScreenFxHeight)};
  use(lock, rows);
  UnlockFrameBuffer(&lock);
}

template <class Use>
void WithCapturedScreen(Use use) {
  // The lock is taken under GL too, so a failed lock means no capture with either renderer.
  WithLockedScreen([&](FrameBufferLock&, const ScreenRows& locked) {
    if (IsSoftwareRenderer()) return use(locked);
    fx.grab.assign(kScreenFxPixels, 0);
    GrabScreen(fx.grab.data());
    use(ScreenRows{reinterpret_cast<const uint8_t*>(fx.grab.data()), kScreenFxWidth * 2,
                   kScreenFxWidth, kScreenFxHeight});
  });
}

using Span = void (*)(uint16_t* to, const uint16_t* from, int32_t count);

// A negative derivedTo skips `derive`, which may then be null. On a surface smaller than a
// picture, the columns and rows beyond it keep what they held before.
void CopyRows(int32_t copyTo, int32_t derivedTo, Span derive) {
  if (fx.pictures == nullptr) return;
  WithCapturedScreen([&](const ScreenRows& screen) {
    for (int32_t y = 0; y < screen.height; ++y) {
      const uint16_t* row = screen.Row(y);
      CopySpan16(ScreenFxPicture(copyTo) + y * kScreenFxWidth, row, screen.width);
      if (derivedTo >= 0)
        derive(ScreenFxPicture(derivedTo) + y * kScreenFxWidth, row, screen.width);
    }
  });
}

// The pictures of a grey or tinted capture by kind: where the frame goes and where its derived
// version goes (-1 none); false for a kind that does nothing.
bool CaptureTargets(int32_t kind, int32_t* copyTo, int32_t* derivedTo) {
  // Kind 0 fills pictures 0 and 1, which blend kind 0 mixes. Kind 1 fills 2 and 3, which belong to
  // blend kind 2, with the derived version first. Kind 2 replaces picture 2 with the plain frame
  // and leaves 3 alone.
  switch (kind) {
    case 0:
      *copyTo = 0, *derivedTo = 1;
      return true;
    case 1:
      *copyTo = 3, *derivedTo = 2;
      return true;
    case 2:
      *copyTo = 2, *derivedTo = -1;
      return true;
    default:
      return false;
  }
}

void CaptureDerived(int32_t kind, Span derive) {
  int32_t copyTo = 0, derivedTo = -1;
  if (CaptureTargets(kind, &copyTo, &derivedTo)) CopyRows(copyTo, derivedTo, derive);
}

// The mixed frame drawn over the GL picture as one screen-sized frame at zoom 1.
void ShowOnGL(const FrameBufferLock& lock) {
  KanwaPixelFormat rgb565{};
  rgb565.SetLayout(2, 11, 5, 5, 6, 0, 5);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(lock.pixels, kScreenFxWidth, kScreenFxHeight, lock.pitch, rgb565);
  const int32_t slot = CreateSpriteSlotFromPixels(&canvas);
  if (slot < 0) return;
  // The compositor's zoom is the engine's (the engine sets it whenever its own changes).
  SetBackgroundZoom(1.0f);
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  // The zoom goes back to the engine's value, because the compositor keeps whatever was set last.
  SetBackgroundZoom(TheBitmapEngine.zoom);
  FreeSpriteSlot(slot);
}

}  // namespace

void AllocScreenFxBuffers() {
  // Frees an earlier block first, so a repeated call does not leak it; pointers from
  // ScreenFxPicture are stale afterwards.
  FreeScreenFxBuffers();
  fx.pictures = static_cast<uint16_t*>(Sterta::AllocAligned(
      size_t(kScreenFxPictureCount) * kScreenFxPixels * sizeof(uint16_t), kPictureAlignment));
}

void FreeScreenFxBuffers() {
  Sterta::FreeAligned(fx.pictures);
  // Cleared because a reset, the shutdown message and a new allocation all come through here, and
  // a second call must not free the block again.
  fx.pictures = nullptr;
}

uint16_t* ScreenFxPicture(int32_t n) {
  if (fx.pictures == nullptr || n < 0 || n >= kScreenFxPictureCount) return nullptr;
  return fx.pictures + size_t(n) * kScreenFxPixels;
}

void GreySpan16(uint16_t* to, const uint16_t* from, int32_t count) {
  const ColourShifts& s = ScreenColourShifts;
  for (int32_t i = 0; i < count; ++i) {
    // One level goes into all three channels, each cut to its own width: 248 becomes 31, 62, 31 in
    // 5-6-5.
    const uint32_t v = GreyLevel(from[i]);
    to[i] = uint16_t(Place(v, s.redShift, s.redLoss) | Place(v, s.greenShift, s.greenLoss) |
                     Place(v, s.blueShift, s.blueLoss));
  }
}

// Only the red bits are set, so brightness shows as red on black: white in 5-6-5 becomes 0xF800.
void TintSpan16(uint16_t* to, const uint16_t* from, int32_t count) {
  const ColourShifts& s = ScreenColourShifts;
  for (int32_t i = 0; i < count; ++i)
    to[i] = uint16_t(Place(GreyLevel(from[i]), s.redShift, s.redLoss));
}

void BlendSpan16(uint16_t* to, const uint16_t* first, const uint16_t* second, int32_t count,
                 int32_t factor) {
  // Factor 256 yields `first` unchanged and 0 yields `second`; values outside that range are
  // clamped.
  const uint32_t f = uint32_t(std::clamp(factor, 0, 256));
  const uint32_t masks[3] = {ScreenPixelFormat.red.mask, ScreenPixelFormat.green.mask,
                             ScreenPixelFormat.blue.mask};
  // An odd count is rounded down, so the last pixel of `to` keeps its value.
  const int32_t pairs = count & ~1;
  for (int32_t i = 0; i < pairs; ++i) {
    uint32_t pixel = 0;
    // Channels are mixed in place, and the final mask drops fraction bits that would spill into
    // the channel below. Red 31 against 0 at factor 128 gives 0x7C00, masked to 0x7800, which is
    // red 15.
    for (uint32_t mask : masks)
      pixel |= (((256 - f) * (second[i] & mask) + f * (first[i] & mask)) >> 8) & mask;
    to[i] = uint16_t(pixel);
  }
}

void CaptureScreen() { CopyRows(0, -1, nullptr); }

void CaptureScreenGrey(int32_t kind) { CaptureDerived(kind, GreySpan16); }

void CaptureScreenTinted(int32_t kind) { CaptureDerived(kind, TintSpan16); }

void FillScreenFxBuffer(int32_t picture, int32_t colour) {
  uint16_t* pixels = ScreenFxPicture(picture);
  if (pixels != nullptr) FillSpan16(pixels, kScreenFxPixels, uint32_t(colour) & 0xFFFF);
}

void BlendScreenFxToScreen(int32_t kind, int32_t factor) {
  if (fx.pictures == nullptr) return;
  // The kind picks the lower picture of the pair: 1 mixes pictures 1 and 2, 2 mixes 2 and 3, and
  // other values mix 0 and 1.
  const int32_t k = kind == 1 ? 1 : kind == 2 ? 2 : 0;
  const uint16_t* first = ScreenFxPicture(k);
  const uint16_t* second = ScreenFxPicture(k + 1);
  WithLockedScreen([&](FrameBufferLock& lock, const ScreenRows& screen) {
    for (int32_t y = 0; y < screen.height; ++y)
      BlendSpan16(const_cast<uint16_t*>(screen.Row(y)), first + y * kScreenFxWidth,
                  second + y * kScreenFxWidth, screen.width, factor);
    // Must run before the unlock, as ShowOnGL reads the mixed pixels through the lock.
    if (!IsSoftwareRenderer()) ShowOnGL(lock);
  });
}
