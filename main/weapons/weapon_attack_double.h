// What tests put in place of the weapons' attacks and spawns until the weapons are built: a
// double that answers the weapon operations of weapon_attack.h and may hand the spawns of
// weapon_spawns.h an object to answer. Every operation it does not override keeps the
// stand-in's answer (nothing in range, no ammunition, nothing hit, nothing spawned). Goes with
// the stand-ins when the weapons subsystem is built.
#pragma once

#include <cstdint>

#include "main/weapons/weapon_attack.h"

class WeaponAttackDouble {
 public:
  virtual ~WeaponAttackDouble() = default;
  virtual int32_t FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                                 int32_t toRow, int32_t mode);
  virtual int32_t GetAmmoCount(Weapon& weapon);
  virtual int32_t IsRechargeable(Weapon& weapon);
  virtual int32_t GetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                                   int32_t toRow, GameObject** list, int32_t capacity);
  virtual void RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                          int32_t toCol, int32_t toRow);
  virtual void ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                             int32_t toCol, int32_t toRow, int32_t flag);
  virtual int32_t GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                 int32_t capacity);
  virtual int32_t GetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                const AttackTile& tile, GridCell* out, int32_t capacity);
  virtual int32_t MaxDamage(Weapon& weapon);
  virtual void PlaceBomb(Weapon& weapon, int32_t col, int32_t row);
  // The object the named spawn ("SpawnGrenade", ...) answers; null (the default) for none. The
  // double keeps ownership: the stand-in does not add it to the world.
  virtual GameObject* SpawnedObject(const char* spawn);
};

// Null (and the state reset) leaves the stand-in alone again.
void SetWeaponAttackDouble(WeaponAttackDouble* double_);
// The installed double, or null.
WeaponAttackDouble* CurrentWeaponAttackDouble();
