// Stand-in for the effects: nothing is spawned; the explosions, the tile fire, the freezer's
// sound and the ball's impact are noted. Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/actor/morf.h"
#include "main/weapons/game_weapons.h"

// Noted, so the explosions of time bombs can be seen.
void GameWeapons::SpawnExplosion(const Vec3& point) {
  char text[64];
  snprintf(text, sizeof text, "%g, %g, %g", double(point.x), double(point.y), double(point.z));
  NoteStandInCall("SpawnExplosion", text);
}
// Noted, so the fires that would start it can be seen.
void GameWeapons::SpawnNapalm() { NoteStandInCall("SpawnNapalm"); }
void GameWeapons::PlayFreezerSound(const Vec3& position) {
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", double(position.x), double(position.y),
           double(position.z));
  NoteStandInCall("PlayFreezerSound", text);
}
void GameWeapons::OnImpact(GameObject&) { NoteStandInCall("Kula::OnImpact"); }
// Without the effects the dissolve shows nothing and ends at once.
void GameWeapons::Update(Morf& morf) { morf.to_kill = 1; }
void GameWeapons::Draw3D(Morf&) {}
