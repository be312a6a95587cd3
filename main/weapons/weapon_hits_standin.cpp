// Stand-in until the weapons and effects are built: nothing is attacked, spawned or lit; each
// call is noted with its arguments. Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/weapons/game_weapons.h"

void GameWeapons::SetWeaponDelayedAttack(GameObject& weapon, Fighter* attacker, int32_t miss,
                                         int32_t col, int32_t row, int32_t delayTicks) {
  char argument[160];
  snprintf(argument, sizeof argument, "%s by %s miss %d cell %d %d delay %d", weapon.GetName(),
           attacker != nullptr ? attacker->GetName() : "(none)", miss, col, row, delayTicks);
  NoteStandInCall("SetWeaponDelayedAttack", argument);
}

void GameWeapons::ExplodeAtTile(GameObject& weapon, int32_t col, int32_t row) {
  char argument[96];
  snprintf(argument, sizeof argument, "%s %d %d", weapon.GetName(), col, row);
  NoteStandInCall("Weapon::ExplodeAtTile", argument);
}

void GameWeapons::SpawnParticleBurst(const ParticleBurst& b) {
  char argument[256];
  snprintf(argument, sizeof argument,
           "%s at %.2f %.2f %.2f from %.2f %.2f %.2f count %d size %.2f spread %.4f "
           "v %.2f %.2f s %.2f %.2f fade %d",
           b.texture, double(b.at.x), double(b.at.y), double(b.at.z), double(b.source.x),
           double(b.source.y), double(b.source.z), b.count, double(b.size), double(b.spread),
           double(b.vspeed), double(b.vspeedDelta), double(b.speed), double(b.speedDelta),
           b.fadeSpeed);
  NoteStandInCall("SpawnParticleBurst", argument);
}

void GameWeapons::SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                    int32_t ticks) {
  char argument[160];
  snprintf(argument, sizeof argument, "%.2f %.2f %.2f at %.2f %.2f %.2f radius %.2f ticks %d",
           double(colour[0]), double(colour[1]), double(colour[2]), double(at.x), double(at.y),
           double(at.z), double(radius), ticks);
  NoteStandInCall("SpawnDelayedLight", argument);
}
