// What the combat flow calls of a weapon: its range and ammunition, the targets of an attack, the
// hit roll and its resolution, and the time bomb's placing. weapon_attack_standin.cpp backs them
// until the weapon classes carry their attacks (tests put a double in its place,
// weapon_attack_double.h): no cell is in range, there is no ammunition and nothing is hit.
#pragma once

#include <cstdint>

class Fighter;
class GameObject;
class Weapon;

// One cell a weapon can strike from where it stands.
struct AttackTile {
  int32_t col = 0, row = 0;
  int32_t areaMask = 0;  // index of the effect-area mask
  int32_t hitPercent = 0;
};
struct GridCell {
  int32_t col = 0, row = 0;
};

// Weapon::FindAttackTile: the area-mask index of the attack tile from (fromCol, fromRow) that
// strikes (toCol, toRow); below 0 when none does.
int32_t WeaponFindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                             int32_t toRow, int32_t mode);
int32_t WeaponGetAmmoCount(Weapon& weapon);
int32_t WeaponIsRechargeable(Weapon& weapon);
// Weapon::GetTargetsInArea: the objects an attack on (toCol, toRow) would strike, at most
// `capacity` of them; answers their count.
int32_t WeaponGetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                               int32_t toRow, GameObject** list, int32_t capacity);
// Weapon::RollAttack: decides hit or miss (Weapon::missedShot), a critical hit
// (Weapon::criticalShot) and the damage, kept in the weapon for the attack events.
void WeaponRollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                      int32_t toCol, int32_t toRow);
// Weapon::ResolveAttack: applies the rolled attack; `flag` is handed on to the hit application.
void WeaponResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                         int32_t toCol, int32_t toRow, int32_t flag);
// Weapon::GetAttackTiles and Weapon::GetEffectArea, for the AI's valuation: both answer their
// count, at most `capacity`.
int32_t WeaponGetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                             int32_t capacity);
int32_t WeaponGetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                            const AttackTile& tile, GridCell* out, int32_t capacity);
// Weapon::GetAttackTilesWide, the attack tiles the AI overlay shows; at most `capacity`.
int32_t WeaponGetAttackTilesWide(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                 int32_t capacity);
// Weapon::MarkThreatTiles: raises the danger marks of `layer` on the current combat map for every
// cell the weapon could strike from (col, row).
void WeaponMarkThreatTiles(Weapon& weapon, int32_t layer, int32_t col, int32_t row);
// The weapon's script int "max_damage" (0 when it has none).
int32_t WeaponMaxDamage(Weapon& weapon);
// WeaponTimeBomb::PlaceBomb: a time bomb of this weapon on the cell.
void WeaponTimeBombPlaceBomb(Weapon& weapon, int32_t col, int32_t row);
// A WeaponTimeBomb's exploding flag: set while its bombs go off.
int32_t& WeaponTimeBombExploding(Weapon& weapon);
