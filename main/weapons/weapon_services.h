// What the rest of the game calls of the weapons, projectiles and effects that is not a weapon's
// own operation: one interface, reached through Weapons(). The game's own implementation is
// GameWeapons (game_weapons.h). The weapon itself (weapon.h) is built: its geometry is called
// directly, and the calls of the attack below hand on to its members (Weapon::RollAttack ...),
// so that a test can watch or answer them, and so do the time bomb's placing and its exploding
// flag. What is not built yet (projectiles, beams, effects) is a stand-in (the *_standin.cpp
// files beside this header, each method listed in tools/standins.txt with what it waits for):
// nothing is spawned, and most
// calls are noted with their arguments (core/standin_calls.h). Tests install their doubles with
// SetWeaponServices (tests/support/weapon_double.h).
//
// When the code of a stand-in lands, it defines the GameWeapons method (a real file of this
// folder), deletes the stand-in and its row, and, once a stand-in file is empty, the file. A
// method defined twice does not link, and tools/check_standins.py fails when a listed stand-in's
// real code exists anywhere else.
//
// A name of the form Class::Method becomes Method taking the object first (Weapon::RollAttack is
// RollAttack (weapon, ...)). Until the effect classes carry their behaviour, callers hold
// missiles and effects as game objects.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/attack_tile.h"

class Actor;
class Fighter;
class GameObject;
class Morf;
class Scripter;
class Weapon;

// A particle burst at `at` flying away from `source` (ParticleHit), added to the world.
struct ParticleBurst {
  Vec3 at, source;
  int32_t count;
  const char* texture;
  float size, spread;
  float vspeed, vspeedDelta, speed, speedDelta;
  int32_t fadeSpeed;      // 0 keeps the burst's own
  int32_t sizeFadeStart;  // 1: the particles shrink from the start (flares)
};

class WeaponServices {
 public:
  virtual ~WeaponServices() = default;

