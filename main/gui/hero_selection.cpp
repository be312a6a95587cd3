/*
 * Checks whether the player may take a hero, then tells the party's selection, the game box and
 * the sound, in that order.
 */
#include "main/gui/hero_selection.h"

#include "core/mat3.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr int32_t kOnlyWalkerNameId = 20;

}  // namespace

bool SelectHero(Fighter& hero) {
  if (hero.avoidEnumerate != nullptr && *hero.avoidEnumerate == 1) return false;
  if (walkMode == 1 && hero.nameID != kOnlyWalkerNameId) return false;
  // The pointer argument picks the party's overload, so this is no recursion.
  SelectHero(&hero);
  GameBoxOnHeroSelected(&hero);
  Sound().StartSound("selecthero", ZeroVec3, 1.0f);
  return true;
}
