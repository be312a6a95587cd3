// Screenshots: "scr%05d.bmp" in the current directory, one per request or every second frame
// while recording.
#include <sys/stat.h>

#include <cstdio>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/stream.h"
#include "main/main_loop.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"

constinit int32_t ScreenshotNumber = 1;

namespace {

constexpr int32_t kHighestNumber = 99999;
constinit bool numberingChecked = false;

void ScreenshotName(int32_t number, char* name, size_t size) {
  snprintf(name, size, "scr%05d.bmp", number);
}

bool ScreenshotExists(int32_t number) {
  char name[32];
  ScreenshotName(number, name, sizeof name);
  struct stat status;
  return PortStat(name, &status) == 0;
}

// A run never overwrites an earlier run's pictures: numbering goes on after the highest one
// already there.
void SkipExistingScreenshots() {
  if (!numberingChecked) {
    numberingChecked = true;
    for (int32_t number = kHighestNumber; number >= ScreenshotNumber; --number) {
      if (!ScreenshotExists(number)) continue;
      ScreenshotNumber = number + 1;
      break;
    }
  }
  while (ScreenshotNumber <= kHighestNumber && ScreenshotExists(ScreenshotNumber))
    ++ScreenshotNumber;
}

void SaveScreenshot() {
  SkipExistingScreenshots();
  char name[32];
  ScreenshotName(ScreenshotNumber, name, sizeof name);
  DStream stream("zrzutEkr");
  stream.Open(name, 'c', 0);
  if (stream.kodw != 0) return;
  FrameBufferLock lock;
  int32_t pitch = 0;
  if (LockFrameBuffer(&lock, &pitch, 1, 0)) {
    Kanwa* canvas = GetScreenCanvas();
    if (!IsSoftwareRenderer()) GrabScreen(canvas);
    SaveKanwaAsBmp(stream, *canvas);
    UnlockFrameBuffer(&lock);
    ++ScreenshotNumber;
  }
  stream.Close();
}

}  // namespace

void TakeScreenshotIfRequested() {
  if (!LoopState.screenshotRequest) return;
  if (!LoopState.recording || RenderedFrameCount % 2 == 0) SaveScreenshot();
  if (!LoopState.recording) LoopState.screenshotRequest = 0;
}
