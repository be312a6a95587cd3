// What the attack sequences, attack events and scriptlets spawn of the weapons and effects:
// projectiles, beams, smoke and flashes. Each spawn makes its object and adds it to the world;
// the answer is that object, or null when nothing was made. weapon_spawns_standin.cpp backs them
// until the weapons and effects are built: nothing is made (unless a test's double hands an
// object, weapon_attack_double.h) and every call is noted with its arguments
// (core/standin_calls.h).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/weapon_attack.h"

class Actor;
class GameObject;

// Flying missiles: heading, second angle, start point, the attacker's and the target's cells and
// the target point. A missile that is answered is then given its attacker and weapon
// (SetMissileOwner); it gives back the attacker's count of effects in flight when it ends.
GameObject* SpawnRocket(float heading, float secondAngle, const Vec3& start, GridCell from,
                        GridCell to, const Vec3& target);
GameObject* SpawnThrowingKnife(float heading, float secondAngle, const Vec3& start, GridCell from,
                               GridCell to, const Vec3& target);
GameObject* SpawnGrenade(float heading, float secondAngle, const Vec3& start, GridCell from,
                         GridCell to, const Vec3& target);
GameObject* SpawnStunBomb(float heading, float secondAngle, const Vec3& start, GridCell from,
                          GridCell to, const Vec3& target);
GameObject* SpawnGasGrenade(float heading, float secondAngle, const Vec3& start, GridCell from,
                            GridCell to, const Vec3& target);
GameObject* SpawnMolotov(float heading, float secondAngle, const Vec3& start, GridCell from,
                         GridCell to, const Vec3& target);
GameObject* SpawnCutterpillBullet(float heading, float secondAngle, const Vec3& start,
                                  GridCell from, GridCell to, const Vec3& target);
GameObject* SpawnFlare(float heading, float secondAngle, const Vec3& start, GridCell from,
                       GridCell to, const Vec3& target);
// Thrown objects of a model ("stone", "vodka", "butlagas", "napalmcan").
GameObject* SpawnStone(float heading, float secondAngle, const Vec3& start, GridCell from,
                       GridCell to, const Vec3& target, const char* model);
GameObject* SpawnPuszka(float heading, float secondAngle, const Vec3& start, GridCell from,
                        GridCell to, const Vec3& target, const char* model);
GameObject* SpawnMissileMozg(const Vec3& start, GridCell from, GridCell to, const Vec3& target);
GameObject* SpawnRV2(const Vec3& start, GridCell from, GridCell to, const Vec3& target);
// The attacker and the weapon of a missile answered by a spawn; the rocket's drawn scale.
void SetMissileOwner(GameObject& missile, Actor* attacker, GameObject* weapon);
void SetRocketScale(GameObject* rocket, float scale);

// Effects that know their attacker and weapon from the start.
GameObject* SpawnMissileTrucizna(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                                 Actor* attacker, GameObject* weapon);
GameObject* SpawnFlamePG(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                         Actor* attacker, GameObject* weapon);
GameObject* SpawnBlaster(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                         Actor* attacker, GameObject* weapon);
GameObject* SpawnIon(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                     GameObject* weapon);
GameObject* SpawnGaz(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                     GameObject* weapon);
// The electric arc, updated once at once.
GameObject* SpawnLuk(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                     GameObject* weapon);
// A ray from the start to the target from the model's link point; weapon may be null.
GameObject* SpawnLaser(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                       Actor* attacker, GameObject* weapon, const char* linkPoint);
// The flame's two floats and its flag are the flame's own (the flame thrower gives -0.8 and
// 250.0, the stinger 0.0 and its reach).
GameObject* SpawnFlame(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                       GameObject* weapon, int32_t extraTicks, int32_t flag, float first,
                       float second);
// The glowing ball with the stinger's parameters (kind, life, ms, speed).
GameObject* SpawnKulaWithParams(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                                Actor* attacker, GameObject* weapon, int32_t kind, int32_t life,
                                float ms, int32_t speed);
GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, GridCell from, GridCell to);
GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, GridCell from, GridCell to);

// The floor wave of a bite on the cell.
void SpawnFala(int32_t col, int32_t row);
// A BitmapEffect of the animated texture at the point (scale, animation speed, colour
// factors), added to the world.
void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                       const float colour[3]);
