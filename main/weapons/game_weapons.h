// The game's own weapons, the default of Weapons() (weapon_services.h). Each method is defined
// either by the weapons code or, until that is built, by the stand-in file named above its group
// (every stand-in listed in tools/standins.txt). Only weapon_services.cpp and the files that
// define these methods include this header.
#pragma once

#include "main/weapons/weapon_services.h"

// Implements the WeaponServices interface for the real game without holding any state of its own:
// it has no fields, and what a call needs arrives as arguments. The factory and attack methods
// pass straight through to the weapon code, while the Spawn methods turn a start point, cells and
// the attacker's details into objects or effects. Each method here is an override, so a changed
// signature must be changed in WeaponServices as well or the build fails. Parameters taken by
// reference must name a live object, whereas the pointers can carry null.
class GameWeapons final : public WeaponServices {
 public:
  // game_weapons.cpp: the factory and the attack, handed on to the weapon code.
  GameObject* CreateWeapon(Scripter* script) override;
  // Takes a plain GameObject, so IsWeapon is asked before the cast to Weapon. An object that is no
  // weapon answers -1. For a weapon the number is read through its ammoUsed pointer, which must
  // already point at a value.
  int32_t WeaponAmmunitionId(GameObject& weapon) override;
  // Asks the weapon itself. The parameter is already a Weapon, so no IsWeapon test is made.
  int32_t GetAmmoCount(Weapon& weapon) override;
  // Hands back the weapon's own int32_t answer unchanged, not reduced to 0 or 1.
  int32_t IsRechargeable(Weapon& weapon) override;
  // The cells go column first, then row, and the attacker's cell before the target's. All four are
  // int32_t, so swapped arguments would still compile.
  int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow) override;
  // Takes the cells in RollAttack's order; apply follows them and reaches the weapon unchanged.
  int32_t ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                        int32_t toCol, int32_t toRow, int32_t apply) override;
  // The time bomb's own operations (a weapon of another class places nothing).
  void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) override;
  // Returns a reference into the weapon, so the caller can set the value as well as read it, and
  // must not keep it beyond the weapon's life. Unlike PlaceBomb it does not test the class: on
  // another weapon the same call reaches that weapon's rechargeCounter.
  int32_t& WeaponTimeBombExploding(Weapon& weapon) override;
  // text_effect.cpp and delayer.cpp: the floating text and the delayed light.
  void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                       int32_t delayTicks) override;
  // The colour parameter is really a pointer, so the compiler does not check its length; the
  // caller must supply three floats.
  void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                         int32_t ticks) override;

  // The effects: explosions.cpp, particle_effects.cpp (the hit rules' particles),
  // bitmap_effect.cpp and morf_effect.cpp (the transformation's step and drawing).
  void SpawnExplosion(const Vec3& point) override;
  void SpawnParticleBurst(const ParticleBurst& burst) override;
  void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                         const float colour[3]) override;
  // The effect being stepped is the argument, not this object, which is why Update and Draw3D take
  // a Morf here.
  void Update(Morf& morf) override;
  void Draw3D(Morf& morf) override;

  // missile_spawns.cpp: the projectiles; missile_kula.cpp: the landed ball's impact.
  GameObject* SpawnRocket(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                          float hAngle, float vAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                 float hAngle, float vAngle, Actor* attacker,
                                 GameObject* weapon) override;
  GameObject* SpawnFlare(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         float hAngle, float vAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, float hAngle, float vAngle, Actor* attacker,
                                    GameObject* weapon) override;
  // Takes hAngle but no vAngle, unlike the rocket, knife and flare above. The stun bomb, gas
  // grenade and Molotov below share this form.
  GameObject* SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                            float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                              float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           float hAngle, Actor* attacker, GameObject* weapon) override;
  // The caller names the model, so one method can serve stones of different looks; SpawnPuszka
  // does the same.
  GameObject* SpawnStone(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         const char* model, float hAngle, Actor* attacker,
                         GameObject* weapon) override;
  GameObject* SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                          const char* model, float hAngle, Actor* attacker,
                          GameObject* weapon) override;
  // Neither angle is passed, so start, target and the two cells are all that describe the path.
  GameObject* SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                               Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnRV2(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                       Actor* attacker, GameObject* weapon) override;
  // Takes the same plain pointer type that SpawnRocket returns, so the compiler cannot tell a
  // rocket from another object here.
  void SetRocketScale(GameObject* rocket, float scale) override;
  GameObject* SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker,
                                   GameObject* weapon) override;
  GameObject* SpawnKula(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                        Actor* attacker, GameObject* weapon, int32_t request) override;
  // Replaces SpawnKula's single request with four separate values. The float ms stands between
  // integers, and numbers convert silently, so keep the order kind, life, ms, speed.
  GameObject* SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                  Actor* attacker, GameObject* weapon, int32_t kind, int32_t life,
                                  float ms, int32_t speed) override;
  void OnImpact(GameObject& kula) override;

  // beam_spawns.cpp and tile_fire.cpp: the beams, flames and ground effects.
  GameObject* SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  // The parameters line up with those of Gaz's constructor: start is its centre, and the cells it
  // covers lie around the second tile, not the first.
  GameObject* SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLaser(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         Actor* attacker, GameObject* weapon, const char* linkPoint) override;
  // Gets no target point, only the cells. The two integers come before the two floats, and a
  // mix-up would convert without an error.
  GameObject* SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                         GameObject* weapon, int32_t extraTicks, int32_t mode, float angle,
                         float emitDistance) override;
  // The attacker and weapon come first here and there is no start point, the reverse of the usual
  // order above; SpawnLStrike follows the same form.
  GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from, AreaTile to) override;
  GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                           AreaTile to) override;
  // Takes a cell, column first, while the Fala object is built from a world point, so the cell has
  // to be converted on the way.
  void SpawnFala(int32_t col, int32_t row) override;
  void SpawnNapalm() override;
  void PlayFreezerSound(const Vec3& position) override;
};
