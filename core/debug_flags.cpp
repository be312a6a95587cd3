#include "core/debug_flags.h"

#include "core/rdzen/state_reset.h"

constinit uint8_t DebugMode = 0;
constinit uint8_t DebugMode2 = 0;
constinit uint8_t trybBD = 0;

namespace {
// The command line sets the two debug flags anew each run; nothing sets trybBD.
const StateReset debugFlagsReset(ResetLayer::kProgram, [] {
  DebugMode = 0;
  DebugMode2 = 0;
  trybBD = 0;
});
}  // namespace
