/*
 * Builds projectiles of each kind, fills in their speed, size, spin and lights from the tunables,
 * and sends them into the world. The free functions do the work: they construct the object, set
 * its fields and hand it to Launch, which assigns the owner, adds the object and, except for the
 * rocket, runs a first update. Fields that matter in flight must therefore be set before Launch.
 * Thrown kinds pass through Throw and then one of two finishing helpers that differ in how the
 * object turns. The GameWeapons methods at the end forward to the free functions and return the
 * result as a GameObject pointer.
 */
#include "main/weapons/missile_spawns.h"

#include <algorithm>
#include <cmath>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/game_weapons.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/missile_parts.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/trail.h"

namespace {

constexpr float kThrownTumble = 0.2f;
constexpr float kMolotovLightRange = 800.0f;

// Keeps a zero or negative tunable from leaving the projectile hanging or flying backwards: 0 and
// -3 both become 0.01, while 0.5 stays as it is.
float SpeedOf(float tunable) { return std::max(tunable, kMinimumMissileSpeed); }

// The owner first, so an impact within the first step resolves; then into the world and, but
// for the rocket, the first step.
template <class T>
T* Launch(T* missile, Actor* attacker, GameObject* weapon, bool firstUpdate) {
  missile->ftr = attacker;
  missile->wpn = weapon;
  AddObject(missile);
  // This update can already end in an impact, so what a spawn function returns may have resolved
  // its attack before the caller sees it.
  if (firstUpdate) missile->Update();
  return missile;
}

// Y (1.12 about y), then X (0.21 about x): the knife held tilted in its flight.
Mat3 KnifeOrientation() {
  constexpr Mat3 kY = {
      {0.4356824f, 0.0f, -0.9001005f, 0.0f, 1.0f, 0.0f, 0.9001005f, 0.0f, 0.4356824f}};
  constexpr Mat3 kX = {
      {1.0f, 0.0f, 0.0f, 0.0f, 0.9780309f, -0.2084599f, 0.0f, 0.2084599f, 0.9780309f}};
  Mat3 m;
  return Mat3Multiply(m, kX, kY);
}

// Makes a thrown object of kind T with the grenade's speed and scale but does not launch it, so
// the caller can still replace those values or attach a light. The answer is a Grenade pointer,
// which lets kinds with different classes share the two finishing helpers below.
template <class T>
Grenade* Throw(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
               const char* modelName, float hAngle) {
  auto* thrown = new T(start, from, to, target, modelName, hAngle, 0.0f);
  thrown->speed = SpeedOf(attack_grenade_speed);
  thrown->scale = attack_grenade_scale;
  return thrown;
}

// Finishes the grenade, stun bomb and gas grenade: they take dispAngleAdd from the tunables and
// leave rotYSpeed as construction set it.
Grenade* ThrowGrenadeKind(Grenade* thrown, Actor* attacker, GameObject* weapon) {
  thrown->dispAngleAdd = attack_grenade_rotation;
  return Launch(thrown, attacker, weapon, true);
}

// Finishes the molotov, stone and Puszka: they get the fixed rotYSpeed and leave dispAngleAdd as
// construction set it.
Grenade* ThrowTumbling(Grenade* thrown, Actor* attacker, GameObject* weapon) {
  thrown->rotYSpeed = kThrownTumble;
  return Launch(thrown, attacker, weapon, true);
}

}  // namespace

