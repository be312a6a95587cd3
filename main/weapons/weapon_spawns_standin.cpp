// Stand-in for the weapons' and effects' spawns: nothing is made; every call is noted.
// Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/weapons/weapon_spawns.h"

void SpawnFala(int32_t col, int32_t row) {
  char text[32];
  snprintf(text, sizeof text, "%d, %d", col, row);
  NoteStandInCall("SpawnFala", text);
}
void SpawnBitmapEffect(const Vec3&, const char* texture, float, float, const float*) {
  NoteStandInCall("SpawnBitmapEffect", texture);
}
