#include "tests/support/weapon_double.h"

#include "tests/support/double_chain.h"

namespace {
using Chain = DoubleChain<WeaponServices, Weapons, SetWeaponServices>;
}  // namespace

WeaponDouble::WeaponDouble() { Chain::Add(this); }
WeaponDouble::~WeaponDouble() { Chain::Remove(this); }
WeaponServices& WeaponDouble::Next() const { return Chain::Below(this); }
GameObject* WeaponDouble::Spawned(const char*, GameObject* made) { return made; }

GameObject* WeaponDouble::CreateWeapon(Scripter* script) { return Next().CreateWeapon(script); }
int32_t WeaponDouble::WeaponAmmunitionId(GameObject& weapon) {
  return Next().WeaponAmmunitionId(weapon);
}
int32_t WeaponDouble::FindAttackTile(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                     int32_t toCol, int32_t toRow, int32_t mode) {
  return Next().FindAttackTile(weapon, fromCol, fromRow, toCol, toRow, mode);
}
int32_t WeaponDouble::GetAmmoCount(Weapon& weapon) { return Next().GetAmmoCount(weapon); }
int32_t WeaponDouble::IsRechargeable(Weapon& weapon) { return Next().IsRechargeable(weapon); }
void WeaponDouble::ResetRecharge(Weapon& weapon) { Next().ResetRecharge(weapon); }
int32_t WeaponDouble::GetTargetsInArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                       int32_t toCol, int32_t toRow, GameObject** list,
                                       int32_t capacity) {
  return Next().GetTargetsInArea(weapon, fromCol, fromRow, toCol, toRow, list, capacity);
}
void WeaponDouble::RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                              int32_t toCol, int32_t toRow) {
  Next().RollAttack(weapon, attacker, fromCol, fromRow, toCol, toRow);
}
void WeaponDouble::ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                 int32_t fromRow, int32_t toCol, int32_t toRow, int32_t flag) {
  Next().ResolveAttack(weapon, attacker, fromCol, fromRow, toCol, toRow, flag);
}
int32_t WeaponDouble::GetAttackTiles(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                     int32_t capacity) {
  return Next().GetAttackTiles(weapon, col, row, out, capacity);
}
int32_t WeaponDouble::GetEffectArea(Weapon& weapon, int32_t fromCol, int32_t fromRow,
                                    const AttackTile& tile, GridCell* out, int32_t capacity) {
  return Next().GetEffectArea(weapon, fromCol, fromRow, tile, out, capacity);
}
int32_t WeaponDouble::GetAttackTilesWide(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                         int32_t capacity) {
  return Next().GetAttackTilesWide(weapon, col, row, out, capacity);
}
void WeaponDouble::MarkThreatTiles(Weapon& weapon, int32_t layer, int32_t col, int32_t row) {
  Next().MarkThreatTiles(weapon, layer, col, row);
}
int32_t WeaponDouble::WeaponMaxDamage(Weapon& weapon) { return Next().WeaponMaxDamage(weapon); }
void WeaponDouble::PlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  Next().PlaceBomb(weapon, col, row);
}
int32_t& WeaponDouble::WeaponTimeBombExploding(Weapon& weapon) {
  return Next().WeaponTimeBombExploding(weapon);
}
void WeaponDouble::SetWeaponDelayedAttack(GameObject& weapon, Fighter* attacker, int32_t miss,
                                          int32_t col, int32_t row, int32_t delayTicks) {
  Next().SetWeaponDelayedAttack(weapon, attacker, miss, col, row, delayTicks);
}
void WeaponDouble::ExplodeAtTile(GameObject& weapon, int32_t col, int32_t row) {
  Next().ExplodeAtTile(weapon, col, row);
}
void WeaponDouble::SpawnParticleBurst(const ParticleBurst& burst) {
  Next().SpawnParticleBurst(burst);
}
void WeaponDouble::SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                     int32_t ticks) {
  Next().SpawnDelayedLight(colour, at, radius, ticks);
}
void WeaponDouble::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                   float textScale, int32_t delayTicks) {
  Next().SpawnTextEffect(over, text, colour, textScale, delayTicks);
}
GameObject* WeaponDouble::SpawnRocket(float heading, float secondAngle, const Vec3& start,
                                      GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnRocket", Next().SpawnRocket(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnThrowingKnife(float heading, float secondAngle, const Vec3& start,
                                             GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnThrowingKnife",
                 Next().SpawnThrowingKnife(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnGrenade(float heading, float secondAngle, const Vec3& start,
                                       GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnGrenade",
                 Next().SpawnGrenade(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnStunBomb(float heading, float secondAngle, const Vec3& start,
                                        GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnStunBomb",
                 Next().SpawnStunBomb(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnGasGrenade(float heading, float secondAngle, const Vec3& start,
                                          GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnGasGrenade",
                 Next().SpawnGasGrenade(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnMolotov(float heading, float secondAngle, const Vec3& start,
                                       GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnMolotov",
                 Next().SpawnMolotov(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnCutterpillBullet(float heading, float secondAngle, const Vec3& start,
                                                GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnCutterpillBullet",
                 Next().SpawnCutterpillBullet(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnFlare(float heading, float secondAngle, const Vec3& start,
                                     GridCell from, GridCell to, const Vec3& target) {
  return Spawned("SpawnFlare", Next().SpawnFlare(heading, secondAngle, start, from, to, target));
}
GameObject* WeaponDouble::SpawnStone(float heading, float secondAngle, const Vec3& start,
                                     GridCell from, GridCell to, const Vec3& target,
                                     const char* model) {
  return Spawned("SpawnStone",
                 Next().SpawnStone(heading, secondAngle, start, from, to, target, model));
}
GameObject* WeaponDouble::SpawnPuszka(float heading, float secondAngle, const Vec3& start,
                                      GridCell from, GridCell to, const Vec3& target,
                                      const char* model) {
  return Spawned("SpawnPuszka",
                 Next().SpawnPuszka(heading, secondAngle, start, from, to, target, model));
}
GameObject* WeaponDouble::SpawnMissileMozg(const Vec3& start, GridCell from, GridCell to,
                                           const Vec3& target) {
  return Spawned("SpawnMissileMozg", Next().SpawnMissileMozg(start, from, to, target));
}
GameObject* WeaponDouble::SpawnRV2(const Vec3& start, GridCell from, GridCell to,
                                   const Vec3& target) {
  return Spawned("SpawnRV2", Next().SpawnRV2(start, from, to, target));
}
void WeaponDouble::SetMissileOwner(GameObject& missile, Actor* attacker, GameObject* weapon) {
  Next().SetMissileOwner(missile, attacker, weapon);
}
void WeaponDouble::SetRocketScale(GameObject* rocket, float scale) {
  Next().SetRocketScale(rocket, scale);
}
GameObject* WeaponDouble::SpawnMissileTrucizna(const Vec3& start, GridCell from, GridCell to,
                                               const Vec3& target, Actor* attacker,
                                               GameObject* weapon) {
  return Spawned("SpawnMissileTrucizna",
                 Next().SpawnMissileTrucizna(start, from, to, target, attacker, weapon));
}
GameObject* WeaponDouble::SpawnFlamePG(const Vec3& start, GridCell from, GridCell to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Spawned("SpawnFlamePG", Next().SpawnFlamePG(start, from, to, target, attacker, weapon));
}
GameObject* WeaponDouble::SpawnBlaster(const Vec3& start, GridCell from, GridCell to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Spawned("SpawnBlaster", Next().SpawnBlaster(start, from, to, target, attacker, weapon));
}
GameObject* WeaponDouble::SpawnIon(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnIon", Next().SpawnIon(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnGaz(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnGaz", Next().SpawnGaz(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnLuk(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnLuk", Next().SpawnLuk(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnLaser(const Vec3& start, GridCell from, GridCell to,
                                     const Vec3& target, Actor* attacker, GameObject* weapon,
                                     const char* linkPoint) {
  return Spawned("SpawnLaser",
                 Next().SpawnLaser(start, from, to, target, attacker, weapon, linkPoint));
}
GameObject* WeaponDouble::SpawnFlame(const Vec3& start, GridCell from, GridCell to, Actor* attacker,
                                     GameObject* weapon, int32_t extraTicks, int32_t flag,
                                     float first, float second) {
  return Spawned("SpawnFlame", Next().SpawnFlame(start, from, to, attacker, weapon, extraTicks,
                                                 flag, first, second));
}
GameObject* WeaponDouble::SpawnKula(const Vec3& start, GridCell from, GridCell to,
                                    const Vec3& target, Actor* attacker, GameObject* weapon,
                                    int32_t request) {
  return Spawned("SpawnKula", Next().SpawnKula(start, from, to, target, attacker, weapon, request));
}
GameObject* WeaponDouble::SpawnKulaWithParams(const Vec3& start, GridCell from, GridCell to,
                                              const Vec3& target, Actor* attacker,
                                              GameObject* weapon, int32_t kind, int32_t life,
                                              float ms, int32_t speed) {
  return Spawned(
      "SpawnKulaWithParams",
      Next().SpawnKulaWithParams(start, from, to, target, attacker, weapon, kind, life, ms, speed));
}
GameObject* WeaponDouble::SpawnEBeam(Actor* attacker, GameObject* weapon, GridCell from,
                                     GridCell to) {
  return Spawned("SpawnEBeam", Next().SpawnEBeam(attacker, weapon, from, to));
}
GameObject* WeaponDouble::SpawnLStrike(Actor* attacker, GameObject* weapon, GridCell from,
                                       GridCell to) {
  return Spawned("SpawnLStrike", Next().SpawnLStrike(attacker, weapon, from, to));
}
void WeaponDouble::SpawnFala(int32_t col, int32_t row) { Next().SpawnFala(col, row); }
void WeaponDouble::SpawnBitmapEffect(const Vec3& at, const char* texture, float scale,
                                     float animationSpeed, const float colour[3]) {
  Next().SpawnBitmapEffect(at, texture, scale, animationSpeed, colour);
}
void WeaponDouble::SpawnExplosion(const Vec3& point) { Next().SpawnExplosion(point); }
void WeaponDouble::PlayFreezerSound(const Vec3& position) { Next().PlayFreezerSound(position); }
void WeaponDouble::OnImpact(GameObject& kula) { Next().OnImpact(kula); }
void WeaponDouble::Update(Morf& morf) { Next().Update(morf); }
void WeaponDouble::Draw3D(Morf& morf) { Next().Draw3D(morf); }
