/*
 * Passes the weapon services on to the next implementation in a chain, so a test double overrides
 * only the calls it wants to change. An object joins the chain when constructed and leaves it when
 * destroyed, and Next finds the layer below it. Spawns that return an object first let the layer
 * below make it and then offer it to Spawned, whose answer goes to the caller. Some of them go
 * through Projectile, which also receives a text describing the shot.
 */
#include "tests/support/weapon_double.h"

#include <cstdio>

#include "main/gameobj/actor/actor.h"
#include "tests/support/double_chain.h"

namespace {
using Chain = DoubleChain<WeaponServices, Weapons, SetWeaponServices>;

// Two decimals keep the texts short and steady: 1.234 becomes 1.23. snprintf stops at 31
// characters, so a huge value is cut instead of overrunning the buffer.
std::string Number(float value) {
  char text[32];
  snprintf(text, sizeof text, "%.2f", double(value));
  return text;
}
std::string PointText(const Vec3& p) { return Number(p.x) + " " + Number(p.y) + " " + Number(p.z); }
// Lets a shot without an attacker or weapon be described as well. Passing an Actor here converts
// it to its base class, which needs the full class from actor.h.
std::string NameOf(GameObject* object) { return object != nullptr ? object->GetName() : "(none)"; }

// "start ... from c r to c r target ..." and the owner.
std::string Aimed(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                  Actor* attacker, GameObject* weapon) {
  // Tiles are whole numbers and points have two decimals, so a shot from tile 2,3 to 5,3 that
  // starts at 1, 2.5, 0 begins "start 1.00 2.50 0.00 from 2 3 to 5 3".
  return "start " + PointText(start) + " from " + std::to_string(from.col) + " " +
         std::to_string(from.row) + " to " + std::to_string(to.col) + " " + std::to_string(to.row) +
         " target " + PointText(target) + " by " + NameOf(attacker) + " weapon " + NameOf(weapon);
}
std::string Flight(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target, float hAngle,
                   float vAngle, Actor* attacker, GameObject* weapon) {
  // Both angles follow a single label: 1.5 and 0.25 add " h 1.50 0.25". Swapping them would still
  // read as a valid text.
  return Aimed(start, from, to, target, attacker, weapon) + " h " + Number(hAngle) + " " +
         Number(vAngle);
}
std::string Thrown(const Vec3& start, AreaTile from, AreaTile to, const Vec3& target,
                   const char* model, float hAngle, Actor* attacker, GameObject* weapon) {
  std::string text = Aimed(start, from, to, target, attacker, weapon) + " h " + Number(hAngle);
  // The null test must come first, since model[0] reads through the pointer. An empty model adds
  // nothing, which is how spawns without a model share this helper.
  if (model != nullptr && model[0] != '\0') text += " model " + std::string(model);
  return text;
}
}  // namespace

// The chain receives the object before the constructor of a derived class has run its body, so an
// override must not be called until construction is complete.
WeaponDouble::WeaponDouble() { Chain::Add(this); }
// The derived part is already gone at this point; a call that arrived now would reach the versions
// in this class and not the overrides.
WeaponDouble::~WeaponDouble() { Chain::Remove(this); }
// The layer below is looked up for each call and not stored, so no pointer kept here can go stale
// while doubles come and go.
WeaponServices& WeaponDouble::Next() const { return Chain::Below(this); }
// The default keeps what the layer below made. An override can answer another object or null, and
// selects it by the spawn's name.
GameObject* WeaponDouble::Spawned(const char*, GameObject* made) { return made; }

