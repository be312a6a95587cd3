// The set-up unit's small pieces: the object-script loader, the console command "heal", the
// tunable "no_sound" and the frame rate counter.
#include <string>

#include "core/rdzen/state_reset.h"
#include "core/ut/rate_counter.h"
#include "main/debug_console.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj_services.h"
#include "main/gui/hero_list.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/script_services.h"
#include "main/startup.h"
#include "main/utility/adjust/adjustable.h"

// constinit rules out dynamic initialisation, so start-up code of other units finds the counter
// already constructed.
constinit RateCounter FrameRateCounter;

namespace {

void HealCommand(const char*) {
  Fighter* hero = SelectedHero();
  // Both members are pointers: this copies the number, not the address.
  if (hero != nullptr) *hero->hp = *hero->max_hp;
}

int32_t noSound = 0;  // read by nothing

struct SetupInit {
  SetupInit() { FrameRateCounter.Reset(); }
};

ConsoleCommand healCommand("heal", HealCommand);
IntAdjustable noSoundTunable("no_sound", &noSound);
SetupInit setupInit;
const StateReset frameRateReset(ResetLayer::kProgram, [] { FrameRateCounter.Reset(); });

}  // namespace

Scripter* LoadObjectScript(const char* objectName, const char* scriptFileName) {
  // Each load starts with the whole literal space free; offsets handed out earlier no longer hold.
  ClearStringSpace();
  if (ScriptNameHasLocation) return RegisterScripter(objectName, scriptFileName);
  // Without the flag the location is joined on with '?': "door" in "cave" is registered as
  // "door?cave". The string only has to live until the call returns.
  std::string withLocation = std::string(scriptFileName) + "?" + CurrentLocationName;
  return RegisterScripter(objectName, withLocation.c_str());
}
