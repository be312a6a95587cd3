// What a hit does to a fighter: damage by facing, armour and stance, immunities by the
// protection table and the worn item, the explosive rule, rage, the counter-attack roll, and
// death with its routing to game over and victory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/angles.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/location_builder.h"
#include "tests/support/object_scripts.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr int32_t kNoWorn = -1000;

class CombatArena : public Level {
 public:
  using Level::Level;
  int32_t IsCombatLevel() override { return 1; }
};

class ObstacleItemFighter : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeObstacleItem; }
  int32_t IsFixed() override { return 0; }
};

class FighterHitsTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    cfcHpLoss[0] = 255;
    cfcHpGain[1] = 255;
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level_.reset();
    FighterTest::TearDown();
  }

  Weapon* MakeWeapon(const std::string& name, const TestWeaponStats& stats, int32_t kind = 500) {
    auto* weapon = new Weapon(Script(name, WeaponScriptText(stats)));
    AddObject(weapon);
    weapon->nameID = kind;
    return weapon;
  }
  // An item worn on the fighter's torso with the armour and one protection kind set.
  Item* Wear(Fighter& fighter, int32_t armour, const std::string& protection = "") {
    std::string init = "function init() { armor = " + std::to_string(armour) + ";" +
                       (protection.empty() ? "" : " " + protection + " = 1;") + " };";
    auto* item = new Item(Script("worn_" + std::string(fighter.GetName()), ItemScriptText(init)));
    AddObject(item);
    fighter.carried.torsoItem = item;
    return item;
  }
  // A fighter at the origin facing +x, and an attacker 10 units away in the direction.
  Fighter* Target(const std::string& name, bool hero, const FighterScriptBuilder& script) {
    Fighter* target = hero ? Make<TestHero>(name, script) : Make(name, script);
    *target->x = *target->y = 0.0f;
    *target->angle = 0.0f;
    return target;
  }
  Fighter* AttackerAt(double direction, double distance = 10.0) {
    Fighter* attacker = Make("attacker" + std::to_string(++attackers_));
    *attacker->x = float(distance * std::cos(direction));
    *attacker->y = float(distance * std::sin(direction));
    return attacker;
  }
  // The texts of the floating texts, separated by blanks.
  static std::string Texts() {
    std::string texts;
    for (const std::string& call : StandInCalls()) {
      if (call.rfind("SpawnTextEffect(", 0) != 0) continue;
      size_t open = call.find('"'), close = call.find('"', open + 1);
      texts += (texts.empty() ? "" : " ") + call.substr(open + 1, close - open - 1);
    }
    return texts;
  }
  // A combat level manager with "killedEnemies" as the current one (outside the world list).
  void UseCombatLevel() {
    level_ = std::make_unique<CombatArena>(
        Script("arena", LocationBuilder::LevelScript("int killedEnemies;")));
    CurrentLevel = level_.get();
  }
  static int32_t KilledEnemies() {
    return *CurrentLevel->scripter->FindIntVariable(FindNameId("killedEnemies"));
  }

 private:
  int attackers_ = 0;
  std::unique_ptr<CombatArena> level_;
};

