// MiniGL stand-in: a GL context with its own window, the display lock, the back buffer and GL
// entry points by name. The context is an OpenGL compatibility context made through SDL.
#pragma once

#include <cstdint>

struct Window;
struct BitMap;
struct GLContext;

struct MglContextSpec {
  int32_t width = 640;
  int32_t height = 480;
  bool windowed = true;
  uint32_t modeId = 0xFFFFFFFF;  // the screen mode in full screen
  int32_t bitsPerPixel = 16;
  bool doubleBuffered = true;
  const char* title = nullptr;
};

// Null when no context (or no window for it) can be made.
GLContext* mglCreateContext(const MglContextSpec& request);
// Also closes the context's window.
void mglDeleteContext(GLContext* context);
Window* mglGetWindowHandle(GLContext* context);
void mglLockMode(GLContext* context, uint32_t mode);
// 0 leaves vsync to the program.
void mglEnableSync(GLContext* context, int32_t on);
void mglSetBackBuffer(GLContext* context, BitMap* bitMap);
void mglLockDisplay(GLContext* context);
void mglUnlockDisplay(GLContext* context);
int32_t mglLockCount(GLContext* context);
