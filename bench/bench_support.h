// Pieces the timing programs share: Mesa's software rasteriser in one thread (so both sides of
// a ratio run on one core), the game's display opened as the game opens it, windows of frames
// timed back to back, and medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/startup_globals.h"
#include "platform/picasso96.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

// llvmpipe in this thread alone, in SDL's offscreen driver.
inline void UseMesaInOneThread() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  setenv("LP_NUM_THREADS", "0", 1);
}

// The game's display in a window, its only mode width x height, on renderer 0 (software) or 1
// (GL) with vsync off; false when that renderer did not start (KernelErrorText says why).
inline bool OpenBenchDisplay(int32_t renderer, int32_t width = 640, int32_t height = 480) {
  const DisplayModeInfo modes[] = {{0x20, width, height, 16}};
  SetDisplayModesForTests(modes, 1);
  RendererChoice = renderer;
  FullScreenFlag = 0;
  VsyncSetting = 0;
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
  return IsSoftwareRenderer() == (renderer == 0);
}

struct TimedWindow {
  int64_t frames = 0;
  double seconds = 0;
  double Rate() const { return double(frames) / seconds; }
  double Ms() const { return 1000.0 * seconds / double(frames); }
};

// Runs `frame` until `seconds` have passed (at least once).
template <typename Frame>
TimedWindow TimeWindow(double seconds, Frame frame) {
  using Clock = std::chrono::steady_clock;
  TimedWindow w;
  const Clock::time_point start = Clock::now();
  do {
    frame();
    ++w.frames;
    w.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (w.seconds < seconds);
  return w;
}

// The middle value; the mean of the two middle ones for an even count, 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