TEST_F(FighterHitsTest, DamageByFacingArmourAndStance) {
  struct Case {
    const char* name;
    bool hero;
    int32_t armour, worn;  // worn kNoWorn: nothing worn
    bool weapon;
    TestWeaponStats stats;
    double direction;  // NaN: no attacker; 99: on the target's own point
    int32_t defending, frozen, classType;
    int32_t damage, loss;
    const char* text;
    int32_t answer;
  };
  const double none = std::nan("");
  const Case cases[] = {
      {"medium armour from behind",
       false,
       1,
       kNoWorn,
       true,
       {.mediumArmor = 25},
       kPi,
       0,
       0,
       0,
       20,
       18,
       "14+4",
       1},
      {"hero armour swallows the hit", true, 5, kNoWorn, true, {}, 0.0, 0, 0, 0, 3, 0, "", 1},
      {"defending and frozen", false, 0, kNoWorn, false, {}, none, 1, 2, 0, 10, 7, "7", 1},
      {"light armour from the side",
       false,
       0,
       kNoWorn,
       true,
       {.lightArmor = 50},
       kPi / 2,
       0,
       0,
       0,
       10,
       6,
       "4+2",
       1},
      {"heavy armour takes all",
       false,
       2,
       kNoWorn,
       true,
       {.heavyArmor = 100},
       0.0,
       0,
       0,
       0,
       10,
       0,
       "",
       1},
      {"armour class 3 takes nothing",
       false,
       3,
       kNoWorn,
       true,
       {.lightArmor = 50, .mediumArmor = 50, .heavyArmor = 50},
       0.0,
       0,
       0,
       0,
       10,
       10,
       "10",
       1},
      {"the monitor has no back", false, 0, kNoWorn, false, {}, kPi, 0, 0, 5, 10, 10, "10", 1},
      {"an attacker on the own point",
       false,
       0,
       kNoWorn,
       false,
       {},
       99.0,
       0,
       0,
       0,
       10,
       10,
       "10",
       1},
      {"the worn armour counts for a hero", true, 2, 7, true, {}, 0.0, 0, 0, 0, 10, 3, "3", 1},
      {"the worn armour raises the class",
       false,
       0,
       1,
       true,
       {.mediumArmor = 50},
       0.0,
       0,
       0,
       0,
       10,
       5,
       "5",
       1},
      {"negative damage is none", false, 0, kNoWorn, false, {}, none, 0, 0, 0, -5, 0, "", 1},
      {"armour past 100 percent",
       false,
       0,
       kNoWorn,
       true,
       {.lightArmor = 150},
       0.0,
       0,
       0,
       0,
       10,
       0,
       "",
       0},
      {"a negative hero armour is none",
       true,
       -4,
       kNoWorn,
       true,
       {},
       0.0,
       0,
       0,
       0,
       10,
       10,
       "10",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    StandInCalls().clear();
    Fighter* target = Target("target", c.hero,
                             Fighters()
                                 .Set("hp", 50)
                                 .Set("max_hp", 50)
                                 .Set("armor", c.armour)
                                 .Set("classType", c.classType)
                                 .Set("max_rage", 3));
    target->defending = c.defending;
    target->frozenTurns = c.frozen;
    if (c.worn != kNoWorn) Wear(*target, c.worn);
    Fighter* attacker = std::isnan(c.direction) ? nullptr
                        : c.direction == 99.0   ? AttackerAt(0.0, 0.0)
                                                : AttackerAt(c.direction);
    GameObject* weapon = c.weapon ? MakeWeapon("gun", c.stats) : nullptr;
    EXPECT_EQ(target->TakeDamage(c.damage, weapon, attacker), c.answer);
    EXPECT_EQ(*target->hp, 50 - c.loss);
    EXPECT_EQ(Texts(), c.text);
    EXPECT_EQ(*target->rage, c.loss > 0 ? 1 : 0);  // no rage without damage
  }
}

// The facing bonus where the facing and the direction to the attacker lie on both sides of the
// half turn, or a whole turn apart: what counts is the angle between them, folded into [0, pi]
// (front below 42.75 degrees, side to 128.25, behind from there).
TEST_F(FighterHitsTest, FacingBonusAcrossTheHalfTurn) {
  struct Case {
    double facing, direction;
    int32_t bonus;
  };
  const Case cases[] = {
      {3.0, -3.0, 0},                  // 0.28 apart across the half turn
      {-3.0, 3.0, 0},                  //
      {-kPi + 0.1, kPi, 0},            // atan2's own half turn, 0.1 apart
      {0.1, kPi, 4},                   //
      {3.0 + 2 * kPi, -3.0, 0},        // a facing a whole turn on
      {3.0 + 2 * kPi, 3.0 - kPi, 4},   // directly behind it
      {-3.0 - 4 * kPi, 3.0 - kPi, 4},  // two turns back
      {3.0, 3.0 - kPi / 2, 2},         // a quarter turn
      {-3.0, 2.0, 2},                  // 1.28 apart across the half turn (5.0 unfolded)
      {-3.0, 0.5, 4},                  // 2.78 apart
      {kPi, -kPi + 0.74, 0},           // just inside 42.75 degrees, across the half turn
      {kPi, -kPi + 0.75, 2},           // just past it
      {-kPi, kPi - 2.23, 2},           // just inside 128.25 degrees
      {-kPi, kPi - 2.245, 4},          // just past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("facing " + std::to_string(c.facing) + " attacker at " +
                 std::to_string(c.direction));
    ClearWorld(0);
    Fighter* target = Target("target", false, Fighters().Set("hp", 50).Set("max_hp", 50));
    *target->angle = float(c.facing);
    EXPECT_EQ(target->TakeDamage(10, nullptr, AttackerAt(c.direction)), 1);
    EXPECT_EQ(*target->hp, 50 - 10 - c.bonus);
  }
}

