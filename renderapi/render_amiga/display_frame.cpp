// The frame: scene begin and end, the frame-buffer and depth locks, clears and the screen
// canvas.
#include <cstring>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/gr2d/kanwa/spans.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "platform/minigl_context.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"

// Supplies the colour and depth surfaces of a frame and clears them, with separate paths for
// software and GL. Each lock fills the caller's record and also CurrentSurface, which
// GetScreenCanvas reads, so the latest lock decides where the canvas draws. The software depth
// buffer is made on demand by LockDepthBuffer. BeginScene locks depth first and colour second,
// which leaves the colour surface current for the scene.
constinit uint16_t* DepthBuffer = nullptr;
constinit int32_t DepthBufferPitch = 0;
constinit int32_t DepthBufferHeight = 0;

namespace {

constexpr uintptr_t kDepthAlignment = 32;
constexpr GLbitfield kGlColorBufferBit = 0x4000;
constexpr GLbitfield kGlDepthBufferBit = 0x0100;
constinit SurfaceLockHook lockHook = nullptr;

// The screen canvas starts as Kanwa::Reset leaves a canvas (mask glyphs, colour tags, an empty
// clip until attached); a zeroed one would print colour tags as text.
Kanwa MakeScreenCanvas() {
  Kanwa canvas = {};
  canvas.Reset();
  return canvas;
}
Kanwa screenCanvas = MakeScreenCanvas();

// Runs after the lock is filled in and receives pointers, so a hook may replace the pixels or
// pitch. The pitch can be null. A software depth lock calls it twice, first for the frame buffer
// and then for the depth buffer.
void CallLockHook(FrameBufferLock* lock, int32_t* pitch) {
  if (lockHook != nullptr) lockHook(lock, pitch);
}

// The word just before the aligned start holds the original heap pointer, which is the one that
// must be freed.
void** HeapSlotOf(uint16_t* aligned) { return reinterpret_cast<void**>(aligned) - 1; }

// Bytes of 0xFF make each 16-bit depth 0xFFFF, the far value. Rows are a pitch apart, so
// bytesPerRow must not exceed the pitch.
void FillDepthFar(int32_t bytesPerRow) {
  for (int32_t row = 0; row < DepthBufferHeight; ++row)
    memset(reinterpret_cast<uint8_t*>(DepthBuffer) + int64_t(row) * DepthBufferPitch, 0xFF,
           size_t(bytesPerRow));
}

void ResetFrameState() {
  FreeSoftwareDepthBuffer();
  lockHook = nullptr;
  screenCanvas = MakeScreenCanvas();
}
const StateReset frameReset(ResetLayer::kRender, ResetFrameState);

}  // namespace

void SetSurfaceLockHook(SurfaceLockHook hook) { lockHook = hook; }

bool MakeSoftwareDepthBuffer(int32_t pitch, int32_t height, bool fillFar) {
  FreeSoftwareDepthBuffer();
  // The extra 64 bytes cover the stored pointer and the alignment, at most 8 + 31 bytes with
  // 64-bit pointers. A block at 0x1008 starts its depths at 0x1020 and keeps the heap pointer at
  // 0x1018.
  size_t bytes = size_t(int64_t(pitch) * height) + 64;
  uint8_t* block = static_cast<uint8_t*>(Sterta::TryAlloc(bytes));
  if (block == nullptr) return false;
  uintptr_t start = (reinterpret_cast<uintptr_t>(block) + sizeof(void*) + kDepthAlignment - 1) &
                    ~(kDepthAlignment - 1);
  DepthBuffer = reinterpret_cast<uint16_t*>(start);
  *HeapSlotOf(DepthBuffer) = block;
  DepthBufferPitch = pitch;
  DepthBufferHeight = height;
  // Without fillFar the contents are undefined until ClearDepth runs. With it, the pitch has to
  // hold at least kScreenWidth 16-bit values.
  if (fillFar) FillDepthFar(kScreenWidth * 2);
  return true;
}

// The pitch and height go with the pointer, so a missing buffer never passes the pitch test
// of BeginScene.
void FreeSoftwareDepthBuffer() {
  if (DepthBuffer != nullptr) Sterta::Free(*HeapSlotOf(DepthBuffer));
  DepthBuffer = nullptr;
  DepthBufferPitch = 0;
  DepthBufferHeight = 0;
}

int32_t LockFrameBuffer(FrameBufferLock* lock, int32_t* pitch, int32_t a, int32_t b) {
  // In GL mode this locks the display, though the pixels handed out are still those of FrameBuffer
  // in memory.
  if (!IsSoftwareRenderer()) mglLockDisplay(Display.context);
  lock->pixels = FrameBuffer;
  lock->pitch = kFrameBufferPitch;
  if (pitch != nullptr) *pitch = kFrameBufferPitch;
  CurrentSurface = {FrameBuffer, kScreenWidth, kScreenHeight, kFrameBufferPitch,
                    16,          0xF800,       0x07E0,        0x001F};
  CallLockHook(lock, pitch);
  return 1;
}

