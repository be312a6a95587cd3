// LeaveCombat: back from a combat location to the one the party came from.
#include <string>

#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/gui_utils/hero_list.h"

namespace {

constexpr int32_t kAfterBattle = 1;

}  // namespace

void LeaveCombat() {
  EnableAllHeroes();
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Fighter& hero = *ActiveHeroList[i];
    hero.ClearConditions();
    hero.linking.linkCnt = 0;
    hero.SetState(0);
  }
  ForEachWorldObject([](GameObject& object) {
    Fighter* fighter = AsFighter(&object);
    if (fighter == nullptr) return;
    *fighter->moveLock = 0;
    *fighter->attackLock = 0;
  });
  // Copied first: the change frees the level's script that holds the name.
  const std::string back =
      CurrentLevel != nullptr ? ScriptStringVariable(CurrentLevel->scripter, "backLevel") : "";
  if (!back.empty()) {
    ChangeLevel(back.c_str(), 0, kAfterBattle);
    return;
  }
  if (PreviousLevel == nullptr) return;
  SelectHero(SavedSelectedHero());
  const std::string previous = PreviousLevel->GetName();
  ChangeLevel(previous.c_str(), 0, kAfterBattle);
}