Rocket* SpawnRocket(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, float hAngle,
                    float vAngle, Actor* attacker, GameObject* weapon) {
  auto* rocket = new Rocket(start, from, to, target, "rocket", hAngle, vAngle);
  rocket->speed = SpeedOf(rocket1_speed);
  rocket->maxSpeed = rocket1_maxspeed;
  // Clamped before the cast, because a byte would wrap: 300 becomes 255 instead of 44, and -1
  // becomes 0 instead of 255.
  rocket->accelTimeout = uint8_t(std::clamp(rocket1_accel_timeout, 0, 255));
  rocket->acceleration = rocket1_acceleration;
  // The constructor has already made the trail, with its length and sizes; only its update rate
  // and fading are set here. The cast is needed because the member is a GameObject pointer.
  if (auto* trail = dynamic_cast<Trail*>(rocket->trail)) {
    trail->updateEvery = rocket1_trail_update_speed;
    trail->fadeFactor = rocket1_trail_fade_factor;
  }
  rocket->dispAngleAdd = rocket1_rotation;
  // No first update, so the caller receives a rocket that Launch has not moved and can still
  // adjust it, for instance through SetRocketScale, before it flies.
  return Launch(rocket, attacker, weapon, false);
}

Missile* SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                            float hAngle, float vAngle, Actor* attacker, GameObject* weapon) {
  // A local whose address goes to the constructor; that address is good only until this function
  // returns.
  const Mat3 held = KnifeOrientation();
  auto* knife =
      new Missile(start, from, to, target, "knife_throwing", nullptr, &held, hAngle, vAngle);
  knife->speed = SpeedOf(attack_knife_speed);
  knife->scale = attack_knife_scale;
  knife->dispAngleAdd = attack_knife_rotation;
  knife->rotYSpeed = attack_knife_rotation_speed;
  return Launch(knife, attacker, weapon, true);
}

Missile* SpawnFlare(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, float hAngle,
                    float vAngle, Actor* attacker, GameObject* weapon) {
  // The flare has no model, only the sprite, so its size is set through animTxtScale below and not
  // through scale.
  auto* flare = new Missile(start, from, to, target, nullptr, "flare1", nullptr, hAngle, vAngle);
  flare->speed = SpeedOf(attack_flaregun_speed);
  flare->animTxtScale = attack_flaregun_scale;
  const Vec3 colour = ColourOf(attack_flaregun_light_color);
  // Attached before Launch, so the light is there when the first update runs. The colour bytes
  // have been divided by 255, so a byte of 255 gives 1.0.
  flare->AttachLight(ActorScale * attack_flaregun_light_range, colour.x, colour.y, colour.z);
  return Launch(flare, attacker, weapon, true);
}

Missile* SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                               float hAngle, float vAngle, Actor* attacker, GameObject* weapon) {
  // Shares the model name "chaingun" with the poison missile and the rocket's exhaust; the
  // bullet's look comes from the "arrows" texture its class binds.
  auto* bullet = new CutterpillBullet(start, from, to, target, "chaingun", nullptr, hAngle, vAngle);
  bullet->speed = SpeedOf(attack_cutterpillbullet_speed);
  bullet->scale = attack_cutterpillbullet_scale;
  return Launch(bullet, attacker, weapon, true);
}

MissileTrucizna* SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, Actor* attacker, GameObject* weapon) {
  auto* poison = new MissileTrucizna(start, from, to, target, "chaingun", nullptr, attacker, 0.0f,
                                     0.0f, weapon);
  poison->speed = SpeedOf(attack_grandma_speed);
  poison->scale = attack_grandma_scale;
  // The poison trail fades and updates by the rocket's tunables, so a change to those alters both
  // kinds; only its colour, set in the constructor, is its own.
  if (auto* trail = dynamic_cast<Trail*>(poison->trail)) {
    trail->fadeFactor = rocket1_trail_fade_factor;
    trail->updateEvery = rocket1_trail_update_speed;
  }
  return Launch(poison, attacker, weapon, true);
}

MissileMozg* SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                              Actor* attacker, GameObject* weapon) {
  // Speed, scale and light are all set by the constructor, and the speed there does not pass
  // through SpeedOf, so the minimum speed does not apply to this kind.
  return Launch(new MissileMozg(start, from, to, target), attacker, weapon, true);
}

