// Test hook of every platform stand-in: a named call can be made to fail on demand, so the
// failure paths of start-up, display and sound (requester and exit code 1, GL-to-software
// fallback, sound off for the run) run in tests. The environment variable QUARNEL_FAIL (names
// separated by commas) sets the same switches for a whole process, for tests that run the game
// itself; it is read at the first question after program start or after ResetPlatformState.
#pragma once

enum class PlatformCall {
  kIntuitionLibrary,
  kIntuitionInterface,
  kGraphicsLibrary,
  kPicasso96Library,
  kPicasso96Interface,
  kTimerPort,
  kTimerRequest,
  kTimerDevice,
  kTimerInterface,
  kKeymapLibrary,
  kMiniGLLibrary,
  kWarp3DLibrary,
  kMiniGLContext,
  kWindow,
  kScreen,
  kBitMap,
  kAudio,  // the sound device
  kCount
};

void SetPlatformFailure(PlatformCall call, bool fail);
void ClearPlatformFailures();
// True when the call is to fail now (set by a test or by QUARNEL_FAIL).
bool PlatformCallFails(PlatformCall call);
// The name used in QUARNEL_FAIL, e.g. "minigl" or "window".
const char* PlatformCallName(PlatformCall call);
