/*
 * Keeps one failure switch per platform call, which callers query through PlatformCallFails. The
 * switches start from an environment list, read once on the first question or explicit setting;
 * after that they are changed in place. Calls serve directly as array indexes, so a value must be
 * below kCount.
 */
#include "platform/fail_on_demand.h"

#include <cstdlib>
#include <cstring>

#include "platform/reset_internal.h"

namespace {

constexpr int kCallCount = int(PlatformCall::kCount);

// Indexed by PlatformCall, so the order must follow the enum. A name missing at the end would
// still compile, leaving a null pointer for the strlen in NamedInList.
constexpr const char* kNames[kCallCount] = {"intuition",
                                            "intuition_interface",
                                            "graphics",
                                            "picasso96",
                                            "picasso96_interface",
                                            "timer_port",
                                            "timer_request",
                                            "timer_device",
                                            "timer_interface",
                                            "keymap",
                                            "minigl",
                                            "warp3d",
                                            "minigl_context",
                                            "window",
                                            "screen",
                                            "bitmap",
                                            "audio"};

// QUARNEL_FAIL is read at the first question, so a process (or a test after a reset) sees the
// environment of that moment.
struct FailureSwitches {
  bool failing[kCallCount] = {};
  bool environmentRead = false;
};
constinit FailureSwitches switches;

bool NamedInList(const char* list, const char* name) {
  size_t length = strlen(name);
  for (const char* at = list; *at != '\0';) {
    const char* end = strchr(at, ',');
    size_t itemLength = end != nullptr ? size_t(end - at) : strlen(at);
    // Equal length is required as well, so the item picasso96_interface does not switch on
    // picasso96. Blanks around an item are not trimmed.
    if (itemLength == length && strncmp(at, name, length) == 0) return true;
    if (end == nullptr) break;
    at = end + 1;
  }
  return false;
}

void ReadEnvironmentOnce() {
  if (switches.environmentRead) return;
  switches.environmentRead = true;
  const char* list = getenv("QUARNEL_FAIL");
  if (list == nullptr) return;
  for (int i = 0; i < kCallCount; ++i)
    if (NamedInList(list, kNames[i])) switches.failing[i] = true;
}

}  // namespace

void SetPlatformFailure(PlatformCall call, bool fail) {
  // The environment goes first: read later, it could turn a switch back on that this call had
  // cleared.
  ReadEnvironmentOnce();
  switches.failing[int(call)] = fail;
}

void ClearPlatformFailures() {
  // Marks the environment as read, so its names do not come back at the next question;
  // ResetPlatformFailures instead lets it be read again.
  switches.environmentRead = true;
  for (bool& f : switches.failing) f = false;
}

bool PlatformCallFails(PlatformCall call) {
  ReadEnvironmentOnce();
  return switches.failing[int(call)];
}

void ResetPlatformFailures() { switches = FailureSwitches(); }

const char* PlatformCallName(PlatformCall call) { return kNames[int(call)]; }
