/*
 * Runs the platform parts' own resets in one fixed sequence, closing an open sound device first so
 * its callback has stopped before the rest changes.
 */
#include "platform/platform_reset.h"

#include "platform/keymap.h"
#include "platform/minigl_procs.h"
#include "platform/picasso96.h"
#include "platform/presentation_stats.h"
#include "platform/reset_internal.h"
#include "platform/timer.h"

void ResetPlatformState() {
  ResetSoundDevice();
  ResetPlatformFailures();
  ResetIntuitionState();
  ResetInputEventState();
  ResetPresentationStats();
  ResetVerticalBlankClock();
  SetDisplayModesForTests(nullptr, 0);
  SetMiniGLProcResolver(nullptr);
  CloseKeymap();
  TimerResetHooks();
}
