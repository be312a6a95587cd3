// Stand-in for the weapons subsystem: no weapon is made, nothing is spawned. Deleted by the
// real code.
#include "main/weapons/weapon_services.h"

GameObject* CreateWeapon(Scripter*) { return nullptr; }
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
