// What the fighters' hit rules call of the weapons and effects: a weapon's delayed attack and
// its explosion on a cell, particle bursts and short-lived lights. weapon_hits_standin.cpp backs
// them until the weapons and effects are built.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Fighter;
class GameObject;

// The weapon resolves its attack on the cell after delayTicks ticks, credited to attacker (may
// be null); then the attacker earns its pending experience.
void SetWeaponDelayedAttack(GameObject& weapon, Fighter* attacker, int32_t miss, int32_t col,
                            int32_t row, int32_t delayTicks);
void WeaponExplodeAtTile(GameObject& weapon, int32_t col, int32_t row);

// A particle burst at `at` flying away from `source` (ParticleHit), added to the world.
struct ParticleBurst {
  Vec3 at, source;
  int32_t count;
  const char* texture;
  float size, spread;
  float vspeed, vspeedDelta, speed, speedDelta;
  int32_t fadeSpeed;  // 0 keeps the burst's own
};
void SpawnParticleBurst(const ParticleBurst& burst);
// A light of colour (0..1) at the point with the radius, living on a Delayer of `ticks`.
void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius, int32_t ticks);
