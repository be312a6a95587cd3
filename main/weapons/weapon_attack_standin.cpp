// Stand-in for the weapons' attacks: no cell is in range, there is no ammunition and nothing is
// hit. Deleted by the real code.
#include "main/weapons/weapon_attack.h"

int32_t WeaponFindAttackTile(Weapon&, int32_t, int32_t, int32_t, int32_t, int32_t) { return -1; }
int32_t WeaponGetAmmoCount(Weapon&) { return 0; }
int32_t WeaponIsRechargeable(Weapon&) { return 0; }
int32_t WeaponGetTargetsInArea(Weapon&, int32_t, int32_t, int32_t, int32_t, GameObject**, int32_t) {
  return 0;
}
void WeaponRollAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t) {}
void WeaponResolveAttack(Weapon&, Fighter*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
int32_t WeaponGetAttackTiles(Weapon&, int32_t, int32_t, AttackTile*, int32_t) { return 0; }
int32_t WeaponGetEffectArea(Weapon&, int32_t, int32_t, const AttackTile&, GridCell*, int32_t) {
  return 0;
}
int32_t WeaponMaxDamage(Weapon&) { return 0; }
void WeaponTimeBombPlaceBomb(Weapon&, int32_t, int32_t) {}
int32_t& WeaponTimeBombExploding(Weapon&) {
  static int32_t exploding = 0;
  return exploding;
}
