// The weapon's record: its bindings, its life in the world and its saved attributes.
#include "main/weapons/weapon.h"

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/required_variable.h"

namespace {

// The ten script values in their binding order: the first missing one is the one reported.
struct WeaponBinding {
  const char* name;
  // The member is itself a pointer: the constructor stores where the script's value is, not a copy
  // of the number.
  int32_t* Weapon::*field;
};
constexpr WeaponBinding kWeaponBindings[] = {
    {"classType", &Weapon::classType},
    {"secondaryWeapon", &Weapon::secondaryWeapon},
    {"max_damage", &Weapon::max_damage},
    {"longAttack", &Weapon::longAttack},
    {"attackEffectDelay", &Weapon::attackEffectDelay},
    {"ammoUsed", &Weapon::ammoUsed},
    {"extraExperience", &Weapon::extraExperience},
    {"lightArmor", &Weapon::lightArmor},
    {"mediumArmor", &Weapon::mediumArmor},
    {"heavyArmor", &Weapon::heavyArmor},
};

}  // namespace

// Restore overwrites five of these seven; missedShot and experiencePower keep what Item::Restore
// leaves in them.
QUARNEL_CLASS_ATTRIBUTES(Weapon, Item, [](AttributeList& list) {
  list.Int<&Weapon::missedShot>("missedShot");
  list.Int<&Weapon::criticalShot>("criticalShot");
  list.Int<&Weapon::explosionPower>("explosionPower");
  list.Int<&Weapon::experiencePower>("experiencePower");
  list.Int<&Weapon::explodeDelay>("explodeDelay");
  list.Int<&Weapon::explodeX>("explodeX");
  list.Int<&Weapon::explodeY>("explodeY");
})

Weapon::Weapon(Scripter* script) : Item(script) {
  for (const WeaponBinding& binding : kWeaponBindings)
    this->*binding.field = RequireIntVariable(script, binding.name);
}

void Weapon::Init() {
  Item::Init();
  criticalShot = 0;
  explodeCredit = nullptr;
  explodeCreditId = -1;
  explodeDelay = 0;
}

void Weapon::Restore() {
  Item::Restore();
  explodeDelay = 0;
  explodeX = 0;
  explodeY = 0;
  criticalShot = 0;
  explodeCredit = nullptr;
  explodeCreditId = -1;
  // Any negative power makes ResolveAttack return 0 at its first test, before it spends
  // ammunition, until RollAttack stores a new one.
  explosionPower = -1;
}

void Weapon::ForgetKilledObjects() {
  if (explodeCredit == nullptr) return;
  // The liveness test must come first: id and to_kill may only be read from an object that still
  // exists.
  if (!IsLiveObject(explodeCredit) || explodeCredit->id != explodeCreditId ||
      explodeCredit->to_kill != 0)
    explodeCredit = nullptr;
}

// Arming again while a countdown runs replaces its credit and tile and restarts it.
void Weapon::ArmDelayedExplosion(Fighter* credit, int32_t tx, int32_t ty) {
  explodeCredit = credit;
  explodeCreditId = credit != nullptr ? credit->id : -1;
  missedShot = 0;
  explodeX = tx;
  explodeY = ty;
  explodeDelay = kDelayedExplosionTicks;
}

void Weapon::Update() {
  Item::Update();
  if (explodeDelay <= 0) return;
  // Armed at 15, fourteen updates return here and the fifteenth goes on; at 0 the test above keeps
  // the weapon idle.
  if (--explodeDelay != 0) return;
  // Its owner may be long gone: the explosion goes off all the same, with or without credit.
  ForgetKilledObjects();
  Fighter* credit = explodeCredit;
  // Added before resolving, because ResolveAttack grants extraExperience only when experienceAct
  // is above 0.
  if (credit != nullptr) credit->experienceAct = SaturateToInt(double(credit->experienceAct) + 5.0);
  // A null attacker skips the hit test, skill scaling, critical hit and rage, so 50 percent of a
  // max_damage of 40 stays 20.
  RollAttack(nullptr, explodeX, explodeY, explodeX, explodeY);
  ResolveAttack(credit, explodeX, explodeY, explodeX, explodeY, 1);
  explodeCredit = nullptr;
  explodeCreditId = -1;
}
