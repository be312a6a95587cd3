// The game box's ammunition count: the counter of the selected hero's ammunition for the
// weapon in its hand, refreshed once every 16 calls or at once when forced. The bar shows it
// under the hand item's icon.
#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gui/game_box.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/weapons/weapon.h"

namespace {

constexpr int32_t kAmmoCountdown = 15;

struct AmmoCountState {
  int32_t count = 0;
  int32_t countdown = kAmmoCountdown;
};
AmmoCountState Ammo;

const StateReset ammoCountReset(
    ResetLifetime::kGame, ResetLayer::kGame, "game box ammunition count",
    [] { Ammo = AmmoCountState(); },
    [] {
      return Ammo.count != 0 || Ammo.countdown != kAmmoCountdown
                 ? std::to_string(Ammo.count) + " " + std::to_string(Ammo.countdown)
                 : std::string();
    });

}  // namespace

int32_t GameBoxAmmoCount() { return Ammo.count; }

// Without a weapon in the hand, or without its ammunition, the count keeps its value.
void GameGui::UpdateAmmoCount(int32_t force) {
  if (force == 0) {
    if (Ammo.countdown > 0) {
      --Ammo.countdown;
      return;
    }
    Ammo.countdown = kAmmoCountdown;
  }
  Fighter* hero = SelectedHero();
  auto* weapon = hero != nullptr ? dynamic_cast<Weapon*>(hero->carried.RHandItem) : nullptr;
  if (weapon == nullptr) return;
  if (const Item* ammo = FindItemOfType(*weapon->ammoUsed, hero->GetName()))
    Ammo.count = *ammo->counter;
}