// Releases nothing; in GL mode the display stays locked until PresentFrame unlocks it.
FrameBufferLock* UnlockFrameBuffer(FrameBufferLock* lock) { return lock; }

int32_t LockDepthBuffer(FrameBufferLock* lock, int32_t* pitch) {
  if (!IsSoftwareRenderer()) {
    lock->pixels = DepthImageBuffer;
    lock->pitch = kFrameBufferPitch;
    if (pitch != nullptr) *pitch = kFrameBufferPitch;
    CurrentSurface = {
        DepthImageBuffer, kScreenWidth, kScreenHeight, kFrameBufferPitch, 16, 0, 0, 0};
    CallLockHook(lock, pitch);
    return 1;
  }
  // Called for its side effect: it sets the size and pitch in CurrentSurface that the depth buffer
  // is checked against. Only the pixels and masks are swapped afterwards.
  LockFrameBuffer(lock, pitch, 1, 0);
  if (DepthBuffer == nullptr || DepthBufferPitch != CurrentSurface.pitch ||
      DepthBufferHeight != CurrentSurface.height) {
    // A remade buffer is not cleared. If memory is short, this returns 0 with CurrentSurface still
    // describing the frame buffer.
    if (!MakeSoftwareDepthBuffer(CurrentSurface.pitch, CurrentSurface.height, false)) return 0;
  }
  lock->pixels = DepthBuffer;
  CurrentSurface.pixels = DepthBuffer;
  CurrentSurface.redMask = CurrentSurface.greenMask = CurrentSurface.blueMask = 0;
  CallLockHook(lock, pitch);
  return 1;
}

int32_t BeginScene() {
  int32_t pitch = 0;
  if (!IsSoftwareRenderer()) {
    mglLockDisplay(Display.context);
    if (Display.window == nullptr) return 0;
    CheckGLErrors("renderapi/render_amiga", __LINE__);
    return 1;
  }
  // The result is not tested here, because a failed allocation leaves DepthBuffer null and the
  // last line then returns 0.
  LockDepthBuffer(&GlobalFrameLock, &pitch);
  if (!LockFrameBuffer(&GlobalFrameLock, &pitch, 1, 0)) return 0;
  return DepthBuffer != nullptr && DepthBufferPitch == GlobalFrameLock.pitch ? 1 : 0;
}

void EndScene() {
  if (!IsSoftwareRenderer()) CheckGLErrors("renderapi/render_amiga", __LINE__);
}

void ClearScreen(uint32_t colour) {
  if (!IsSoftwareRenderer()) {
    // The colour argument has no effect in this mode; GL uses its own current clear colour.
    GLFunctionTable.glClear(kGlColorBufferBit);
    return;
  }
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);
  uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  // Packs 8-bit channels into 5-6-5 by dropping low bits: 0xFF8040 gives 31, 32 and 8, packed as
  // 0xFC08.
  uint32_t pixel = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  for (int32_t row = 0; row < CurrentSurface.height; ++row)
    FillSpan16(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lock.pixels) + row * pitch),
               CurrentSurface.width, pixel);
}

void ClearDepth() {
  if (!IsSoftwareRenderer()) {
    // glClear obeys the depth write mask, so with writes off the depth would stay as it was. The
    // push and pop restore the caller's setting.
    PushDepthWrite();
    SetDepthWrite(1);
    GLFunctionTable.glClear(kGlDepthBufferBit);
    PopDepthWrite();
    return;
  }
  if (DepthBuffer != nullptr)
    FillDepthFar(DepthBufferPitch < kFrameBufferPitch ? DepthBufferPitch : kFrameBufferPitch);
}

void ClearScreenAndDepth(uint32_t colour) {
  if (!IsSoftwareRenderer()) {
    PushDepthWrite();
    SetDepthWrite(1);
    // Clears both buffers in one GL call, which is why this path does not use the two functions
    // above.
    GLFunctionTable.glClear(kGlColorBufferBit | kGlDepthBufferBit);
    PopDepthWrite();
    return;
  }
  ClearDepth();
  ClearScreen(colour);
}

Kanwa* GetScreenCanvas() {
  // Attached anew on every call because CurrentSurface changes with each lock. The canvas is a
  // single shared object, so a pointer from an earlier call is redirected too.
  screenCanvas.Attach(CurrentSurface.pixels, CurrentSurface.width, CurrentSurface.height,
                      CurrentSurface.pitch, ScreenPixelFormat);
  screenCanvas.font = BuiltinFont();
  return &screenCanvas;
}

void SetScreenColourShifts() {
  // Shift = lowest mask bit, loss = 8 - mask bits, for 0xF800, 0x07E0 and 0x001F.
  ScreenColourShifts = {11, 3, 5, 2, 0, 3};
}