// The table is asked first (and reveals); the worn item protects without a text. A protected
// hit does nothing else.
TEST_F(FighterHitsTest, ImmunitiesAbsorbTheWholeHit) {
  Fighter* fireproof = Make("salamander", Fighters().Set("max_rage", 1));
  fireproof->nameID = 105;  // protected against fire (kind 1)
  Weapon* pistol = MakeWeapon("pistol", {.damageType = 1});
  Weapon* freezer = MakeWeapon("freezer", {.damageType = 2});
  Fighter* attacker = AttackerAt(kPi);
  EXPECT_EQ(fireproof->Hit(10, pistol, attacker, 1), 0);
  EXPECT_EQ(*fireproof->hp, 30);
  EXPECT_EQ(fireproof->rageReady, 0);
  EXPECT_EQ(Texts(), GetText(801));
  EXPECT_EQ(QueueText(*fireproof), "");
  EXPECT_EQ(fireproof->lastAttacker, attacker);
  StandInCalls().clear();
  EXPECT_EQ(fireproof->Hit(10, pistol, attacker, 1), 0);
  EXPECT_EQ(Texts(), "");  // revealed once
  EXPECT_EQ(fireproof->ApplyCondition(Burning, nullptr), 0);
  EXPECT_EQ(fireproof->burningTurns, 0);
  // Freezing is not among its protections.
  EXPECT_EQ(fireproof->TakeDamage(10, freezer, nullptr), 1);
  EXPECT_EQ(*fireproof->hp, 20);

  TestHero* hero = Make<TestHero>("hero");
  Wear(*hero, 0, "prFire");
  StandInCalls().clear();
  EXPECT_EQ(hero->TakeDamage(10, pistol, attacker), 0);
  EXPECT_EQ(hero->ApplyCondition(Burning, nullptr), 0);
  EXPECT_EQ(*hero->hp, 30);
  EXPECT_EQ(Texts(), "");
  EXPECT_EQ(hero->TakeDamage(10, freezer, nullptr), 1);
  EXPECT_EQ(*hero->hp, 20);
}

TEST_F(FighterHitsTest, TheArmourLevelOfTheTableIsRevealedOnce) {
  Fighter* armoured = Make("armoured");
  armoured->nameID = 107;  // armour level 2, hidden
  Weapon* gun = MakeWeapon("gun", {.lightArmor = 10, .mediumArmor = 20, .heavyArmor = 50});
  EXPECT_EQ(armoured->TakeDamage(10, gun, nullptr), 1);
  EXPECT_EQ(*armoured->hp, 25);
  EXPECT_EQ(Texts(), std::string(GetText(573)) + " 5");
  EXPECT_EQ(ProtectionTable::Query(armoured, 9), 2);
}

