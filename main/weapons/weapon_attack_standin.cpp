// Stand-in for the weapons' attacks: no cell is in range, there is no ammunition and nothing is
// hit. Deleted by the real code.
#include "core/rdzen/state_reset.h"
#include "main/weapons/game_weapons.h"

namespace {
// One flag serves every weapon here: WeaponTimeBombExploding ignores its argument, so setting it
// through one bomb shows on the others too.
constinit int32_t exploding = 0;
// Callers can write the flag through the reference they get, so the game-layer reset has to clear
// it; a value left at 1 would otherwise outlive the game state that set it.
const StateReset weaponAttackReset(ResetLayer::kGame, [] { exploding = 0; });
}  // namespace

int32_t GameWeapons::FindAttackTile(Weapon&, int32_t, int32_t, int32_t, int32_t, int32_t) {
  // Negative because 0 would already name a real area mask.
  return -1;
}
int32_t GameWeapons::GetAmmoCount(Weapon&) { return 0; }
int32_t GameWeapons::IsRechargeable(Weapon&) { return 0; }
void GameWeapons::ResetRecharge(Weapon&) {}
int32_t GameWeapons::GetTargetsInArea(Weapon&, int32_t, int32_t, int32_t, int32_t, GameObject**,
                                      int32_t) {
  return 0;
}
void GameWeapons::RollAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t) {}
void GameWeapons::ResolveAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
int32_t GameWeapons::GetAttackTiles(Weapon&, int32_t, int32_t, AttackTile*, int32_t) { return 0; }
int32_t GameWeapons::GetEffectArea(Weapon&, int32_t, int32_t, const AttackTile&, GridCell*,
                                   int32_t) {
  return 0;
}
int32_t GameWeapons::WeaponMaxDamage(Weapon&) { return 0; }
void GameWeapons::PlaceBomb(Weapon&, int32_t, int32_t) {}
// Hands out the flag itself, so a caller's write is what the next call reads.
int32_t& GameWeapons::WeaponTimeBombExploding(Weapon&) { return exploding; }
