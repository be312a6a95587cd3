// A double of the weapons (main/weapons/weapon_services.h): it installs itself, and every call it
// does not override goes on to the weapons below it (an older double, else the game's own, whose
// stand-ins answer nothing in range, no ammunition, nothing hit or made). The destructor takes it
// out again. Every spawn's answer passes through Spawned, so a test can hand an object for a
// spawn the weapons below did not make. Header and source here; the programs that use it link
// the game.
#pragma once

#include "main/weapons/weapon_services.h"

class WeaponDouble : public WeaponServices {
 public:
  WeaponDouble();
  ~WeaponDouble() override;
  WeaponDouble(const WeaponDouble&) = delete;
  WeaponDouble& operator=(const WeaponDouble&) = delete;

  GameObject* CreateWeapon(Scripter* script) override;
  int32_t WeaponAmmunitionId(GameObject& weapon) override;
  int32_t FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                         int32_t toRow, int32_t mode) override;
  int32_t GetAmmoCount(Weapon& weapon) override;
  int32_t IsRechargeable(Weapon& weapon) override;
  void ResetRecharge(Weapon& weapon) override;
  int32_t GetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, int32_t toCol,
                           int32_t toRow, GameObject** list, int32_t capacity) override;
  void RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                  int32_t toCol, int32_t toRow) override;
  void ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow, int32_t flag) override;
  int32_t GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                         int32_t capacity) override;
  int32_t GetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow, const AttackTile& tile,
                        GridCell* out, int32_t capacity) override;
  int32_t GetAttackTilesWide(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                             int32_t capacity) override;
  void MarkThreatTiles(Weapon& weapon, int32_t layer, int32_t col, int32_t row) override;
  int32_t WeaponMaxDamage(Weapon& weapon) override;
  void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) override;
  int32_t& WeaponTimeBombExploding(Weapon& weapon) override;
  void SetWeaponDelayedAttack(GameObject& weapon, Fighter* attacker, int32_t miss, int32_t col,
                              int32_t row, int32_t delayTicks) override;
  void ExplodeAtTile(GameObject& weapon, int32_t col, int32_t row) override;
  void SpawnParticleBurst(const ParticleBurst& burst) override;
  void SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                         int32_t ticks) override;
  void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                       int32_t delayTicks) override;
  GameObject* SpawnRocket(float heading, float secondAngle, const Vec3& start, GridCell from,
                          GridCell to, const Vec3& target) override;
  GameObject* SpawnThrowingKnife(float heading, float secondAngle, const Vec3& start, GridCell from,
                                 GridCell to, const Vec3& target) override;
  GameObject* SpawnGrenade(float heading, float secondAngle, const Vec3& start, GridCell from,
                           GridCell to, const Vec3& target) override;
  GameObject* SpawnStunBomb(float heading, float secondAngle, const Vec3& start, GridCell from,
                            GridCell to, const Vec3& target) override;
  GameObject* SpawnGasGrenade(float heading, float secondAngle, const Vec3& start, GridCell from,
                              GridCell to, const Vec3& target) override;
  GameObject* SpawnMolotov(float heading, float secondAngle, const Vec3& start, GridCell from,
                           GridCell to, const Vec3& target) override;
  GameObject* SpawnCutterpillBullet(float heading, float secondAngle, const Vec3& start,
                                    GridCell from, GridCell to, const Vec3& target) override;
  GameObject* SpawnFlare(float heading, float secondAngle, const Vec3& start, GridCell from,
                         GridCell to, const Vec3& target) override;
  GameObject* SpawnStone(float heading, float secondAngle, const Vec3& start, GridCell from,
                         GridCell to, const Vec3& target, const char* model) override;
  GameObject* SpawnPuszka(float heading, float secondAngle, const Vec3& start, GridCell from,
                          GridCell to, const Vec3& target, const char* model) override;
  GameObject* SpawnMissileMozg(const Vec3& start, GridCell from, GridCell to,
                               const Vec3& target) override;
  GameObject* SpawnRV2(const Vec3& start, GridCell from, GridCell to, const Vec3& target) override;
  void SetMissileOwner(GameObject& missile, Actor* attacker, GameObject* weapon) override;
  void SetRocketScale(GameObject* rocket, float scale) override;
  GameObject* SpawnMissileTrucizna(const Vec3& start, GridCell from, GridCell to,
                                   const Vec3& target, Actor* attacker,
                                   GameObject* weapon) override;
  GameObject* SpawnFlamePG(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnBlaster(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                           Actor* attacker, GameObject* weapon) override;
  GameObject* SpawnIon(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnGaz(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLuk(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                       GameObject* weapon) override;
  GameObject* SpawnLaser(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                         Actor* attacker, GameObject* weapon, const char* linkPoint) override;
  GameObject* SpawnFlame(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                         GameObject* weapon, int32_t extraTicks, int32_t flag, float first,
                         float second) override;
  GameObject* SpawnKula(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                        Actor* attacker, GameObject* weapon, int32_t request) override;
  GameObject* SpawnKulaWithParams(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                                  Actor* attacker, GameObject* weapon, int32_t kind, int32_t life,
                                  float ms, int32_t speed) override;
  GameObject* SpawnEBeam(Actor* attacker, GameObject* weapon, GridCell from, GridCell to) override;
  GameObject* SpawnLStrike(Actor* attacker, GameObject* weapon, GridCell from,
                           GridCell to) override;
  void SpawnFala(int32_t col, int32_t row) override;
  void SpawnBitmapEffect(const Vec3& at, const char* texture, float scale, float animationSpeed,
                         const float colour[3]) override;
  void SpawnExplosion(const Vec3& point) override;
  void PlayFreezerSound(const Vec3& position) override;
  void OnImpact(GameObject& kula) override;
  void Update(Morf& morf) override;
  void Draw3D(Morf& morf) override;

 protected:
  // The weapons below this double.
  WeaponServices& Next() const;
  // What the spawn answers: `made`, the answer of the weapons below, unless overridden.
  virtual GameObject* Spawned(const char* spawn, GameObject* made);
};
