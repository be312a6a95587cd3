/*
 * Creates an SDL window with a GL context bound to it and tears both down together. The GLContext
 * owns its window but only borrows the back buffer, which is linked to the window through its
 * glWindow field. Creation leaves the new context current; the display lock is just a counter.
 */
#include "platform/minigl_context.h"

#include <SDL.h>

#include "platform/bitmap_internal.h"
#include "platform/fail_on_demand.h"
#include "platform/window_internal.h"

struct GLContext {
  Window* window = nullptr;
  BitMap* backBuffer = nullptr;
  uint32_t lockMode = 0;
  int32_t locks = 0;
};

namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set after
// video starts and before CreatePlatformWindow.
void RequestCompatibilityContext(bool doubleBuffered) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffered ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
}

}  // namespace

GLContext* mglCreateContext(const MglContextSpec& request) {
  if (PlatformCallFails(PlatformCall::kMiniGLContext)) return nullptr;
  if (!StartSdlVideo()) return nullptr;
  RequestCompatibilityContext(request.doubleBuffered);
  Window* window = CreatePlatformWindow(request.width, request.height, !request.windowed,
                                        request.title, SDL_WINDOW_OPENGL);
  // Drops the hold taken by StartSdlVideo above. The window took its own, so video stays up until
  // DestroyPlatformWindow; if no window was made, nothing from this call remains held.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (window == nullptr) return nullptr;
  window->gl = SDL_GL_CreateContext(window->sdl);
  if (window->gl == nullptr) {
    DestroyPlatformWindow(window);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->sdl, window->gl);
  GLContext* context = new GLContext;
  context->window = window;
  return context;
}

// The back buffer must still be alive here, since its link to the dying window is cleared. The GL
// context goes before the window it draws to.
void mglDeleteContext(GLContext* context) {
  if (context == nullptr) return;
  if (context->backBuffer != nullptr) context->backBuffer->glWindow = nullptr;
  if (context->window != nullptr && context->window->gl != nullptr)
    SDL_GL_DeleteContext(context->window->gl);
  DestroyPlatformWindow(context->window);
  delete context;
}

Window* mglGetWindowHandle(GLContext* context) {
  return context != nullptr ? context->window : nullptr;
}

void mglLockMode(GLContext* context, uint32_t mode) {
  if (context != nullptr) context->lockMode = mode;
}

void mglEnableSync(GLContext* context, int32_t on) {
  if (context != nullptr) SDL_GL_SetSwapInterval(on != 0 ? 1 : 0);
}

void mglSetBackBuffer(GLContext* context, BitMap* bitMap) {
  if (context == nullptr) return;
  context->backBuffer = bitMap;
  if (bitMap != nullptr) bitMap->glWindow = context->window;
}

void mglLockDisplay(GLContext* context) {
  if (context != nullptr) ++context->locks;
}

void mglUnlockDisplay(GLContext* context) {
  // An unlock without a matching lock is ignored, so the count never drops below zero.
  if (context != nullptr && context->locks > 0) --context->locks;
}

int32_t mglLockCount(GLContext* context) { return context != nullptr ? context->locks : 0; }