RV2* SpawnRV2(const Vec3& reference, AreaTile from, AreaTile to, const Vec3& target,
              Actor* attacker, GameObject* weapon) {
  const float s = ActorScale;
  // The height is absolute: reference.z plays no part. The small shift in x keeps the line from
  // being quite vertical when reference and target share x and y.
  const Vec3 high = {reference.x + 0.1f * s, reference.y, s * rv2_h};
  const Vec3 d = {high.x - target.x, high.y - target.y, high.z - target.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Scales d to the wanted length. With s at 1, a distance of 1000 and d = (300, 0, 400), len is
  // 500 and k is 2, so the start lies at target + (600, 0, 800), here beyond the high point
  // itself. A zero len gives k = 0 instead of a division by zero.
  const float k = len > 0.0f ? s * attack_rv2_dist / len : 0.0f;
  const Vec3 start = {target.x + k * d.x, target.y + k * d.y, target.z + k * d.z};
  auto* rocket = new RV2(start, from, to, target);
  rocket->speed = SpeedOf(attack_rv2_speed);
  rocket->scale = attack_rv2_scale;
  Launch(rocket, attacker, weapon, true);
  // Played at the target, not at the rocket, and after the first update, so it sounds even when
  // that step already brought the impact.
  Sound().StartSound("weapons\\satelite_rocket.wav", target, 1.0f);
  return rocket;
}

Grenade* SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                      float hAngle, Actor* attacker, GameObject* weapon) {
  return ThrowGrenadeKind(Throw<Grenade>(start, from, to, target, "grenade", hAngle), attacker,
                          weapon);
}

Grenade* SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                       float hAngle, Actor* attacker, GameObject* weapon) {
  return ThrowGrenadeKind(Throw<StunBomb>(start, from, to, target, "bomb_stun", hAngle), attacker,
                          weapon);
}

Grenade* SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         float hAngle, Actor* attacker, GameObject* weapon) {
  // Uses the same model name as the stun bomb; the two differ by class, not by shape.
  return ThrowGrenadeKind(Throw<GasGrenade>(start, from, to, target, "bomb_stun", hAngle), attacker,
                          weapon);
}

Grenade* SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                      float hAngle, Actor* attacker, GameObject* weapon) {
  Grenade* bottle = Throw<Molotov>(start, from, to, target, "molotov", hAngle);
  // The light goes on between Throw and ThrowTumbling, because the latter launches the bottle and
  // runs its first update.
  bottle->AttachLight(kMolotovLightRange * ActorScale, 1.0f, 0.3f, 0.3f);
  return ThrowTumbling(bottle, attacker, weapon);
}

Grenade* SpawnStone(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                    const char* modelName, float hAngle, Actor* attacker, GameObject* weapon) {
  // The model name comes from the caller, so one class serves stones of different looks; speed and
  // scale stay those of the grenade.
  return ThrowTumbling(Throw<Stone>(start, from, to, target, modelName, hAngle), attacker, weapon);
}

Grenade* SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                     const char* modelName, float hAngle, Actor* attacker, GameObject* weapon) {
  Grenade* can = Throw<Puszka>(start, from, to, target, modelName, hAngle);
  // Replaces the grenade speed and scale that Throw has just set; it has to happen before
  // ThrowTumbling, whose first update would otherwise fly at the grenade's speed.
  can->speed = SpeedOf(attack_napalmth_speed);
  can->scale = attack_napalmth_scale;
  return ThrowTumbling(can, attacker, weapon);
}

Kula* SpawnKula(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, Actor* attacker,
                GameObject* weapon, int32_t mode) {
  // The ball keeps its thrower and weapon in fields of its own.
  return Launch(new Kula(start, from, to, target, attacker, weapon, mode), nullptr, nullptr, true);
}

Kula* SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                          Actor* attacker, GameObject* weapon, int32_t mode, int32_t holdCount,
                          float maximumSize, int32_t speed) {
  // The three values below replace what construction left, and are set before Launch so that the
  // first update already works with them. The speed is converted to float as given, without the
  // minimum that SpeedOf applies elsewhere.
  auto* ball = new Kula(start, from, to, target, attacker, weapon, mode);
  ball->holdCount = holdCount;
  ball->maxSize = maximumSize;
  ball->ballSpeed = float(speed);
  // As in SpawnKula, Launch gets null for both owner arguments, so ftr and wpn are null while the
  // constructor has received the real ones.
  return Launch(ball, nullptr, nullptr, true);
}

