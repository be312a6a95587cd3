// Stand-in until the particle effects are built: no burst is made; each call is noted with its
// arguments. Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/weapons/game_weapons.h"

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
