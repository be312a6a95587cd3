// Level changes, the location's adventure counter, the fade-in and the end of the combat turn.
#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/natives/level_calls.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"

namespace {

constexpr float kFadeInStep = -0.1f;

constinit LevelChangeFunction levelChange = nullptr;
const StateReset levelChangeCallReset(ResetLayer::kGame, [] { levelChange = nullptr; });

// The current level manager's adventure counter, or null without a loaded level.
int32_t* AdventureCounter() {
  GameObject* level = CurrentLevel;
  if (level == nullptr || level->IsLevel() == 0) return nullptr;
  return static_cast<Level*>(level)->advVar;
}

// The change frees the script that holds the name (it runs inside that script's call), so it
// gets a copy.
ScriptValue LoadLevel(const ScriptValue* args, int32_t afterBattle) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  const std::string copy = name;
  if (levelChange != nullptr)
    levelChange(copy.c_str(), 0, afterBattle);
  else
    ChangeLevel(copy.c_str(), 0, afterBattle);
  return NativeNone();
}

}  // namespace

void SetNativeLevelChange(LevelChangeFunction change) { levelChange = change; }

ScriptValue NativeLEVEL_Load(const ScriptValue* args) { return LoadLevel(args, 0); }
ScriptValue NativeLEVEL_LoadAB(const ScriptValue* args) { return LoadLevel(args, 1); }

ScriptValue NativeLEVEL_IncAdvVar(const ScriptValue*) {
  if (int32_t* counter = AdventureCounter()) ++*counter;
  return NativeNone();
}

ScriptValue NativeLEVEL_DecAdvVar(const ScriptValue*) {
  if (int32_t* counter = AdventureCounter()) --*counter;
  return NativeNone();
}

ScriptValue NativeLEVEL_SetAdvVar(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t value = in.Int();
  int32_t* counter = AdventureCounter();
  if (in.Ok() && counter != nullptr) *counter = value;
  return NativeNone();
}

ScriptValue NativeLEVEL_GetAdvVar(const ScriptValue*) {
  int32_t* counter = AdventureCounter();
  return NativeInt(counter != nullptr ? *counter : 0);
}

ScriptValue NativeFadeIn(const ScriptValue*) {
  StartFade(0.0f, kFadeInStep);
  return NativeNone();
}

ScriptValue NativeEndTurnGlobal(const ScriptValue*) {
  Gui().OpenCmbWaitForEnd();
  return NativeNone();
}
