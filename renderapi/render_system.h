// The render system: display, frame and the switches every drawing path tests.
// One of two back ends runs while a display is open: GL (through the MiniGL stand-in) or the
// software renderer (a 640x480 RGB565 frame buffer). A failure of the GL path falls back to
// software; only a failure of the software path is fatal.
#pragma once

#include <cstdint>

#include "renderapi/renderer_switch.h"

struct Kanwa;

// One entry of the display-mode list.
struct RendererDescriptor {
  char name[84];
  int32_t width, height;
  int32_t bitsPerPixel;
  int32_t accelerated;    // 0 software, 1 GL
  int32_t windowCapable;  // non-zero when the mode can be shown in a window
  int32_t secondMarker;   // 0 software, 1 GL
  RendererDescriptor* next;
};

// What a lock hands out.
struct FrameBufferLock {
  void* pixels;
  int32_t pitch;
};
struct SurfaceDescription {
  void* pixels;
  int32_t width, height, pitch, bitsPerPixel;
  uint32_t redMask, greenMask, blueMask;
};
struct ColourShifts {
  int32_t redShift, redLoss, greenShift, greenLoss, blueShift, blueLoss;
};

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kFrameBufferPitch = 1280;
constexpr int32_t kFrameBufferBytes = kFrameBufferPitch * kScreenHeight;

extern SurfaceDescription CurrentSurface;
extern FrameBufferLock GlobalFrameLock;  // used by BeginScene and callers drawing the frame
extern ColourShifts ScreenColourShifts;
extern uint8_t HardwareCompositing;
extern uint8_t LimitedVideoMemory;
extern uint8_t DisplayScaled;
extern int32_t DisplayScaleX, DisplayScaleY;  // display size over 640x480, 16.16
extern int32_t ScreenWidth, ScreenHeight;     // what game code reads as the screen size
extern uint16_t* FrameBuffer;
extern uint16_t* DepthImageBuffer;  // GL path: the background's depth picture
extern uint16_t* DepthBuffer;       // software path: the rasteriser's z-buffer
extern int32_t DepthBufferPitch, DepthBufferHeight;
// The entry in use; null until the first initVideo (the display-mode commands set it too).
extern RendererDescriptor* CurrentDescriptor;

// The display-mode list (null before CreateRenderSystem).
RendererDescriptor* DisplayModeList();

// Called after every lock with the lock record and the pitch location (the background engine
// installs one).
using SurfaceLockHook = void (*)(FrameBufferLock* lock, int32_t* pitch);
void SetSurfaceLockHook(SurfaceLockHook hook);

// Where the display writes "fullscreen" and "vsync" back at shutdown (section "Config"); the
// program installs the settings store, tests their own.
using DisplayConfigWriter = void (*)(const char* key, uint32_t value);
void SetDisplayConfigWriter(DisplayConfigWriter writer);
// The text of the fatal error when no window opens on the software path (a slot of the
// kernel's message table, which the language may replace).
void SetDisplayMissingText(const char* text);

void ChooseScreenModes();
void CreateRenderSystem();
void initVideo(uint8_t fullScreen);
void ShutdownVideo();
int32_t RenderMessageProc(int32_t message, int32_t param);
int32_t IsDisplayOpen();
int32_t BeginScene();
void EndScene();
void PresentFrame();
int32_t LockFrameBuffer(FrameBufferLock* lock, int32_t* pitch, int32_t a, int32_t b);
FrameBufferLock* UnlockFrameBuffer(FrameBufferLock* lock);
int32_t LockDepthBuffer(FrameBufferLock* lock, int32_t* pitch);
// Valid until the next lock.
Kanwa* GetScreenCanvas();
void ClearScreen(uint32_t colour);
void ClearDepth();
void ClearScreenAndDepth(uint32_t colour);
void ShowSystemPointer();
void HideSystemPointer();
int32_t IsScreenModeUsable(uint32_t modeId);
void SetScreenColourShifts();

// Stores max(value, 0.1); the render system applies no gamma itself.
void SetGamma(float value);
float GetGamma();

// Kept for callers of a loading-screen thread that never runs here, and two debug keys.
int32_t ThreadDisplayAvailable();
int32_t ThreadDisplayBegin(int32_t x);
int32_t ThreadDisplayEnd(int32_t x);
int32_t DebugKeyStubA();
int32_t DebugKeyStubB(int32_t x);
int32_t RenderNoOp(int32_t x);