// Explosives lose their hit points only to the deadly damage types and weapon classes, and
// never to a hit without weapon; then they blow up once.
TEST_F(FighterHitsTest, TheExplosiveRule) {
  struct Case {
    const char* name;
    bool weapon;
    TestWeaponStats stats;
    bool destroyed;
  };
  const Case cases[] = {
      {"fire", true, {.damageType = 1}, true},
      {"type 6", true, {.damageType = 6}, true},
      {"type 11", true, {.damageType = 11}, true},
      {"type 13", true, {.damageType = 13}, true},
      {"freezing", true, {.damageType = 2}, false},
      {"time bomb", true, {.classType = 9}, true},
      {"class 17", true, {.classType = 17}, true},
      {"class 8", true, {.classType = 8}, false},
      {"no weapon", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    StandInCalls().clear();
    Fighter* barrel = Make("barrel", Fighters().Set("explosive", 1).Set("hp", 5));
    GameObject* weapon = c.weapon ? MakeWeapon("w", c.stats) : nullptr;
    EXPECT_EQ(barrel->Hit(3, weapon, nullptr, 1), c.destroyed ? 1 : 0);
    EXPECT_EQ(*barrel->hp, c.destroyed ? 0 : 5);
    EXPECT_EQ(barrel->to_kill, c.destroyed ? 1 : 0);
    EXPECT_EQ(Texts(), "");                        // an explosive shows no hit-point text
    EXPECT_EQ(CallsOf("SpawnParticleBurst"), "");  // nor blood
    // Once destroyed, it ignores further hits.
    if (c.destroyed) {
      EXPECT_EQ(barrel->Hit(3, weapon, nullptr, 1), 0);
    }
  }
}

// The destroyed barrel's "explodeWeapon" attacks its cell 15 ticks later, credited to the last
// attacker; the weapon is found by owner and name, ignoring case.
TEST_F(FighterHitsTest, AnExplosiveFighterExplodesItsWeapon) {
  UseMap(8, 8);
  Fighter* barrel =
      Make("barrel", Fighters().Set("explosive", 1).Variable("string", "explodeWeapon", "Boom"));
  barrel->PlaceOnCell(2, 3, 0);
  Weapon* spare = MakeWeapon("spare", {.owner = "barrel"});  // the right owner, another name
  Weapon* boom = MakeWeapon("BOOM", {.owner = "Barrel"});
  Fighter* bomber = AttackerAt(0.0);
  Weapon* bomb = MakeWeapon("bomb", {.classType = 9});
  boom->missedShot = 1;
  EXPECT_EQ(barrel->Hit(1, bomb, bomber, 1), 1);
  EXPECT_EQ(boom->explodeDelay, 15);
  EXPECT_EQ(boom->explodeX, 2);
  EXPECT_EQ(boom->explodeY, 3);
  EXPECT_EQ(boom->explodeCredit, bomber);
  EXPECT_EQ(boom->missedShot, 0);
  EXPECT_EQ(spare->explodeDelay, 0);
  EXPECT_EQ(barrel->mapx, -1);
  // Another fighter's weapon is not its own: nothing explodes.
  Fighter* dud =
      Make("dud", Fighters().Set("explosive", 1).Variable("string", "explodeWeapon", "boom"));
  boom->explodeDelay = 0;
  dud->Hit(1, bomb, nullptr, 1);
  EXPECT_EQ(boom->explodeDelay, 0);
}

// Bonuses, armour and the frost factor on the largest hits saturate instead of wrapping.
TEST_F(FighterHitsTest, HugeHitsSaturate) {
  Fighter* target = Target("target", false, Fighters().Set("hp", 50));
  target->frozenTurns = 1;
  Weapon* weapon = MakeWeapon("w", {.lightArmor = -2000000000});
  EXPECT_EQ(target->TakeDamage(std::numeric_limits<int32_t>::max(), weapon, AttackerAt(kPi)), 1);
  EXPECT_EQ(*target->hp, 50 - std::numeric_limits<int32_t>::max());
  EXPECT_EQ(target->combat.dying, 1);
}

TEST_F(FighterHitsTest, RageBuildsUpHitByHit) {
  Fighter* angry = Make("angry", Fighters().Set("max_rage", 3).Set("hp", 100));
  for (int hit = 1; hit <= 2; ++hit) angry->TakeDamage(1, nullptr, nullptr);
  EXPECT_EQ(*angry->rage, 2);
  EXPECT_EQ(angry->rageReady, 0);
  angry->TakeDamage(1, nullptr, nullptr);
  EXPECT_EQ(*angry->rage, 0);
  EXPECT_EQ(angry->rageReady, 1);
  Fighter* calm = Make("calm", Fighters().Set("hp", 100));
  calm->TakeDamage(1, nullptr, nullptr);
  EXPECT_EQ(*calm->rage, 0);
}

// A roll below the chance (in tenths of a percent) counters, only while enemies act, with a
// weapon in the right hand that can counter, and a fighter free to attack.
TEST_F(FighterHitsTest, TheCounterAttackRoll) {
  struct Case {
    const char* name;
    float chance;
    int roll;
    int32_t weaponKind;  // 0: empty hand
    int32_t enemyActing, attackLock, frozen, stunned;
    bool counters;
  };
  const Case cases[] = {
      {"below the chance", 30.0f, 299, 500, 1, 0, 0, 0, true},
      {"at the chance", 30.0f, 300, 500, 1, 0, 0, 0, false},
      {"chance 0", 0.0f, 0, 500, 1, 0, 0, 0, false},
      {"chance 100", 100.0f, 999, 500, 1, 0, 0, 0, true},
      {"players' turn", 100.0f, 0, 500, 0, 0, 0, 0, false},
      {"empty hand", 100.0f, 0, 0, 1, 0, 0, 0, false},
      {"a weapon that never counters", 100.0f, 0, 1025, 1, 0, 0, 0, false},
      {"attack lock", 100.0f, 0, 500, 1, 1, 0, 0, false},
      {"frozen", 100.0f, 0, 500, 1, 0, 1, 0, false},
      {"stunned", 100.0f, 0, 500, 1, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    TheEnemyTurn = EnemyTurnState();
    TheEnemyTurn.enemyActing = c.enemyActing;
    Fighter* hero = Make<TestHero>(
        "hero",
        Fighters().Set("hp", 100).Set("counterAttack", c.chance).Set("attackLock", c.attackLock));
    hero->frozenTurns = c.frozen;
    hero->stunnedTurns = c.stunned;
    if (c.weaponKind != 0) hero->carried.RHandItem = MakeWeapon("sword", {}, c.weaponKind);
    RandomValues() = {c.roll};
    hero->TakeDamage(5, nullptr, nullptr);
    EXPECT_EQ(hero->counterAttackPending, c.counters ? 1 : 0);
    EXPECT_EQ(TheEnemyTurn.pendingCounters, c.counters ? 1 : 0);
    hero->carried.RHandItem = nullptr;
  }
}

// A hero's or an obstacle item's death is game over even with monsters left; a monster's
// counts a kill and the last one opens the victory screen; the dead leave the grid.
TEST_F(FighterHitsTest, DeathIsRoutedToGameOverOrVictory) {
  SeamRecorder seams;
  UseMap(8, 8);
  UseCombatLevel();
  Fighter* first = Make("first");
  Fighter* second = Make("second");
  Fighter* hero = Make<TestHero>("hero");
  Fighter* crate = Make<ObstacleItemFighter>("crate");
  first->PlaceOnCell(1, 1, 0);
  second->PlaceOnCell(2, 2, 0);
  hero->PlaceOnCell(3, 3, 0);

  EXPECT_EQ(first->Hit(40, nullptr, nullptr, 1), 1);
  EXPECT_EQ(first->combat.dying, 1);
  EXPECT_EQ(first->mapx, -1);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(1, 1), nullptr);
  EXPECT_EQ(KilledEnemies(), 1);
  EXPECT_EQ(seams.Text().find("OpenCmbVictory"), std::string::npos) << seams.Text();
  EXPECT_NE(seams.Text().find("RefreshCombatWalkRange()"), std::string::npos) << seams.Text();
  EXPECT_EQ(first->Hit(40, nullptr, nullptr, 1), 0);  // dies once
  EXPECT_EQ(KilledEnemies(), 1);

  seams.Clear();
  hero->Hit(40, nullptr, nullptr, 1);
  EXPECT_NE(seams.Text().find("OpenCmbGameOver"), std::string::npos) << seams.Text();
  EXPECT_EQ(KilledEnemies(), 1);
  seams.Clear();
  crate->Hit(40, nullptr, nullptr, 1);
  EXPECT_NE(seams.Text().find("OpenCmbGameOver"), std::string::npos) << seams.Text();

  seams.Clear();
  second->Hit(40, nullptr, nullptr, 1);
  EXPECT_EQ(KilledEnemies(), 2);
  EXPECT_NE(seams.Text().find("OpenCmbVictory"), std::string::npos) << seams.Text();
  EXPECT_EQ(seams.Text().find("OpenCmbGameOver"), std::string::npos) << seams.Text();
}

TEST_F(FighterHitsTest, VictoryIsCheckedOnlyInACombatLevel) {
  SeamRecorder seams;
  Make("barrel", Fighters().Set("explosive", 1));  // not an opponent
  EXPECT_EQ(CheckCombatVictory(), 0);
  UseCombatLevel();
  Fighter* monster = Make("monster");
  EXPECT_EQ(CheckCombatVictory(), 0);
  monster->enabled = 0;
  EXPECT_EQ(CheckCombatVictory(), 1);
  EXPECT_NE(seams.Text().find("OpenCmbVictory"), std::string::npos);
}

// The hit-point text: the loss colour with the bonus after a plus, or the gain colour.
TEST_F(FighterHitsTest, HitPointTexts) {
  Fighter* fighter = Make("f");
  fighter->ShowHpChange(-8, 4);
  fighter->ShowHpChange(-8, 0);
  fighter->ShowHpChange(12, 3);
  fighter->ShowHpChange(0, 0);
  EXPECT_EQ(CallsOf("SpawnTextEffect"),
            "SpawnTextEffect(f \"8+4\" scale 0.80 delay 0 colour 1.000 0.000 0.000) "
            "SpawnTextEffect(f \"8\" scale 0.80 delay 0 colour 1.000 0.000 0.000) "
            "SpawnTextEffect(f \"12+3\" scale 0.80 delay 0 colour 0.000 1.000 0.000) "
            "SpawnTextEffect(f \"0\" scale 0.80 delay 0 colour 0.000 1.000 0.000)");
}

}  // namespace
