// Stand-in for the time bomb weapon's own operations until the weapon classes are built: a bomb
// is not placed, and the exploding flag is one flag of its own. Deleted by the real code.
#include "core/rdzen/state_reset.h"
#include "main/weapons/game_weapons.h"

namespace {
constinit int32_t exploding = 0;
const StateReset explodingReset(ResetLayer::kGame, [] { exploding = 0; });
}  // namespace

void GameWeapons::PlaceBomb(Weapon&, int32_t, int32_t) {}
int32_t& GameWeapons::WeaponTimeBombExploding(Weapon&) { return exploding; }
