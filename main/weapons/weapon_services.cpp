/*
 * Keeps one swappable pointer behind Weapons(), so a double can replace the built-in object
 * without callers changing.
 */
#include "main/weapons/weapon_services.h"

#include "core/rdzen/state_reset.h"
#include "main/weapons/game_weapons.h"

namespace {
constinit GameWeapons gameWeapons;
constinit WeaponServices* installed = nullptr;
const StateReset weaponServicesReset(ResetLayer::kGame, [] { installed = nullptr; });
}  // namespace

WeaponServices& Weapons() { return installed != nullptr ? *installed : gameWeapons; }

// Only the pointer is stored, so the caller keeps ownership.
void SetWeaponServices(WeaponServices* services) { installed = services; }
