// Stand-in for the tile fire and the freezer's sound: each is noted.
// Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/weapons/game_weapons.h"

// Noted, so the fires that would start it can be seen.
void GameWeapons::SpawnNapalm() { NoteStandInCall("SpawnNapalm"); }
void GameWeapons::PlayFreezerSound(const Vec3& position) {
  char text[64];
  snprintf(text, sizeof text, "%.2f %.2f %.2f", double(position.x), double(position.y),
           double(position.z));
  NoteStandInCall("PlayFreezerSound", text);
}
