// A double of the weapons (main/weapons/weapon_services.h): it installs itself, and every call it
// does not override goes on to the weapons below it (an older double, else the game's own: the
// real weapons' attack, and stand-ins that make and spawn nothing). The destructor takes it
// out again. Every spawn's answer passes through Spawned, so a test can hand an object for a
// spawn the weapons below did not make. Header and source here; the programs that use it link
// the game.
#pragma once

#include <functional>
#include <string>

#include "main/weapons/weapon_services.h"

// Gives a test a full set of weapon calls in which it changes just the ones it is about. A test
// derives from it and either overrides a public call or uses the two protected hooks: Projectile
// sees a spawn as a name, an argument text and a function that makes the call below, and Spawned
// has the last word on the object handed back. An override that wants to pass work on does so
// through Next. The double has to live for as long as the code under test should meet it, since
// its lifetime is the span of its installation.
class WeaponDouble : public WeaponServices {
 public:
  WeaponDouble();
  // Virtual, so deleting through a base pointer destroys the derived double too. When this body
  // runs the derived part is already gone, and virtual calls made from it reach this class's
  // versions, not the test's.
  ~WeaponDouble() override;
  // Installation belongs to one object. A copy would run the destructor a second time for an
  // installation it never made, so copying does not compile.
  WeaponDouble(const WeaponDouble&) = delete;
  WeaponDouble& operator=(const WeaponDouble&) = delete;

  GameObject* CreateWeapon(Scripter* script) override;
  int32_t WeaponAmmunitionId(GameObject& weapon) override;
  int32_t GetAmmoCount(Weapon& weapon) override;
  int32_t IsRechargeable(Weapon& weapon) override;
  // The tiles are four plain integers, column before row and source before target, so swapped
  // arguments compile without complaint. ResolveAttack is a separate virtual: overriding one of
  // the two leaves the other going to the weapons below.
  int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow) override;
  int32_t ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                        int32_t toCol, int32_t toRow, int32_t apply) override;
  void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) override;
  // The answer is a reference the caller can write through, so an override must return storage
  // that outlives the call, such as a member, and not a local.
  int32_t& WeaponTimeBombExploding(Weapon& weapon) override;
  void SpawnParticleBurst(const ParticleBurst& burst) override;
  // An array parameter is a plain pointer and the 3 is not checked by the compiler. An override
  // that records the colour should copy the three floats, because the caller's array may be gone
  // afterwards.
  void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                         int32_t ticks) override;
  void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                       int32_t delayTicks) override;
  // Passes both angles, horizontal then vertical, beside the points and tiles. The tiles give the
  // map squares and the Vec3 values the exact positions, so a test can check them separately.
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
  // From here to SpawnPuszka only the horizontal angle is passed, so an override has no vertical
  // angle to look at.
  GameObject* SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                            float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                              float hAngle, Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           float hAngle, Actor* attacker, GameObject* weapon) override;
  // The model name comes before the angle here and in SpawnPuszka. It is a bare pointer, so a
  // recording should copy the text.
  GameObject* SpawnStone(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         const char* model, float hAngle, Actor* attacker,
                         GameObject* weapon) override;
  GameObject* SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                          const char* model, float hAngle, Actor* attacker,
                          GameObject* weapon) override;
  // No angle is passed. An override that needs a direction has to work it out from start and
  // target.
  GameObject* SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                               Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnRV2(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                       Actor* attacker, GameObject* weapon) override;
  void SetRocketScale(GameObject* rocket, float scale) override;
  GameObject* SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker,
                                   GameObject* weapon) override;
  GameObject* SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  // There is no target point here, nor in SpawnGaz and SpawnLuk: the end of the shot is known only
  // as the tile `to`.
  GameObject* SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLaser(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                         Actor* attacker, GameObject* weapon, const char* linkPoint) override;
  GameObject* SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                         GameObject* weapon, int32_t extraTicks, int32_t flag, float first,
                         float second) override;
  GameObject* SpawnKula(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                        Actor* attacker, GameObject* weapon, int32_t request) override;
  // A virtual of its own, not an overload of SpawnKula, so a test that wants to catch both has to
  // override both or work in a hook they share.
  GameObject* SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                                  Actor* attacker, GameObject* weapon, int32_t kind, int32_t life,
                                  float ms, int32_t speed) override;
  GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from, AreaTile to) override;
  GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                           AreaTile to) override;
  // Returns nothing, so there is no object for Spawned to replace. A test that wants to notice
  // such a call overrides the call itself.
  void SpawnFala(int32_t col, int32_t row) override;
  void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                         const float colour[3]) override;
  void SpawnExplosion(const Vec3& point) override;
  void SpawnNapalm() override;
  void PlayFreezerSound(const Vec3& position) override;
  void OnImpact(GameObject& kula) override;
  void Update(Morf& morf) override;
  void Draw3D(Morf& morf) override;

 protected:
  // The weapons below this double.
  WeaponServices& Next() const;
  // What the spawn answers: `made`, the answer of the weapons below, unless overridden.
  virtual GameObject* Spawned(const char* spawn, GameObject* made);
  // A projectile's spawn ("SpawnRocket", its arguments as "start 1.00 2.00 3.00 from 1 2 to 3 4
  // target 4.00 5.00 6.00 h 0.50 0.00 by rider weapon gun"): by default the weapons below make
  // it (`below`) and Spawned answers.
  virtual GameObject* Projectile(const char* spawn, const std::string& arguments,
                                 const std::function<GameObject*()>& below);
};
