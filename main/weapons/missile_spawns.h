// The spawn functions of the projectiles: each makes its kind, sets what the kind takes from the
// tunables, gives it its attacker and weapon (null for none) before it is added to the world, and
// runs its first update at once, all but the rocket. A projectile that reaches its target in
// that first step so resolves its attack. The answer is the projectile made.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/attack_tile.h"

class Actor;
class GameObject;
class Grenade;
class Kula;
class Missile;
class MissileMozg;
class MissileTrucizna;
class Rocket;
class RV2;

// A speed tunable below this flies at it.
constexpr float kMinimumMissileSpeed = 0.01f;

Rocket* SpawnRocket(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, float hAngle,
                    float vAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Missile* SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                            float hAngle, float vAngle, Actor* attacker = nullptr,
                            GameObject* weapon = nullptr);
Missile* SpawnFlare(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, float hAngle,
                    float vAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Missile* SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                               float hAngle, float vAngle, Actor* attacker = nullptr,
                               GameObject* weapon = nullptr);
MissileTrucizna* SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, Actor* attacker, GameObject* weapon);
MissileMozg* SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                              Actor* attacker = nullptr, GameObject* weapon = nullptr);
// From a point attack_rv2_dist x s from the target on the line to high above `reference` (the
// attacker's position); at the target when that line has no length.
RV2* SpawnRV2(const Vec3& reference, AreaTile from, AreaTile to, const Vec3& target,
              Actor* attacker = nullptr, GameObject* weapon = nullptr);
Grenade* SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                      float hAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Grenade* SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                       float hAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Grenade* SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         float hAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Grenade* SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                      float hAngle, Actor* attacker = nullptr, GameObject* weapon = nullptr);
Grenade* SpawnStone(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                    const char* modelName, float hAngle, Actor* attacker = nullptr,
                    GameObject* weapon = nullptr);
Grenade* SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                     const char* modelName, float hAngle, Actor* attacker = nullptr,
                     GameObject* weapon = nullptr);
Kula* SpawnKula(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, Actor* attacker,
                GameObject* weapon, int32_t mode);
Kula* SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                          Actor* attacker, GameObject* weapon, int32_t mode, int32_t holdCount,
                          float maximumSize, int32_t speed);
