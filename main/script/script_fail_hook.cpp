#include "main/script/script_fail_hook.h"

#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"

namespace {

ScriptMessageSink messageSink = nullptr;
constinit int64_t messageCount = 0;

StateReset messageSinkReset(ResetLayer::kScript, [] { messageSink = nullptr; });

}  // namespace

// The original dropped every message, so broken scripts went unnoticed; they go to game.log.
int ScriptFailHook(const char* text) {
  if (text == nullptr) return 0;
  ++messageCount;
  GameLogPrintf("Script: %s", text);
  if (messageSink != nullptr) messageSink(text);
  return 0;
}

void SetScriptMessageSink(ScriptMessageSink sink) { messageSink = sink; }

int64_t ScriptMessageCount() { return messageCount; }
