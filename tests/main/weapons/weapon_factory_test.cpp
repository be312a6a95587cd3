// The weapon's record and the factory: "class_init" and "init" run before classType is read and
// again when the weapon joins the world; every classType without a class is a plain Weapon; a
// missing variable is fatal in binding order and leaves no weapon; the record's answers, its
// lifecycle and the registry's charged classes.
#include "main/weapons/weapon_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/raised_error.h"

namespace {

class FactoryTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    InitClassRegistry();
  }
  static int32_t IntOf(GameObject& object, const char* name) {
    return *object.scripter->FindIntVariable(FindNameId(name));
  }
  static int32_t WorldSize() {
    int32_t count = 0;
    for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next) ++count;
    return count;
  }
};

TEST_F(FactoryTest, ClassInitAndInitRunBeforeTheClassIsChosenAndAgainInTheWorld) {
  // class_init sets the class it wants; init sees it; each appends its digit to "calls".
  const TestWeaponStats stats = {.classType = 0,
                                 .classInit = "calls = calls * 10 + 1; classType = 1021;",
                                 .init = "calls = calls * 10 + 2; seen = classType;",
                                 .extra = "int calls; int seen;"};
  std::unique_ptr<Weapon> weapon(CreateWeapon(Script("gun", WeaponScriptText(stats))));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(IntOf(*weapon, "calls"), 12);
  EXPECT_EQ(IntOf(*weapon, "seen"), 1021);
  EXPECT_STREQ(weapon->GetClassName(), "Weapon");  // 1021 has no class
  AddObject(weapon.get());
  EXPECT_EQ(IntOf(*weapon, "calls"), 1212);
  UnlinkObject(weapon.get());
}

TEST_F(FactoryTest, AClassTypeWithoutAClassIsAPlainWeapon) {
  for (int32_t classType : {0, 25, 100, 128, 1000, 1021, -1}) {
    SCOPED_TRACE(classType);
    std::unique_ptr<Weapon> weapon(
        CreateWeapon(Script("w", WeaponScriptText({.classType = classType}))));
    EXPECT_STREQ(weapon->GetClassName(), "Weapon");
    EXPECT_EQ(weapon->GetTypeCode(), kTypeWeapon);
    EXPECT_EQ(weapon->IsWeapon(), 1);
    EXPECT_EQ(weapon->IsItem(), 1);
    EXPECT_EQ(weapon->attackPatternCount, 0);
    EXPECT_EQ(*weapon->classType, classType);
  }
}

// The item's variables first, then the weapon's ten in their order: the first missing one is
// reported, whatever classType says, and no weapon is left behind (the sanitizers see a leak).
TEST_F(FactoryTest, AMissingVariableIsFatalAndLeavesNoWeapon) {
  const int32_t before = WorldSize();
  for (const char* name :
       {"classType", "secondaryWeapon", "max_damage", "longAttack", "attackEffectDelay", "ammoUsed",
        "extraExperience", "lightArmor", "mediumArmor", "heavyArmor"}) {
    SCOPED_TRACE(name);
    Scripter* script =
        Script(std::string("w_") + name, WeaponScriptText({.classType = 3, .without = name}));
    EXPECT_EQ(RaisedErrorText([&] { CreateWeapon(script); }),
              std::string("Variable ") + name + " not found");
  }
  Scripter* script = Script("itemless", ItemScriptText("", "counter"));
  EXPECT_EQ(RaisedErrorText([&] { CreateWeapon(script); }), "Variable counter not found");
  EXPECT_EQ(WorldSize(), before);
}

TEST_F(FactoryTest, AWeaponObjectFileIsMadeByTheFactory) {
  scripts.Add("gun.wpn", WeaponScriptText({.classType = 2, .maxDamage = 7}));
  std::unique_ptr<GameObject> object(CreateObjectFromFile("gun.wpn"));
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->GetTypeCode(), kTypeWeapon);
  EXPECT_EQ(static_cast<Weapon&>(*object).MaxDamage(), 7);
  EXPECT_STREQ(object->GetName(), "gun");
}

// The record as the constructor leaves it and as Init, Restore and the forgetting change it.
TEST_F(FactoryTest, TheRecordsLifecycle) {
  Weapon* weapon = CreateWeapon(Script("gun", WeaponScriptText({.maxDamage = 9, .ammoUsed = 4})));
  AddObject(weapon);
  EXPECT_EQ(weapon->patternWidth, 1);
  for (int32_t count : weapon->areaMaskCounts) EXPECT_EQ(count, 0);
  EXPECT_EQ(weapon->missedShot + weapon->explosionPower + weapon->explodeDelay, 0);
  EXPECT_EQ(*weapon->ammoUsed, 4);
  EXPECT_EQ(Weapons().WeaponAmmunitionId(*weapon), 4);
  Fighter* credit = Stand("credit", 1, 1);
  weapon->criticalShot = 1;
  weapon->ArmDelayedExplosion(credit, 3, 4);
  weapon->Init();
  EXPECT_EQ(weapon->criticalShot, 0);
  EXPECT_EQ(weapon->explodeDelay, 0);
  EXPECT_EQ(weapon->explodeCredit, nullptr);
  weapon->ArmDelayedExplosion(credit, 3, 4);
  weapon->ForgetKilledObjects();
  EXPECT_EQ(weapon->explodeCredit, credit);
  credit->to_kill = 1;
  weapon->ForgetKilledObjects();
  EXPECT_EQ(weapon->explodeCredit, nullptr);
  weapon->explosionPower = 12;
  weapon->Restore();
  EXPECT_EQ(weapon->explosionPower, -1);
  EXPECT_EQ(weapon->explodeDelay + weapon->explodeX + weapon->explodeY, 0);
  // A credit deleted without being marked is forgotten too.
  Fighter* gone = Stand("gone", 2, 2);
  weapon->ArmDelayedExplosion(gone, 3, 4);
  RemoveObject(gone);
  weapon->ForgetKilledObjects();
  EXPECT_EQ(weapon->explodeCredit, nullptr);
  EXPECT_EQ(Weapons().WeaponAmmunitionId(*credit), -1);  // no weapon
}

// The registry builds every class by name: the six charged ones run the cycle.
TEST_F(FactoryTest, TheRegistrysChargedClassesRecharge) {
  struct Case {
    const char* className;
    int32_t turns;
  };
  const Case cases[] = {{"Weapon", 0},         {"WeaponPistol", 0},        {"WeaponTimeBomb", 0},
                        {"WeaponIonRifle", 4}, {"WeaponFlameThrower", 3},  {"WeaponMedusaShort", 4},
                        {"WeaponShocker", 4},  {"WeaponEnergyBlaster", 3}, {"WeaponNitrogen", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<GameObject> object(
        CreateObjectByClass(c.className, Script(c.className, WeaponScriptText())));
    auto& weapon = static_cast<Weapon&>(*object);
    EXPECT_STREQ(weapon.GetClassName(), c.className);
    EXPECT_EQ(weapon.IsRechargeable(), c.turns > 0 ? 1 : 0);
    EXPECT_EQ(RechargeTurnsOf(c.className), c.turns);
    weapon.ConsumeAmmo();
    EXPECT_EQ(weapon.GetRechargeTurns(), c.turns);
  }
}

}  // namespace
