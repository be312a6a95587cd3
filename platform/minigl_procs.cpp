#include "platform/minigl_procs.h"

#include <SDL.h>

namespace {

// Without a current context SDL may hand out pointers that crash when called.
void* SdlProcAddress(const char* name) {
  if (SDL_GL_GetCurrentContext() == nullptr) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

constinit MiniGLProcResolver resolver = nullptr;

}  // namespace

void* MiniGLProcAddress(const char* name) {
  if (name == nullptr) return nullptr;
  return resolver != nullptr ? resolver(name) : SdlProcAddress(name);
}

void SetMiniGLProcResolver(MiniGLProcResolver newResolver) { resolver = newResolver; }
