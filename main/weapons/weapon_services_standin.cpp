// Stand-in for the weapons subsystem: no weapon is made, nothing is spawned. Deleted by the
// real code.
#include "core/rdzen/state_reset.h"
#include "main/weapons/weapon_services.h"
#include "main/weapons/weapon_standin_hooks.h"

namespace {
constinit WeaponDouble* installedDouble = nullptr;
const StateReset weaponDoubleReset(ResetLayer::kGame, [] { installedDouble = nullptr; });
}  // namespace

void SetWeaponDouble(WeaponDouble* double_) { installedDouble = double_; }

GameObject* CreateWeapon(Scripter* script) {
  return installedDouble != nullptr ? installedDouble->CreateWeapon(script) : nullptr;
}
int32_t WeaponAmmunitionId(GameObject& weapon) {
  return installedDouble != nullptr ? installedDouble->WeaponAmmunitionId(weapon) : -1;
}
void SpawnExplosion(const Vec3&) {}
void PlayFreezerSound(const Vec3&) {}

#include "core/standin_calls.h"
#include "main/gameobj/actor/morf.h"

GameObject* SpawnKula(const Vec3&, int32_t, int32_t, const Vec3&, Actor*, GameObject*, int32_t) {
  NoteStandInCall("SpawnKula");
  return nullptr;
}
void KulaImpact(GameObject&) { NoteStandInCall("KulaImpact"); }
// Without the effects the dissolve shows nothing and ends at once.
void UpdateMorf(Morf& morf) { morf.to_kill = 1; }
void DrawMorf(Morf&) {}
