#include "core/rdzen/state_reset.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform_reset.h"

namespace {
constexpr int32_t kMaxResets = 128;

struct Entry {
  ResetLayer layer;
  StateResetFunction reset;
};

// Constant-initialised: registrations run from other files' static initialisers.
constinit Entry entries[kMaxResets] = {};
constinit int32_t entryCount = 0;
}  // namespace

StateReset::StateReset(ResetLayer layer, StateResetFunction reset) {
  if (entryCount == kMaxResets) {
    // A static initialiser cannot raise: the table is ours to size, so this is a build fault.
    std::fputs("StateReset: table full\n", stderr);
    std::abort();
  }
  entries[entryCount++] = {layer, reset};
}

namespace {
// platform/ lies below the kernel and cannot see this registry; registered here, its reset is
// linked wherever resets run.
const StateReset platformReset(ResetLayer::kPlatform, ResetPlatformState);
}  // namespace

void ResetAllSubsystemState() {
  for (int32_t layer = static_cast<int32_t>(ResetLayer::kProgram); layer >= 0; --layer) {
    for (int32_t i = 0; i < entryCount; ++i) {
      if (static_cast<int32_t>(entries[i].layer) == layer) entries[i].reset();
    }
  }
}
