/*
 * Hands each noted call to the one recorder installed for the whole program, and drops it when
 * there is none.
 */
#include "core/standin_calls.h"

#include "core/rdzen/state_reset.h"

namespace {
constinit StandInRecorder recorder = nullptr;
const StateReset standInReset(ResetLayer::kCore, [] { recorder = nullptr; });
}  // namespace

void SetStandInRecorder(StandInRecorder newRecorder) { recorder = newRecorder; }

void NoteStandInCall(const char* call, const char* argument) {
  if (recorder != nullptr) recorder(call, argument);
}
