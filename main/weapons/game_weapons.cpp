// The game's weapons hand the factory and the attack on to the weapon code.
#include "main/weapons/game_weapons.h"

#include "main/weapons/weapon.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_factory.h"

GameObject* GameWeapons::CreateWeapon(Scripter* script) { return ::CreateWeapon(script); }

int32_t GameWeapons::WeaponAmmunitionId(GameObject& weapon) {
  return weapon.IsWeapon() != 0 ? *static_cast<Weapon&>(weapon).ammoUsed : -1;
}

int32_t GameWeapons::GetAmmoCount(Weapon& weapon) { return weapon.GetAmmoCount(); }

int32_t GameWeapons::IsRechargeable(Weapon& weapon) { return weapon.IsRechargeable(); }

int32_t GameWeapons::RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                                int32_t toCol, int32_t toRow) {
  return weapon.RollAttack(attacker, fromCol, fromRow, toCol, toRow);
}

int32_t GameWeapons::ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                   int32_t fromRow, int32_t toCol, int32_t toRow, int32_t apply) {
  return weapon.ResolveAttack(attacker, fromCol, fromRow, toCol, toRow, apply);
}

void GameWeapons::PlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  if (auto* bomb = dynamic_cast<WeaponTimeBomb*>(&weapon)) bomb->PlaceBomb(col, row);
}

// The flag is the weapon's rechargeCounter, which a time bomb does not charge with.
int32_t& GameWeapons::WeaponTimeBombExploding(Weapon& weapon) { return weapon.rechargeCounter; }