// This forward and the ones after it, up to the text effect, hand their arguments on unchanged and
// record nothing, so a double that overrides none of them makes no difference to the caller.
GameObject* WeaponDouble::CreateWeapon(Scripter* script) { return Next().CreateWeapon(script); }
int32_t WeaponDouble::WeaponAmmunitionId(GameObject& weapon) {
  return Next().WeaponAmmunitionId(weapon);
}
// TestWeaponSeam calls this version for a weapon it has no rules for; that is how an unarmed
// weapon still gets its answer from the chain.
int32_t WeaponDouble::GetAmmoCount(Weapon& weapon) { return Next().GetAmmoCount(weapon); }
int32_t WeaponDouble::IsRechargeable(Weapon& weapon) { return Next().IsRechargeable(weapon); }
int32_t WeaponDouble::RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                 int32_t fromRow, int32_t toCol, int32_t toRow) {
  return Next().RollAttack(weapon, attacker, fromCol, fromRow, toCol, toRow);
}
// Rolling and resolving are forwarded separately: a double that overrides only one of them leaves
// the other to the layer below.
int32_t WeaponDouble::ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol,
                                    int32_t fromRow, int32_t toCol, int32_t toRow, int32_t apply) {
  return Next().ResolveAttack(weapon, attacker, fromCol, fromRow, toCol, toRow, apply);
}
void WeaponDouble::PlaceBomb(Weapon& weapon, int32_t col, int32_t row) {
  Next().PlaceBomb(weapon, col, row);
}
// Hands back the reference itself, so a caller's write reaches the variable of the layer below.
// Returning a copy would lose it.
int32_t& WeaponDouble::WeaponTimeBombExploding(Weapon& weapon) {
  return Next().WeaponTimeBombExploding(weapon);
}
void WeaponDouble::SpawnParticleBurst(const ParticleBurst& burst) {
  Next().SpawnParticleBurst(burst);
}
// The array parameter is really a pointer, so the compiler does not check that the caller supplies
// three values.
void WeaponDouble::SpawnDelayedLight(const float colour[3], const Vec3& at, float radius,
                                     int32_t ticks) {
  Next().SpawnDelayedLight(colour, at, radius, ticks);
}
void WeaponDouble::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                   float textScale, int32_t delayTicks) {
  Next().SpawnTextEffect(over, text, colour, textScale, delayTicks);
}
GameObject* WeaponDouble::Projectile(const char* spawn, const std::string&,
                                     const std::function<GameObject*()>& below) {
  // The call below runs as an argument, before Spawned is entered. The object is therefore made,
  // with all its effects, even when an override then answers a different one. The description has
  // no name here because this version does not use it.
  return Spawned(spawn, below());
}
GameObject* WeaponDouble::SpawnRocket(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, float hAngle, float vAngle,
                                      Actor* attacker, GameObject* weapon) {
  // The lambda captures the parameters by reference, which holds only because Projectile runs it
  // before returning. Keeping it for later would leave it with dangling references.
  return Projectile(
      "SpawnRocket", Flight(start, from, to, target, hAngle, vAngle, attacker, weapon), [&] {
        return Next().SpawnRocket(start, from, to, target, hAngle, vAngle, attacker, weapon);
      });
}
GameObject* WeaponDouble::SpawnThrowingKnife(const Vec3& start, AreaTile from, AreaTile to,
                                             const Vec3& target, float hAngle, float vAngle,
                                             Actor* attacker, GameObject* weapon) {
  // The text must repeat the method's name exactly: TestWeaponSeam uses it as the key to its map
  // of replacements, and a misspelt one would silently find none.
  return Projectile(
      "SpawnThrowingKnife", Flight(start, from, to, target, hAngle, vAngle, attacker, weapon), [&] {
        return Next().SpawnThrowingKnife(start, from, to, target, hAngle, vAngle, attacker, weapon);
      });
}
GameObject* WeaponDouble::SpawnFlare(const Vec3& start, AreaTile from, AreaTile to,
                                     const Vec3& target, float hAngle, float vAngle,
                                     Actor* attacker, GameObject* weapon) {
  // The description is complete before the lambda runs, so it carries the names as they were
  // before the layer below acted.
  return Projectile(
      "SpawnFlare", Flight(start, from, to, target, hAngle, vAngle, attacker, weapon),
      [&] { return Next().SpawnFlare(start, from, to, target, hAngle, vAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnCutterpillBullet(const Vec3& start, AreaTile from, AreaTile to,
                                                const Vec3& target, float hAngle, float vAngle,
                                                Actor* attacker, GameObject* weapon) {
  return Projectile("SpawnCutterpillBullet",
                    Flight(start, from, to, target, hAngle, vAngle, attacker, weapon), [&] {
                      return Next().SpawnCutterpillBullet(start, from, to, target, hAngle, vAngle,
                                                          attacker, weapon);
                    });
}
GameObject* WeaponDouble::SpawnGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, float hAngle, Actor* attacker,
                                       GameObject* weapon) {
  // Thrown shots have a single angle, unlike the flights above. The empty model keeps the model
  // part out of the description; the layer below takes no model for this spawn.
  return Projectile(
      "SpawnGrenade", Thrown(start, from, to, target, "", hAngle, attacker, weapon),
      [&] { return Next().SpawnGrenade(start, from, to, target, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnStunBomb(const Vec3& start, AreaTile from, AreaTile to,
                                        const Vec3& target, float hAngle, Actor* attacker,
                                        GameObject* weapon) {
  return Projectile(
      "SpawnStunBomb", Thrown(start, from, to, target, "", hAngle, attacker, weapon),
      [&] { return Next().SpawnStunBomb(start, from, to, target, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnGasGrenade(const Vec3& start, AreaTile from, AreaTile to,
                                          const Vec3& target, float hAngle, Actor* attacker,
                                          GameObject* weapon) {
  // The name and the method called on Next must be changed together when one of these
  // near-identical spawns is copied; the compiler would accept a mismatch, as the signatures
  // agree.
  return Projectile(
      "SpawnGasGrenade", Thrown(start, from, to, target, "", hAngle, attacker, weapon),
      [&] { return Next().SpawnGasGrenade(start, from, to, target, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnMolotov(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, float hAngle, Actor* attacker,
                                       GameObject* weapon) {
  return Projectile(
      "SpawnMolotov", Thrown(start, from, to, target, "", hAngle, attacker, weapon),
      [&] { return Next().SpawnMolotov(start, from, to, target, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnStone(const Vec3& start, AreaTile from, AreaTile to,
                                     const Vec3& target, const char* model, float hAngle,
                                     Actor* attacker, GameObject* weapon) {
  // The model goes both into the description and on to the layer below. A null one is left out of
  // the text but is still handed on as null.
  return Projectile(
      "SpawnStone", Thrown(start, from, to, target, model, hAngle, attacker, weapon),
      [&] { return Next().SpawnStone(start, from, to, target, model, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnPuszka(const Vec3& start, AreaTile from, AreaTile to,
                                      const Vec3& target, const char* model, float hAngle,
                                      Actor* attacker, GameObject* weapon) {
  return Projectile(
      "SpawnPuszka", Thrown(start, from, to, target, model, hAngle, attacker, weapon),
      [&] { return Next().SpawnPuszka(start, from, to, target, model, hAngle, attacker, weapon); });
}
GameObject* WeaponDouble::SpawnMissileMozg(const Vec3& start, AreaTile from, AreaTile to,
                                           const Vec3& target, Actor* attacker,
                                           GameObject* weapon) {
  // This spawn receives no angle, so the description ends with the weapon's name.
  return Projectile("SpawnMissileMozg", Aimed(start, from, to, target, attacker, weapon), [&] {
    return Next().SpawnMissileMozg(start, from, to, target, attacker, weapon);
  });
}
GameObject* WeaponDouble::SpawnRV2(const Vec3& start, AreaTile from, AreaTile to,
                                   const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Projectile("SpawnRV2", Aimed(start, from, to, target, attacker, weapon),
                    [&] { return Next().SpawnRV2(start, from, to, target, attacker, weapon); });
}
// Not matched to any earlier spawn: if the caller passes what SpawnRocket answered and Spawned had
// replaced it, the layer below receives the replacement, or null.
void WeaponDouble::SetRocketScale(GameObject* rocket, float scale) {
  Next().SetRocketScale(rocket, scale);
}
GameObject* WeaponDouble::SpawnMissileTrucizna(const Vec3& start, AreaTile from, AreaTile to,
                                               const Vec3& target, Actor* attacker,
                                               GameObject* weapon) {
  return Projectile("SpawnMissileTrucizna", Aimed(start, from, to, target, attacker, weapon), [&] {
    return Next().SpawnMissileTrucizna(start, from, to, target, attacker, weapon);
  });
}
GameObject* WeaponDouble::SpawnFlamePG(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon) {
  // From here to SpawnFlame the spawns call Spawned directly and build no description. The order
  // stays the same: the layer below makes its object first, then the hook may replace it.
  return Spawned("SpawnFlamePG", Next().SpawnFlamePG(start, from, to, target, attacker, weapon));
}
GameObject* WeaponDouble::SpawnBlaster(const Vec3& start, AreaTile from, AreaTile to,
                                       const Vec3& target, Actor* attacker, GameObject* weapon) {
  return Spawned("SpawnBlaster", Next().SpawnBlaster(start, from, to, target, attacker, weapon));
}
GameObject* WeaponDouble::SpawnIon(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnIon", Next().SpawnIon(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnGaz(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnGaz", Next().SpawnGaz(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnLuk(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                   GameObject* weapon) {
  return Spawned("SpawnLuk", Next().SpawnLuk(start, from, to, attacker, weapon));
}
GameObject* WeaponDouble::SpawnLaser(const Vec3& start, AreaTile from, AreaTile to,
                                     const Vec3& target, Actor* attacker, GameObject* weapon,
                                     const char* linkPoint) {
  // linkPoint is passed on unread, so a null reaches the layer below as it is.
  return Spawned("SpawnLaser",
                 Next().SpawnLaser(start, from, to, target, attacker, weapon, linkPoint));
}
GameObject* WeaponDouble::SpawnFlame(const Vec3& start, AreaTile from, AreaTile to, Actor* attacker,
                                     GameObject* weapon, int32_t extraTicks, int32_t flag,
                                     float first, float second) {
  // extraTicks and flag share one type, and so do first and second; exchanging the two of a pair
  // would still compile, so their order needs care.
  return Spawned("SpawnFlame", Next().SpawnFlame(start, from, to, attacker, weapon, extraTicks,
                                                 flag, first, second));
}
GameObject* WeaponDouble::SpawnKula(const Vec3& start, AreaTile from, AreaTile to,
                                    const Vec3& target, Actor* attacker, GameObject* weapon,
                                    int32_t request) {
  // The request is added after the weapon's name: a request of 3 ends the description with "
  // request 3".
  return Projectile(
      "SpawnKula",
      Aimed(start, from, to, target, attacker, weapon) + " request " + std::to_string(request),
      [&] { return Next().SpawnKula(start, from, to, target, attacker, weapon, request); });
}
GameObject* WeaponDouble::SpawnKulaWithParams(const Vec3& start, AreaTile from, AreaTile to,
                                              const Vec3& target, Actor* attacker,
                                              GameObject* weapon, int32_t kind, int32_t life,
                                              float ms, int32_t speed) {
  // Kind 2, life 40, ms 16.5 and speed 3 add " kind 2 life 40 ms 16.50 speed 3". Only ms is a
  // float and so gets the two decimals.
  return Projectile("SpawnKulaWithParams",
                    Aimed(start, from, to, target, attacker, weapon) + " kind " +
                        std::to_string(kind) + " life " + std::to_string(life) + " ms " +
                        Number(ms) + " speed " + std::to_string(speed),
                    [&] {
                      return Next().SpawnKulaWithParams(start, from, to, target, attacker, weapon,
                                                        kind, life, ms, speed);
                    });
}
GameObject* WeaponDouble::SpawnEBeam(Actor* attacker, GameObject* weapon, AreaTile from,
                                     AreaTile to) {
  // Attacker and weapon come before the tiles here, the reverse of the spawns above; SpawnLStrike
  // follows the same order.
  return Spawned("SpawnEBeam", Next().SpawnEBeam(attacker, weapon, from, to));
}
GameObject* WeaponDouble::SpawnLStrike(Actor* attacker, GameObject* weapon, AreaTile from,
                                       AreaTile to) {
  return Spawned("SpawnLStrike", Next().SpawnLStrike(attacker, weapon, from, to));
}
// The calls from here on return nothing, so there is no object to offer to Spawned, and a double
// that wants to notice them has to override each one.
void WeaponDouble::SpawnFala(int32_t col, int32_t row) { Next().SpawnFala(col, row); }
void WeaponDouble::SpawnBitmapEffect(const Vec3& at, const char* texture, float scale,
                                     float animationSpeed, const float colour[3]) {
  Next().SpawnBitmapEffect(at, texture, scale, animationSpeed, colour);
}
void WeaponDouble::SpawnExplosion(const Vec3& point) { Next().SpawnExplosion(point); }
void WeaponDouble::SpawnNapalm() { Next().SpawnNapalm(); }
void WeaponDouble::PlayFreezerSound(const Vec3& position) { Next().PlayFreezerSound(position); }
// Forwarded with the object given, which may be one that a test supplied through Spawned in place
// of the one made below.
void WeaponDouble::OnImpact(GameObject& kula) { Next().OnImpact(kula); }
// An override that does not call this version ends the call at its own layer, and the layers below
// never see the morf. The same holds for Draw3D.
void WeaponDouble::Update(Morf& morf) { Next().Update(morf); }
void WeaponDouble::Draw3D(Morf& morf) { Next().Draw3D(morf); }
