#include "platform/intuition.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// SDL's drivers that open no window anyone can see.
bool ShowsNothing(const char* driver) {
  return driver != nullptr &&
         (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// SDL_VIDEODRIVER holds one driver name or several separated by commas.
bool VideoDriverAskedFor(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked == nullptr || driver == nullptr) return false;
  size_t length = SDL_strlen(driver);
  for (const char* at = asked; *at != '\0';) {
    const char* end = SDL_strchr(at, ',');
    size_t nameLength = end != nullptr ? size_t(end - at) : SDL_strlen(at);
    if (nameLength == length && SDL_strncasecmp(at, driver, length) == 0) return true;
    if (end == nullptr) break;
    at = end + 1;
  }
  return false;
}

bool WindowingSystemNamed() {
  return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

// A display a box could be shown on: a windowing system is named and no driver that shows
// nothing is asked for.
bool DisplayReachable() {
  return WindowingSystemNamed() && !VideoDriverAskedFor("offscreen") &&
         !VideoDriverAskedFor("dummy");
}

constinit volatile sig_atomic_t endSignalled = 0;
void NoteEndSignal(int) { endSignalled = 1; }

// The box lives in a child process heading a group of its own, so that SIGTERM or SIGINT,
// which end the program, take the box (and the helper SDL forks for it) down with it. Waits
// until the box is closed or such a signal arrives.
void ShowBoxUntilClosedOrSignalled(const char* title, const char* body) {
  endSignalled = 0;
  struct sigaction noting = {}, oldTerm = {}, oldInt = {};
  noting.sa_handler = NoteEndSignal;  // no SA_RESTART: the wait returns on the signal
  sigemptyset(&noting.sa_mask);
  sigaction(SIGTERM, &noting, &oldTerm);
  sigaction(SIGINT, &noting, &oldInt);
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    _exit(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, body, nullptr) == 0 ? 0 : 1);
  }
  if (child > 0) {
    setpgid(child, child);  // as the child does, whichever runs first
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR && !endSignalled) {
    }
    if (endSignalled) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
}

}  // namespace

bool StartSdlVideo() {
  // A software frame is one plain copy into the window surface. SDL would otherwise show that
  // surface through a GL texture, which starts a GL driver (llvmpipe: a pool of threads, two
  // busy cores) for a window that draws nothing with GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the window is its own message; SDL would follow it with a quit request, which the
  // game takes for the system's (a movie lets the window's close go, not the system's quit).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Without a display SDL falls back to a driver that shows nothing; the game would then run
  // unseen until killed. Such a driver is taken only when SDL_VIDEODRIVER asks for it, and
  // with no windowing system named and no driver asked for there is nothing to try.
  if (!WindowingSystemNamed() && SDL_getenv("SDL_VIDEODRIVER") == nullptr) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver) && !VideoDriverAskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  return true;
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
  // The text always reaches standard error; SDL's box (with its own single "OK" button) only
  // where there is a display to show it on, so a run without one never waits for a click.
  (void)button;
  fprintf(stderr, "%s: %s", title, body);
  fflush(stderr);
  if (DisplayReachable()) ShowBoxUntilClosedOrSignalled(title, body);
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
