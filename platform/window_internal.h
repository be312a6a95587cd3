// What the stand-ins share about a window; never included outside platform/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

struct Screen {
  uint32_t displayId;
};

struct Window {
  SDL_Window* sdl = nullptr;  // null for a test window
  SDL_GLContext gl = nullptr;
  Screen* screen = nullptr;
  int32_t innerWidth = 0, innerHeight = 0;
  uint32_t idcmp = 0;
  bool pointerHidden = false;
  bool fullScreen = false;
  std::string title;
};

// SDL_InitSubSystem of video and events, with the hint that keeps a software window a plain copy
// (set before any window surface is made); false when SDL's video cannot start.
bool StartSdlVideo();

// Creates the SDL window of a window request; extra SDL flags such as SDL_WINDOW_OPENGL.
Window* CreatePlatformWindow(int32_t width, int32_t height, bool fullScreen, const char* title,
                             uint32_t sdlFlags);
void DestroyPlatformWindow(Window* window);
