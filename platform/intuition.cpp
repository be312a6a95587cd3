#include "platform/intuition.h"

#include <cstdio>
#include <deque>

#include "platform/fail_on_demand.h"
#include "platform/input_events.h"
#include "platform/reset_internal.h"
#include "platform/window_internal.h"

namespace {

constinit Window* gameWindow = nullptr;
std::deque<IntuiMessage>& Injected() {
  static std::deque<IntuiMessage> queue;
  return queue;
}

}  // namespace

bool StartSdlVideo() {
  // A software frame is one plain copy into the window surface. SDL would otherwise show that
  // surface through a GL texture, which starts a GL driver (llvmpipe: a pool of threads, two
  // busy cores) for a window that draws nothing with GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

Window* CreatePlatformWindow(int32_t width, int32_t height, bool fullScreen, const char* title,
                             uint32_t sdlFlags) {
  if (PlatformCallFails(PlatformCall::kWindow)) return nullptr;
  if (!StartSdlVideo()) return nullptr;
  uint32_t flags = sdlFlags | SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_Window* sdl = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (sdl == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  Window* window = new Window;
  window->sdl = sdl;
  window->innerWidth = width;
  window->innerHeight = height;
  window->fullScreen = fullScreen;
  window->title = title != nullptr ? title : "";
  SDL_StartTextInput();
  return window;
}

void DestroyPlatformWindow(Window* window) {
  if (window == nullptr) return;
  if (gameWindow == window) gameWindow = nullptr;
  if (window->sdl != nullptr) {
    if (window->pointerHidden) SDL_ShowCursor(SDL_ENABLE);
    SDL_DestroyWindow(window->sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  delete window;
}

Screen* OpenScreenTags(uint32_t displayId) {
  if (PlatformCallFails(PlatformCall::kScreen)) return nullptr;
  return new Screen{displayId};
}

void CloseScreen(Screen* screen) { delete screen; }

Window* OpenWindowTags(const WindowSpec& request) {
  bool fullScreen = request.customScreen != nullptr;
  Window* window =
      CreatePlatformWindow(request.innerWidth, request.innerHeight, fullScreen, request.title,
                           request.borderless ? SDL_WINDOW_BORDERLESS : 0);
  if (window == nullptr) return nullptr;
  window->screen = request.customScreen;
  window->idcmp = request.idcmp;
  return window;
}

void CloseWindow(Window* window) { DestroyPlatformWindow(window); }

void SetWindowTitles(Window* window, const char* title) {
  if (window == nullptr || title == nullptr) return;
  window->title = title;
  if (window->sdl != nullptr) SDL_SetWindowTitle(window->sdl, title);
}

void ModifyIDCMP(Window* window, uint32_t idcmp) {
  if (window != nullptr) window->idcmp = idcmp;
}

void SetPointerEmpty(Window* window) {
  if (window == nullptr) return;
  window->pointerHidden = true;
  if (window->sdl != nullptr) SDL_ShowCursor(SDL_DISABLE);
}

void ClearPointer(Window* window) {
  if (window == nullptr) return;
  window->pointerHidden = false;
  if (window->sdl != nullptr) SDL_ShowCursor(SDL_ENABLE);
}

int32_t WindowInnerWidth(const Window* window) {
  return window != nullptr ? window->innerWidth : 0;
}
int32_t WindowInnerHeight(const Window* window) {
  return window != nullptr ? window->innerHeight : 0;
}
bool WindowPointerHidden(const Window* window) {
  return window != nullptr && window->pointerHidden;
}
const char* WindowTitle(const Window* window) {
  return window != nullptr ? window->title.c_str() : "";
}
bool WindowIsFullScreen(const Window* window) { return window != nullptr && window->fullScreen; }
bool WindowSurfaceUsesRenderer(const Window* window) {
  return window != nullptr && window->sdl != nullptr && SDL_GetRenderer(window->sdl) != nullptr;
}

void SetGameWindow(Window* window) { gameWindow = window; }
Window* GameWindow() { return gameWindow; }

bool GetWindowMessage(Window* window, IntuiMessage* out) {
  if (window == nullptr) return false;
  if (!Injected().empty()) {
    *out = Injected().front();
    Injected().pop_front();
    return true;
  }
  if (window->sdl == nullptr) return false;
  return PollTranslatedEvent(out);
}

bool WaitWindowPort(Window* window) {
  if (window == nullptr) return false;
  if (!Injected().empty()) return true;
  if (window->sdl == nullptr) return false;
  WaitForEvent();
  return true;
}

void ShowEasyRequester(const char* title, const char* body, const char* button) {
  // SDL's box has its own single "OK" button. Headless drivers have no box to show (and a test
  // must never wait for a click), so the text goes to standard error instead.
  (void)button;
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  bool headless = driver != nullptr &&
                  (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (headless || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, body, nullptr) != 0)
    fprintf(stderr, "%s: %s", title, body);
}

Window* OpenTestWindow() {
  Window* window = new Window;
  window->innerWidth = 640;
  window->innerHeight = 480;
  return window;
}

void PushWindowMessage(const IntuiMessage& message) { Injected().push_back(message); }

void ResetIntuitionState() {
  gameWindow = nullptr;
  Injected().clear();
}