  // The weapon object of the class that the script variable "classType" names (running the
  // script's "class_init" and "init"); the caller adds it to the world (CreateWeapon).
  virtual GameObject* CreateWeapon(Scripter* script) = 0;
  // The nameID of the items that load the weapon (its "ammoUsed"); -1 for an object that is no
  // weapon.
  virtual int32_t WeaponAmmunitionId(GameObject& weapon) = 0;
  // The attack as the combat flow asks it: ammunition, the recharge, the roll and its
  // resolution (the Weapon members of the same names).
  virtual int32_t GetAmmoCount(Weapon& weapon) = 0;
  virtual int32_t IsRechargeable(Weapon& weapon) = 0;
  virtual int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                             int32_t toCol, int32_t toRow) = 0;
  // `apply` 0 only shows the hits.
  virtual int32_t ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                                int32_t toCol, int32_t toRow, int32_t apply) = 0;
  // WeaponTimeBomb::PlaceBomb: a time bomb of this weapon on the cell.
  virtual void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) = 0;
  // A WeaponTimeBomb's exploding flag: set while its bombs go off.
  virtual int32_t& WeaponTimeBombExploding(Weapon& weapon) = 0;

  // What the fighters' hit rules call.
  virtual void SpawnParticleBurst(const ParticleBurst& burst) = 0;
  // A light of colour (0..1) at the point with the radius, living on a Delayer of `ticks`.
  virtual void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                 int32_t ticks) = 0;
  // A TextEffect over the object, colour red, green and blue in 0..1. delayTicks 0 adds the text
  // at once, otherwise a Delayer of that many ticks adds it.
  virtual void SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                               float textScale, int32_t delayTicks) = 0;

  // Spawns: each makes its object and adds it to the world; the answer is that object, or null
  // when nothing was made.
  // Projectiles: start point, the attacker's and the target's cells, the target point, the
  // angles where the kind takes them, then the attacker and the weapon that the projectile
  // resolves with when it arrives (null for none). It gives back the attacker's count of
  // effects in flight when it ends.
  virtual GameObject* SpawnRocket(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                  float hAngle, float vAngle, Actor* attacker,
                                  GameObject* weapon) = 0;
  virtual GameObject* SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to,
                                         const Vec3& target, float hAngle, float vAngle,
                                         Actor* attacker, GameObject* weapon) = 0;
  virtual GameObject* SpawnFlare(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                 float hAngle, float vAngle, Actor* attacker,
                                 GameObject* weapon) = 0;
  virtual GameObject* SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to,
                                            const Vec3& target, float hAngle, float vAngle,
                                            Actor* attacker, GameObject* weapon) = 0;
  // Thrown: the heading only.
  virtual GameObject* SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, float hAngle, Actor* attacker,
                                   GameObject* weapon) = 0;
  virtual GameObject* SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, float hAngle, Actor* attacker,
                                    GameObject* weapon) = 0;
  virtual GameObject* SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, float hAngle, Actor* attacker,
                                      GameObject* weapon) = 0;
  virtual GameObject* SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, float hAngle, Actor* attacker,
                                   GameObject* weapon) = 0;
  // Thrown objects of a model ("stone", "vodka", "butlagas", "napalmcan").
  virtual GameObject* SpawnStone(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                 const char* model, float hAngle, Actor* attacker,
                                 GameObject* weapon) = 0;
  virtual GameObject* SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                  const char* model, float hAngle, Actor* attacker,
                                  GameObject* weapon) = 0;
  virtual GameObject* SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon) = 0;
  // `start` is the attacker's position: the satellite rocket comes from high above it.
  virtual GameObject* SpawnRV2(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                               Actor* attacker, GameObject* weapon) = 0;
  // The rocket's drawn scale, set after its spawn.
  virtual void SetRocketScale(GameObject* rocket, float scale) = 0;
  // Effects that know their attacker and weapon from the start.
  virtual GameObject* SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                           const Vec3& target, Actor* attacker,
                                           GameObject* weapon) = 0;
  virtual GameObject* SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker, GameObject* weapon) = 0;
  virtual GameObject* SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker, GameObject* weapon) = 0;
  virtual GameObject* SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                               GameObject* weapon) = 0;
  virtual GameObject* SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                               GameObject* weapon) = 0;
  // The electric arc, updated once at once.
  virtual GameObject* SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                               GameObject* weapon) = 0;
  // A ray from the start to the target from the model's link point; weapon may be null.
  virtual GameObject* SpawnLaser(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                 Actor* attacker, GameObject* weapon, const char* linkPoint) = 0;
  // The jet's extra ticks (longer and with more particles), its mode (0 from the hands, 1 from
  // the bones "t1" to "t2"), the turn of its direction and the distance its particles appear
  // at (the flame thrower gives mode 0, -0.8 and 250.0, the stinger mode 1, 0.0 and its reach).
  virtual GameObject* SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                 GameObject* weapon, int32_t extraTicks, int32_t mode, float angle,
                                 float emitDistance) = 0;
  // The glowing ball of an actor (a Kula): updated once and added to the world. `request` is
  // the actor's wid_kula (1 or 2).
  virtual GameObject* SpawnKula(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                Actor* attacker, GameObject* weapon, int32_t request) = 0;
  // The glowing ball with the stinger's parameters (kind, life, ms, speed).
  virtual GameObject* SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to,
                                          const Vec3& target, Actor* attacker, GameObject* weapon,
                                          int32_t kind, int32_t life, float ms, int32_t speed) = 0;
  virtual GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from,
                                 AreaTile to) = 0;
  virtual GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                                   AreaTile to) = 0;
  // The floor wave of a bite on the cell.
  virtual void SpawnFala(int32_t col, int32_t row) = 0;
  // A BitmapEffect of the animated texture at the point (scale, animation speed, colour
  // factors), added to the world.
  virtual void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale,
                                 float animationSpeed, const float colour[3]) = 0;
  // The explosion light and the "explosion1" effect at a world point.
  virtual void SpawnExplosion(const Vec3& point) = 0;
  // The one tile-fire object (Napalm): made, added to the world and updated once.
  virtual void SpawnNapalm() = 0;
  // Plays "weapons\zamrazacz.wav" at the position.
  virtual void PlayFreezerSound(const Vec3& position) = 0;

  // Operations of the effects' own objects.
  // The landed ball's impact (Kula::OnImpact): once its turns have passed it bursts and ends.
  virtual void OnImpact(GameObject& kula) = 0;
  // The dissolve copy of an actor's model change: its per-tick step and its drawing.
  virtual void Update(Morf& morf) = 0;
  virtual void Draw3D(Morf& morf) = 0;
};

// The weapons in use: those installed, else the game's own.
WeaponServices& Weapons();
// Installs other weapons (a test's double); null, and the state reset, put the game's own back.
void SetWeaponServices(WeaponServices* services);
