// The hit forms, one function each, in the order of WeaponHit.
#include "main/weapons/weapon_class_hits.h"

#include <iterator>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/weapons/weapon.h"

namespace {

constexpr int32_t kEnergyProtection = 4;

// The arguments of one hit, bundled so that the forms share one signature and fit one table. The
// target is a reference because ApplyClassHit has already turned a null one away.
struct HitCall {
  Weapon& weapon;
  Fighter& target;
  Fighter* attacker;
  int32_t damage;
  bool apply;

  int32_t Hit() const { return target.Hit(damage, &weapon, attacker, apply ? 1 : 0); }
  // The dousing washed off, the attacker's fire; 1 when the fire took.
  int32_t SetOnFire() const {
    // Cleared before the fire is tried, so the dousing is gone even when ApplyCondition answers 0.
    // Forms that depend on it must test Doused() first.
    target.dousedTurns = 0;
    return target.ApplyCondition(Burning, attacker);
  }
  bool Doused() const { return target.dousedTurns != 0; }
};

int32_t Base(const HitCall& c) { return c.Hit(); }

// Showing a hit must not change the target, so the fire waits for apply; the base hit runs either
// way.
int32_t IgnitesDoused(const HitCall& c) {
  if (c.apply && c.Doused()) c.SetOnFire();
  return c.Hit();
}

int32_t AlwaysSetsFire(const HitCall& c) {
  if (c.apply) c.SetOnFire();
  return c.Hit();
}

// Damage depends on the fire taking: when SetOnFire answers 0 the base hit is skipped. The apply
// test comes first so that a shown hit sets nothing alight.
int32_t FireRequired(const HitCall& c) {
  if (!c.apply || c.SetOnFire() == 0) return 0;
  return c.Hit();
}

// Unlike FireRequired, this ignores SetOnFire's answer: a doused target is hit even if the fire
// does not take.
int32_t OnlyDoused(const HitCall& c) {
  if (!c.apply || !c.Doused()) return 0;
  c.SetOnFire();
  return c.Hit();
}

int32_t StunsThenHit(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(Stunned, nullptr);
  return c.Hit();
}

int32_t DousesThenHit(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(Doused, nullptr);
  return c.Hit();
}

int32_t GasRequired(const HitCall& c) {
  if (!c.apply || c.target.ApplyCondition(Gassed, nullptr) == 0) return 0;
  return c.Hit();
}

// Puts the fire out before freezing, and answers 0 without reaching the base hit.
int32_t FreezesNoDamage(const HitCall& c) {
  if (!c.apply) return 0;
  c.target.burningTurns = 0;
  c.target.ApplyCondition(Frozen, nullptr);
  return 0;
}

// A protected target takes nothing, whatever the apply flag; the first use reveals it.
int32_t EnergyProtection(const HitCall& c) {
  if (ProtectionTable::Consume(&c.target, kEnergyProtection) != 0) return 0;
  return c.Hit();
}

int32_t GasThenHit(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(Gassed, c.attacker);
  return c.Hit();
}

int32_t WoundThenHit(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(LastingDamage, c.attacker);
  return c.Hit();
}

// Answers 0: it never hits, so a freeze neither credits nor counts a kill.
int32_t FreezesOnly(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(Frozen, nullptr);
  return 0;
}

int32_t StunsOnly(const HitCall& c) {
  if (c.apply) c.target.ApplyCondition(Stunned, nullptr);
  return 0;
}

using HitForm = int32_t (*)(const HitCall&);
// Indexed by the value of WeaponHit, so the order must follow the enum. The assertion below
// compares the count alone; two swapped entries would still compile.
constexpr HitForm kForms[] = {
    Base,         IgnitesDoused, AlwaysSetsFire, FireRequired,    OnlyDoused,
    StunsThenHit, DousesThenHit, GasRequired,    FreezesNoDamage, EnergyProtection,
    GasThenHit,   WoundThenHit,  FreezesOnly,    StunsOnly,
};
static_assert(std::size(kForms) == size_t(WeaponHit::kStunsOnly) + 1, "one form per WeaponHit");

}  // namespace

int32_t ApplyClassHit(WeaponHit form, Weapon& weapon, Fighter* target, Fighter* attacker,
                      int32_t damage, int32_t apply) {
  if (target == nullptr) return 0;
  // Any non-zero apply becomes true here, and HitCall::Hit passes it on as exactly 1.
  return kForms[size_t(form)]({weapon, *target, attacker, damage, apply != 0});
}
