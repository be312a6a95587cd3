// Stand-in for the weapons subsystem: no weapon is made, nothing is spawned. Deleted by the
// real code.
#include <cstdio>

#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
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
// Noted, so the explosions of time bombs can be seen.
void SpawnExplosion(const Vec3& point) {
  char text[64];
  snprintf(text, sizeof text, "%g, %g, %g", double(point.x), double(point.y), double(point.z));
  NoteStandInCall("SpawnExplosion", text);
}
void PlayFreezerSound(const Vec3& position) {
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", double(position.x), double(position.y),
           double(position.z));
  NoteStandInCall("PlayFreezerSound", text);
}

#include "core/standin_calls.h"
#include "main/gameobj/actor/morf.h"

void KulaImpact(GameObject&) { NoteStandInCall("KulaImpact"); }
// Without the effects the dissolve shows nothing and ends at once.
void UpdateMorf(Morf& morf) { morf.to_kill = 1; }
void DrawMorf(Morf&) {}
