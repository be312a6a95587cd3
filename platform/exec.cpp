#include "platform/exec.h"

#include <SDL.h>

#include <cstring>
#include <new>

#include "platform/fail_on_demand.h"
#include "platform/presentation_stats.h"
#include "platform/timer.h"
#include "platform/window_internal.h"

struct Library {
  const char* name;
  PlatformCall call;
  PlatformCall interfaceCall;
  bool glLoaded;      // minigl: SDL's GL library loaded by this open
  bool videoStarted;  // holds a start of SDL's video
};

struct Interface {
  Library* library;
};

struct MsgPort {
  int signalBit;
};

struct IORequest {
  MsgPort* replyPort;
  uint32_t size;
  uint32_t unit;
  bool open;
};

namespace {

// What a library asks of SDL's video: nothing; a start while a display can be reached (the
// library opens without one, and its windows then fail on the display's own path); or a start
// it cannot open without.
enum class VideoUse { kNone, kWhenReachable, kRequired };

struct KnownLibrary {
  const char* name;
  uint32_t newestVersion;
  PlatformCall call;
  PlatformCall interfaceCall;
  VideoUse video;
};

// Versions are those this stand-in answers as; a caller asking for more gets null.
constexpr KnownLibrary kLibraries[] = {
    {"intuition.library", 54, PlatformCall::kIntuitionLibrary, PlatformCall::kIntuitionInterface,
     VideoUse::kWhenReachable},
    {"graphics.library", 54, PlatformCall::kGraphicsLibrary, PlatformCall::kGraphicsLibrary,
     VideoUse::kNone},
    {"Picasso96API.library", 2, PlatformCall::kPicasso96Library, PlatformCall::kPicasso96Interface,
     VideoUse::kNone},
    {"keymap.library", 53, PlatformCall::kKeymapLibrary, PlatformCall::kKeymapLibrary,
     VideoUse::kNone},
    {"minigl.library", 2, PlatformCall::kMiniGLLibrary, PlatformCall::kMiniGLLibrary,
     VideoUse::kRequired},
    {"Warp3D.library", 4, PlatformCall::kWarp3DLibrary, PlatformCall::kWarp3DLibrary,
     VideoUse::kNone},
};

constinit int openLibraries = 0;

const KnownLibrary* FindLibrary(const char* name) {
  for (const KnownLibrary& known : kLibraries)
    if (strcmp(known.name, name) == 0) return &known;
  return nullptr;
}

bool StartVideo() { return StartSdlVideo(); }

bool IsMiniGL(const Library* library) { return library->call == PlatformCall::kMiniGLLibrary; }

// The display opens minigl on the software path too (to list the GL mode). On X11, loading GL
// through GLX makes a probe context, which starts the GL driver's threads (llvmpipe: one per
// core) in a game that may never draw with GL; there GL loads with the first GL window instead,
// whose failure falls back to software all the same. Other drivers load GL without a context.
bool LoadsGLWhenOpened() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || strcmp(driver, "x11") != 0;
}

}  // namespace

Library* OpenLibrary(const char* name, uint32_t version) {
  const KnownLibrary* known = name != nullptr ? FindLibrary(name) : nullptr;
  if (known == nullptr || version > known->newestVersion || PlatformCallFails(known->call))
    return nullptr;
  bool video = known->video != VideoUse::kNone && StartVideo();
  if (known->video == VideoUse::kRequired && !video) return nullptr;
  Library* library = new Library{known->name, known->call, known->interfaceCall, false, video};
  if (IsMiniGL(library) && LoadsGLWhenOpened()) {
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      delete library;
      return nullptr;
    }
    library->glLoaded = true;
  }
  ++openLibraries;
  return library;
}

void CloseLibrary(Library* library) {
  if (library == nullptr) return;
  if (library->glLoaded) SDL_GL_UnloadLibrary();
  if (library->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  --openLibraries;
  delete library;
}

Interface* GetInterface(Library* library, const char* name, uint32_t version) {
  if (library == nullptr || name == nullptr || strcmp(name, "main") != 0 || version > 1)
    return nullptr;
  if (library->interfaceCall != library->call && PlatformCallFails(library->interfaceCall))
    return nullptr;
  return new Interface{library};
}

void DropInterface(Interface* interface) { delete interface; }

MsgPort* AllocMessagePort() {
  if (PlatformCallFails(PlatformCall::kTimerPort)) return nullptr;
  return new MsgPort{0};
}

void FreeMessagePort(MsgPort* port) { delete port; }

IORequest* AllocIORequest(MsgPort* replyPort, uint32_t size) {
  if (replyPort == nullptr || PlatformCallFails(PlatformCall::kTimerRequest)) return nullptr;
  return new IORequest{replyPort, size, 0, false};
}

void FreeIORequest(IORequest* request) { delete request; }

int32_t OpenDevice(const char* name, uint32_t unit, IORequest* request, uint32_t flags) {
  if (request == nullptr || name == nullptr || strcmp(name, "timer.device") != 0) return -1;
  if (unit > UNIT_VBLANK || PlatformCallFails(PlatformCall::kTimerDevice)) return -1;
  request->unit = unit;
  request->open = true;
  return 0;
}

void CloseDevice(IORequest* request) {
  if (request != nullptr) request->open = false;
}

Interface* GetDeviceInterface(IORequest* request) {
  if (request == nullptr || !request->open || PlatformCallFails(PlatformCall::kTimerInterface))
    return nullptr;
  return new Interface{nullptr};
}

void TimerDelay(IORequest* request, uint32_t seconds, uint32_t micros) {
  if (request == nullptr || !request->open) return;
  ++MutablePresentationStats().timerWaits;
  TimerWaitMilliseconds(seconds * 1000 + (micros + 999) / 1000);
}

int OpenLibraryCount() { return openLibraries; }

void ShutdownPlatform() { SDL_Quit(); }

void EndPlatformThread() { SDL_TLSCleanup(); }
