// The start of the player's turn.
#include "core/ut/game_log.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr int32_t kMusicFade = 30;
constexpr int32_t kPlayerTurnText = 517;

}  // namespace

// Hands control to the player; the monsters' task is closed before the combat screen opens.
void BeginPlayerTurn() {
  GameLogPrintf("Combat: the player's turn");
  Sound().SelectSlot(TheMusicPlayer, 0, kMusicFade);
  ShowScreenCaption(kPlayerTurnText, cfcPlayerTurn);
  // Every hero of the active list loses its defence here, with no test of whether it was
  // defending.
  for (int32_t i = 0; i < ActiveHeroCount; ++i) ActiveHeroList[i]->EndDefend();
  GuiScreens& screens = Screens();
  screens.monstersTask.Close();
  screens.combat.Open();
  // ScrollViewToHero takes a reference, so the view stays put when no hero is selected.
  if (Fighter* hero = SelectedHero()) ScrollViewToHero(*hero);
}
