// Screenshots: "scr%05d.bmp" in the current directory, one per request or every second frame
// while recording.
#include <cstdio>
#include <cstring>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/main_loop.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"

constinit int32_t ScreenshotNumber = 1;

namespace {

// Whether this run has looked for the pictures of earlier runs yet.
struct ScreenshotNumbering {
  bool scanned = false;
};
constinit ScreenshotNumbering numbering;

const StateReset screenshotReset(ResetLayer::kProgram, [] {
  ScreenshotNumber = 1;
  numbering = ScreenshotNumbering();
});

// More digits than this could not be numbered on in 32 bits.
constexpr size_t kMaxNumberDigits = 9;

// The number of "scrNNNNN.bmp" (five digits or more, as "%05d" writes them), or -1.
int32_t ScreenshotNumberOf(const char* name) {
  if (strncmp(name, "scr", 3) != 0) return -1;
  const char* digits = name + 3;
  size_t count = strspn(digits, "0123456789");
  if (count < 5 || count > kMaxNumberDigits || strcmp(digits + count, ".bmp") != 0) return -1;
  int32_t number = 0;
  for (size_t i = 0; i < count; ++i) number = number * 10 + (digits[i] - '0');
  return number;
}

void NoteHighest(const char* name, void* context) {
  int32_t* highest = static_cast<int32_t*>(context);
  int32_t number = ScreenshotNumberOf(name);
  if (number > *highest) *highest = number;
}

// A run never overwrites an earlier run's pictures: numbering goes on after the highest one
// already there. One scan of the folder, at the run's first screenshot.
void SkipExistingScreenshots() {
  if (numbering.scanned) return;
  numbering.scanned = true;
  int32_t highest = 0;
  PortListDirectory(".", NoteHighest, &highest);
  if (highest >= ScreenshotNumber) ScreenshotNumber = highest + 1;
}

void SaveScreenshot() {
  SkipExistingScreenshots();
  char name[32];
  snprintf(name, sizeof name, "scr%05d.bmp", ScreenshotNumber);
  DStream stream("zrzutEkr");
  stream.Open(name, 'c', 0);
  if (stream.kodw != 0) return;
  FrameBufferLock lock;
  int32_t pitch = 0;
  if (LockFrameBuffer(&lock, &pitch, 1, 0)) {
    Kanwa* canvas = GetScreenCanvas();
    if (!IsSoftwareRenderer()) GrabScreen(reinterpret_cast<uint16_t*>(canvas->pixels));
    SaveKanwaAsBmp(stream, *canvas);
    UnlockFrameBuffer(&lock);
    ++ScreenshotNumber;
  }
  stream.Close();
}

}  // namespace

void TakeScreenshotIfRequested() {
  if (!LoopState.screenshotRequest) return;
  if (!LoopState.recording || GameClock.RenderedFrameCount % 2 == 0) SaveScreenshot();
  if (!LoopState.recording) LoopState.screenshotRequest = 0;
}
