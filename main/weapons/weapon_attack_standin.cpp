// Stand-in for the weapons' attacks: no cell is in range, there is no ammunition and nothing is
// hit, unless a test installed a double (weapon_attack_double.h). Deleted by the real code.
#include "core/rdzen/state_reset.h"
#include "main/weapons/weapon_attack.h"
#include "main/weapons/weapon_attack_double.h"

namespace {
constinit WeaponAttackDouble* installedDouble = nullptr;
constinit int32_t exploding = 0;
const StateReset weaponAttackReset(ResetLayer::kGame, [] {
  installedDouble = nullptr;
  exploding = 0;
});
WeaponAttackDouble standInAnswers;
WeaponAttackDouble& Answers() {
  return installedDouble != nullptr ? *installedDouble : standInAnswers;
}
}  // namespace

void SetWeaponAttackDouble(WeaponAttackDouble* double_) { installedDouble = double_; }
WeaponAttackDouble* CurrentWeaponAttackDouble() { return installedDouble; }

int32_t WeaponAttackDouble::FindAttackTile(Weapon&, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return -1;
}
int32_t WeaponAttackDouble::GetAmmoCount(Weapon&) { return 0; }
int32_t WeaponAttackDouble::IsRechargeable(Weapon&) { return 0; }
int32_t WeaponAttackDouble::GetTargetsInArea(Weapon&, int32_t, int32_t, int32_t, int32_t,
                                             GameObject**, int32_t) {
  return 0;
}
void WeaponAttackDouble::RollAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t) {}
void WeaponAttackDouble::ResolveAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t,
                                       int32_t) {}
int32_t WeaponAttackDouble::GetAttackTiles(Weapon&, int32_t, int32_t, AttackTile*, int32_t) {
  return 0;
}
int32_t WeaponAttackDouble::GetEffectArea(Weapon&, int32_t, int32_t, const AttackTile&, GridCell*,
                                          int32_t) {
  return 0;
}
int32_t WeaponAttackDouble::MaxDamage(Weapon&) { return 0; }
void WeaponAttackDouble::PlaceBomb(Weapon&, int32_t, int32_t) {}
GameObject* WeaponAttackDouble::SpawnedObject(const char*) { return nullptr; }

int32_t WeaponFindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                             int32_t toRow, int32_t mode) {
  return Answers().FindAttackTile(weapon, fromCol, fromRow, toCol, toRow, mode);
}
int32_t WeaponGetAmmoCount(Weapon& weapon) { return Answers().GetAmmoCount(weapon); }
int32_t WeaponIsRechargeable(Weapon& weapon) { return Answers().IsRechargeable(weapon); }
int32_t WeaponGetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                               int32_t toRow, GameObject** list, int32_t capacity) {
  return Answers().GetTargetsInArea(weapon, fromCol, fromRow, toCol, toRow, list, capacity);
}
void WeaponRollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                      int32_t toCol, int32_t toRow) {
  Answers().RollAttack(weapon, attacker, fromCol, fromRow, toCol, toRow);
}
void WeaponResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                         int32_t toCol, int32_t toRow, int32_t flag) {
  Answers().ResolveAttack(weapon, attacker, fromCol, fromRow, toCol, toRow, flag);
}
int32_t WeaponGetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                             int32_t capacity) {
  return Answers().GetAttackTiles(weapon, col, row, out, capacity);
}
int32_t WeaponGetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                            const AttackTile& tile, GridCell* out, int32_t capacity) {
  return Answers().GetEffectArea(weapon, fromCol, fromRow, tile, out, capacity);
}
int32_t WeaponMaxDamage(Weapon& weapon) { return Answers().MaxDamage(weapon); }
void WeaponTimeBombPlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  Answers().PlaceBomb(weapon, col, row);
}
int32_t& WeaponTimeBombExploding(Weapon&) { return exploding; }