GameObject* GameWeapons::SpawnRocket(const Vec3& start, AreaTile from, AreaTile to,
                                     const Vec3& target, float hAngle, float vAngle,
                                     Actor* attacker, GameObject* weapon) {
  // The leading :: is needed here and in the methods below: without it the name would find the
  // member function itself, which would call itself without end.
  return ::SpawnRocket(start, from, to, target, hAngle, vAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to,
                                            const Vec3& target, float hAngle, float vAngle,
                                            Actor* attacker, GameObject* weapon) {
  return ::SpawnThrowingKnife(start, from, to, target, hAngle, vAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnFlare(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, float hAngle, float vAngle, Actor* attacker,
                                    GameObject* weapon) {
  return ::SpawnFlare(start, from, to, target, hAngle, vAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to,
                                               const Vec3& target, float hAngle, float vAngle,
                                               Actor* attacker, GameObject* weapon) {
  return ::SpawnCutterpillBullet(start, from, to, target, hAngle, vAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, float hAngle, Actor* attacker,
                                      GameObject* weapon) {
  return ::SpawnGrenade(start, from, to, target, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, float hAngle, Actor* attacker,
                                       GameObject* weapon) {
  return ::SpawnStunBomb(start, from, to, target, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                         const Vec3& target, float hAngle, Actor* attacker,
                                         GameObject* weapon) {
  return ::SpawnGasGrenade(start, from, to, target, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, float hAngle, Actor* attacker,
                                      GameObject* weapon) {
  return ::SpawnMolotov(start, from, to, target, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnStone(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, const char* model, float hAngle,
                                    Actor* attacker, GameObject* weapon) {
  // The caller's model name is handed on unchecked, here and for SpawnPuszka.
  return ::SpawnStone(start, from, to, target, model, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to,
                                     const Vec3& target, const char* model, float hAngle,
                                     Actor* attacker, GameObject* weapon) {
  return ::SpawnPuszka(start, from, to, target, model, hAngle, attacker, weapon);
}
GameObject* GameWeapons::SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to,
                                          const Vec3& target, Actor* attacker, GameObject* weapon) {
  return ::SpawnMissileMozg(start, from, to, target, attacker, weapon);
}
GameObject* GameWeapons::SpawnRV2(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                  Actor* attacker, GameObject* weapon) {
  // What this method calls start is the reference position of the free function: only its x and y
  // are used, and the rocket appears on the computed line near the target instead.
  return ::SpawnRV2(start, from, to, target, attacker, weapon);
}
void GameWeapons::SetRocketScale(GameObject* rocket, float scale) {
  // Null and objects that are not missiles are ignored. Every Missile kind is accepted, not only
  // rockets, and the value replaces the scale outright. Rocket reads it at each draw and
  // multiplies by ActorScale there; MissileMozg does not, so for that kind the value must already
  // include it.
  if (auto* flying = dynamic_cast<Missile*>(rocket)) flying->scale = scale;
}
GameObject* GameWeapons::SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                              const Vec3& target, Actor* attacker,
                                              GameObject* weapon) {
  return ::SpawnMissileTrucizna(start, from, to, target, attacker, weapon);
}
GameObject* GameWeapons::SpawnKula(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker, GameObject* weapon,
                                   int32_t request) {
  // request arrives as the ball's mode.
  return ::SpawnKula(start, from, to, target, attacker, weapon, request);
}
GameObject* GameWeapons::SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to,
                                             const Vec3& target, Actor* attacker,
                                             GameObject* weapon, int32_t kind, int32_t life,
                                             float ms, int32_t speed) {
  // The arguments match by position, not by name: kind becomes mode, life becomes holdCount and ms
  // becomes the ball's maximum size.
  return ::SpawnKulaWithParams(start, from, to, target, attacker, weapon, kind, life, ms, speed);
}
