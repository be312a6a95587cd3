// The roll and its resolution on chosen draws: the hit test, the dodger's rule, the skill
// scaling with its spread, critical hits and rage, the plain damage of bombs, distractors and
// explosions; misses with their texts and sounds, experience and kills credited, weapon skill,
// the damage's variation, the rounds spent, the credited owner of a time bomb, and a resolution
// that kills a hero and the last monster together.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/strarray/str_array.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/location_builder.h"

namespace {

// A weapon whose class makes the hit test, as the firearms' will.
class SharpWeapon : public Weapon {
 public:
  using Weapon::Weapon;
  int32_t CanMiss() override { return 1; }
};

// The uses counted of the kind, -1 without an entry.
int32_t Uses(const Fighter& fighter, int32_t kind) {
  for (int32_t i = 0; i < fighter.weaponSkillCnt; ++i)
    if (fighter.weaponSkill[i].kind == kind) return fighter.weaponSkill[i].uses;
  return -1;
}

class CombatArena : public Level {
 public:
  using Level::Level;
  int32_t IsCombatLevel() override { return 1; }
};

class AttackTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    UseMap(12, 20);
    for (uint8_t* colour : {cfcMiss, cfcCriticalhit, cfcSkillGain, cfcExpGain}) colour[0] = 255;
  }
  void TearDown() override {
    for (uint8_t* colour : {cfcMiss, cfcCriticalhit, cfcSkillGain, cfcExpGain})
      colour[0] = colour[1] = colour[2] = 0;
    CurrentLevel = nullptr;
    arena_.reset();
    WeaponTest::TearDown();
  }
  // The outcome the roll stored.
  static std::string Outcome(const Weapon& w) {
    return "missed " + std::to_string(w.missedShot) + " critical " +
           std::to_string(w.criticalShot) + " power " + std::to_string(w.explosionPower) + " exp " +
           std::to_string(w.experiencePower);
  }
  void UseCombatArena() {
    arena_ = std::make_unique<CombatArena>(Script("arena", LocationBuilder::LevelScript()));
    CurrentLevel = arena_.get();
  }

 private:
  std::unique_ptr<CombatArena> arena_;
};

// One attack of a weapon of max_damage 20 from (2, 2) on (3, 2) (or from (10, 18) on (11, 18)),
// the draws given one by one: the hit test's, the spread's two, the two luck draws.
TEST_F(AttackTest, TheRollDecidesOnceForTheWholeAttack) {
  struct Case {
    const char* name;
    bool sharp;  // the class makes the hit test
    int32_t percent = 100, classType = 0, maxDamage = 20;
    enum { kNone, kMonster, kHero } attacker = kMonster;
    double accuracy = 75.0, luck = 0.0;
    int32_t rage = 0;
    bool target = true;
    int32_t charSize = 1, targetClass = 0;
    bool fixedCell = false;  // the attacker on (10, 18)
    std::vector<int> draws = {};
    const char* outcome;
    const char* texts = "";
  };
  const Case cases[] = {
      {.name = "a plain weapon never misses",
       .sharp = false,
       .accuracy = 0.0,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "the hit percentage scales the damage",
       .sharp = false,
       .percent = 25,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 5 exp 1"},
      {.name = "chance 77 against 78 misses",
       .sharp = true,
       .draws = {78},
       .outcome = "missed 1 critical 0 power 20 exp 20"},
      {.name = "chance 77 against 77 hits",
       .sharp = true,
       .draws = {77, 0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "accuracy 100 always hits",
       .sharp = true,
       .accuracy = 100.0,
       .draws = {100, 0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "rage halves the chance: 50 against 51",
       .sharp = true,
       .accuracy = 100.0,
       .rage = 1,
       .draws = {51},
       .outcome = "missed 1 critical 0 power 20 exp 20"},
      {.name = "a target of charSize 10 raises any chance to 100",
       .sharp = true,
       .accuracy = 0.0,
       .charSize = 10,
       .draws = {100, 0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "a miss on an empty tile makes no hit test",
       .sharp = true,
       .target = false,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "a dodger in the area makes the attack miss",
       .sharp = false,
       .targetClass = 18,
       .outcome = "missed 1 critical 0 power 20 exp 20"},
      {.name = "after a missed hit test too",
       .sharp = true,
       .targetClass = 18,
       .draws = {100},
       .outcome = "missed 1 critical 0 power 20 exp 20"},
      {.name = "but not from (10, 18)",
       .sharp = false,
       .targetClass = 18,
       .fixedCell = true,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      // Skill level 1 is 10 percent: half and a tenth of the other half.
      {.name = "a hero of skill level 1 deals 55 percent",
       .sharp = false,
       .attacker = Case::kHero,
       .luck = 30.0,
       .draws = {0, 0, 50, 50},
       .outcome = "missed 0 critical 0 power 11 exp 1"},
      {.name = "the largest spread up gives all",
       .sharp = false,
       .attacker = Case::kHero,
       .draws = {100, 0, 50, 50},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "the largest spread down gives half",
       .sharp = false,
       .attacker = Case::kHero,
       .draws = {100, 1, 50, 50},
       .outcome = "missed 0 critical 0 power 10 exp 1"},
      {.name = "a spread of 50^8 x 1e-16 is nothing",
       .sharp = false,
       .attacker = Case::kHero,
       .draws = {50, 0, 50, 50},
       .outcome = "missed 0 critical 0 power 11 exp 1"},
      {.name = "both luck draws below the truncated luck: critical",
       .sharp = false,
       .attacker = Case::kHero,
       .luck = 30.9,
       .draws = {0, 0, 29, 29},
       .outcome = "missed 0 critical 1 power 13 exp 1",
       .texts = "SpawnTextEffect(attacker \"Not Defined\" scale 0.75 delay 0 colour 1.000 0.000 "
                "0.000)"},
      {.name = "a luck draw at the luck is none",
       .sharp = false,
       .attacker = Case::kHero,
       .luck = 30.9,
       .draws = {0, 0, 29, 30},
       .outcome = "missed 0 critical 0 power 11 exp 1"},
      {.name = "luck 0 never",
       .sharp = false,
       .attacker = Case::kHero,
       .draws = {0, 0, 0, 0},
       .outcome = "missed 0 critical 0 power 11 exp 1"},
      {.name = "a monster never, whatever its luck",
       .sharp = false,
       .luck = 100.0,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 20 exp 1"},
      {.name = "no critical on 3 or less",
       .sharp = false,
       .maxDamage = 5,
       .attacker = Case::kHero,
       .luck = 100.0,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 2 exp 1"},
      {.name = "rage doubles after the critical",
       .sharp = false,
       .attacker = Case::kHero,
       .luck = 30.0,
       .rage = 2,
       .draws = {0, 0, 0, 0},
       .outcome = "missed 0 critical 1 power 26 exp 1",
       .texts = "SpawnTextEffect(attacker \"Not Defined\" scale 0.75 delay 0 colour 1.000 0.000 "
                "0.000)"},
      {.name = "rage doubles a plain hit",
       .sharp = false,
       .rage = 1,
       .draws = {0, 0},
       .outcome = "missed 0 critical 0 power 40 exp 1"},
      {.name = "a time bomb's weapon keeps the plain damage",
       .sharp = false,
       .classType = 9,
       .attacker = Case::kHero,
       .luck = 100.0,
       .outcome = "missed 0 critical 0 power 20 exp 20"},
      {.name = "so does a distractor's",
       .sharp = false,
       .classType = 18,
       .attacker = Case::kHero,
       .luck = 100.0,
       .outcome = "missed 0 critical 0 power 20 exp 20"},
      {.name = "without an attacker the plain percentage",
       .sharp = true,
       .percent = 50,
       .attacker = Case::kNone,
       .outcome = "missed 0 critical 0 power 10 exp 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    UseMap(12, 20);
    const int32_t col = c.fixedCell ? 10 : 2, row = c.fixedCell ? 18 : 2;
    const TestWeaponStats stats = {.classType = c.classType, .maxDamage = c.maxDamage};
    const WeaponPattern pattern = WeaponPattern().Single(1, 0, c.percent);
    Weapon* weapon = c.sharp ? MakeWeapon<SharpWeapon>("gun", stats, pattern)
                             : MakeWeapon("gun", stats, pattern);
    Fighter* attacker = nullptr;
    if (c.attacker != Case::kNone)
      attacker =
          Stand("attacker", col, row, Fighters().Set("accuracy", c.accuracy).Set("luck", c.luck),
                c.attacker == Case::kHero);
    if (attacker != nullptr) attacker->rageReady = c.rage;
    // A fighter of charSize 10 covers no cells: it stands on its cell as size 1 first.
    if (c.target)
      *Stand("target", col + 1, row, Fighters().Set("classType", c.targetClass))->charSize =
          c.charSize;
    StandInCalls().clear();
    Draws().assign(c.draws.begin(), c.draws.end());
    DrawCount() = 0;
    EXPECT_EQ(weapon->RollAttack(attacker, col, row, col + 1, row), 1);
    EXPECT_EQ(Outcome(*weapon), c.outcome);
    EXPECT_EQ(DrawCount(), int(c.draws.size()));  // every draw the rules make, none more
    EXPECT_EQ(CallsOf("SpawnTextEffect"), c.texts);
  }
}

// A tile that yields no percentage answers 0 and leaves the last outcome as it was.
TEST_F(AttackTest, ATileWithoutAPercentageStoresNothing) {
  Weapon* weapon = MakeWeapon("gun", {.maxDamage = 20}, WeaponPattern().Single(1, 0, 0));
  Fighter* attacker = Stand("attacker", 2, 2);
  Stand("target", 3, 2);
  weapon->missedShot = 7;
  weapon->explosionPower = 33;
  weapon->criticalShot = 5;
  EXPECT_EQ(weapon->RollAttack(attacker, 2, 2, 3, 2), 0);  // 0 percent
  EXPECT_EQ(weapon->RollAttack(attacker, 2, 2, 2, 3), 0);  // not in the pattern
  EXPECT_EQ(Outcome(*weapon), "missed 7 critical 5 power 33 exp 0");
  EXPECT_EQ(DrawCount(), 0);
}

// A miss shows the miss text over each target and plays a miss sound for each, chosen by a draw;
// nothing is hit and nobody is credited; the damage still varies and a round is spent.
TEST_F(AttackTest, AMissOnThreeTargetsShowsThreeTextsAndPlaysThreeSounds) {
  Weapon* weapon =
      MakeWeapon("gun", {.maxDamage = 20, .ammoUsed = 9, .extraExperience = 4, .owner = "attacker"},
                 WeaponPattern().Single(1, 0).Area(0, {{0, 0}, {0, 1}, {1, 0}}));
  Item* clip = Ammo("clip", 9, "attacker", 3);
  Fighter* attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
  Stand("a", 3, 2);
  Stand("b", 3, 3);
  Stand("c", 4, 2);
  weapon->missedShot = 1;
  weapon->explosionPower = 100;
  StandInCalls().clear();
  Draws() = {0, 1, 0, 3};
  EXPECT_EQ(weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1), 1);
  const std::string miss = " \"Not Defined\" scale 0.75 delay 0 colour 1.000 0.000 0.000)";
  EXPECT_EQ(CallsOf("SpawnTextEffect"),
            "SpawnTextEffect(a" + miss + " SpawnTextEffect(b" + miss + " SpawnTextEffect(c" + miss);
  EXPECT_EQ(calls.Text(),
            "PlaySoundDelayed(miss01 12) PlaySoundDelayed(miss02 12) PlaySoundDelayed(miss01 12) "
            "UpdateAmmoCount(1)");
  EXPECT_EQ(weapon->explosionPower, 83);  // the fourth draw: -17 percent
  EXPECT_EQ(attacker->experienceAct, 0);
  EXPECT_EQ(*clip->counter, 2);
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(*static_cast<Fighter*>(FindObjectByName(name))->hp, 30) << name;
}

// A hit credits the hit points lost x 1.75 and, for an opponent's death, a fifth of its maximum
// and a kill of its kind; then extraExperience, the experience text 40 ticks later and the
// experience itself. Killing a hero, a movable or an explosive fighter credits the loss alone.
TEST_F(AttackTest, AHitCreditsTheLossAndAKillOfAnOpponent) {
  struct Case {
    const char* name;
    bool hero;
    int32_t movable, explosive;
    int32_t hp;
    int32_t experience;  // credited, extraExperience 5 included
    int32_t kills;
    const char* texts;
  };
  // 20 damage, taken from behind (+4) as the fighters face +x: 24, 12 of them on a 12 hp target.
  const Case cases[] = {
      {"a wounded monster", false, 0, 0, 40, 24 * 7 / 4 + 5, 0, "47"},
      {"a killed monster", false, 0, 0, 12, 21 + 6 + 5, 1, "32"},
      {"a killed hero", true, 0, 0, 12, 21 + 5, 0, "26"},
      {"a pushed barrel", false, 1, 0, 12, 21 + 5, 0, "26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    UseMap(8, 8);
    Weapon* weapon =
        MakeWeapon("gun", {.maxDamage = 20, .extraExperience = 5}, WeaponPattern().Single(1, 0));
    Fighter* attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
    Fighter* target = Stand("target", 3, 2,
                            Fighters()
                                .Set("hp", c.hp)
                                .Set("max_hp", 30)
                                .Set("movable", c.movable)
                                .Set("explosive", c.explosive),
                            c.hero);
    target->nameID = 77;
    weapon->explosionPower = 20;
    StandInCalls().clear();
    EXPECT_EQ(weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1), 1);
    EXPECT_EQ(*attacker->experience, c.experience);
    EXPECT_EQ(attacker->experienceAct, 0);
    EXPECT_EQ(attacker->killTallyCnt, c.kills);
    if (c.kills != 0) {
      EXPECT_EQ(attacker->killTally[0].kind, 77);
      EXPECT_EQ(attacker->killTally[0].kills, 1);
    }
    const std::string texts = CallsOf("SpawnTextEffect");
    EXPECT_NE(texts.find("SpawnTextEffect(attacker \"" + std::string(c.texts) +
                         " Not Defined\" scale 0.60 delay 40 colour 1.000 0.000 0.000)"),
              std::string::npos)
        << texts;
  }
}

// A credited fighter that is no hero, or has died, keeps its experience pending: no text, no
// rise. Without an attacker nobody is credited, and the hits still land.
TEST_F(AttackTest, OnlyALivingHeroTurnsPendingExperienceIntoExperience) {
  Weapon* weapon = MakeWeapon("gun", {.maxDamage = 10}, WeaponPattern().Single(1, 0));
  Fighter* monster = Stand("monster", 2, 2);
  Fighter* target = Stand("target", 3, 2);
  weapon->explosionPower = 4;
  weapon->ResolveAttack(monster, 2, 2, 3, 2, 1);
  EXPECT_EQ(monster->experienceAct, 14);  // (4 + 4 from behind) x 1.75
  EXPECT_EQ(*monster->experience, 0);
  Fighter* hero = Stand("hero", 2, 3, Fighters().Set("level", 5), true);
  hero->combat.dying = 1;
  StandInCalls().clear();
  weapon->ResolveAttack(hero, 2, 3, 3, 3, 1);  // nobody there: nothing credited
  weapon->ResolveAttack(hero, 2, 2, 3, 2, 1);
  EXPECT_GT(hero->experienceAct, 0);
  EXPECT_EQ(*hero->experience, 0);
  EXPECT_EQ(CallsOf("SpawnTextEffect").find("delay 40"), std::string::npos);
  const int32_t before = *target->hp;
  weapon->ResolveAttack(nullptr, 2, 2, 3, 2, 1);
  EXPECT_LT(*target->hp, before);
}

// The apply flag 0 only shows the hit: no hit points lost, so nothing credited.
TEST_F(AttackTest, ShownHitsCostNothing) {
  Weapon* weapon = MakeWeapon("gun", {.maxDamage = 10}, WeaponPattern().Single(1, 0));
  Fighter* attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
  Fighter* target = Stand("target", 3, 2);
  weapon->explosionPower = 25;
  EXPECT_EQ(weapon->ResolveAttack(attacker, 2, 2, 3, 2, 0), 1);
  EXPECT_EQ(*target->hp, 30);
  EXPECT_EQ(target->lastAttacker, attacker);
  EXPECT_EQ(attacker->experienceAct + *attacker->experience, 0);
}

// Practice with the weapon's kind after every hit; the text 3 ticks later when the level rises.
// A miss, an empty tile and the barrel's explosion practise nothing.
TEST_F(AttackTest, WeaponSkillRisesWithPractice) {
  Weapon* weapon =
      MakeWeapon("gun", {.maxDamage = 10}, WeaponPattern().Single(1, 0).Single(0, 1), 600);
  Fighter* attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
  Stand("target", 3, 2, Fighters().Set("hp", 500).Set("max_hp", 500));
  weapon->explosionPower = 1;
  StandInCalls().clear();
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  EXPECT_EQ(CallsOf("SpawnTextEffect").find("delay 3 "), std::string::npos);
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);  // the second use raises level 1
  EXPECT_NE(CallsOf("SpawnTextEffect")
                .find("SpawnTextEffect(attacker \"Not Defined\" scale 0.60 delay 3 colour 1.000 "
                      "0.000 0.000)"),
            std::string::npos)
      << CallsOf("SpawnTextEffect");
  EXPECT_EQ(attacker->GetWeaponSkillLevel(600), 2);
  EXPECT_EQ(Uses(*attacker, 600), 2);
  weapon->missedShot = 1;
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  weapon->missedShot = 0;
  weapon->ResolveAttack(attacker, 2, 2, 2, 3, 1);  // an empty tile: no target
  EXPECT_EQ(Uses(*attacker, 600), 2);
  Weapon* barrel =
      MakeWeapon("barrel", {.classType = 17, .maxDamage = 10}, WeaponPattern().Single(1, 0), 600);
  barrel->explosionPower = 1;
  barrel->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  EXPECT_EQ(Uses(*attacker, 600), 2);
}

// Each resolution varies the damage for the next by +10, -10, +17 or -17 percent, picked by a
// draw in that order, and spends a round.
TEST_F(AttackTest, EachResolutionVariesTheDamageAndSpendsARound) {
  Weapon* weapon = MakeWeapon("gun", {.maxDamage = 10, .ammoUsed = 9, .owner = "attacker"},
                              WeaponPattern().Single(1, 0));
  Item* clip = Ammo("clip", 9, "attacker", 10);
  Fighter* attacker = Stand("attacker", 2, 2);
  Stand("target", 3, 2, Fighters().Set("hp", 5000).Set("max_hp", 5000));
  const int32_t powers[] = {110, 90, 117, 83};
  for (int32_t pick = 0; pick < 4; ++pick) {
    weapon->explosionPower = 100;
    Draws() = {pick};
    weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
    EXPECT_EQ(weapon->explosionPower, powers[pick]) << pick;
  }
  EXPECT_EQ(*clip->counter, 6);
  weapon->explosionPower = 7;
  Draws() = {3};
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  EXPECT_EQ(weapon->explosionPower, 6);  // 7 - 7 x 17 / 100 truncated
}

// Without a roll since the game was loaded (Restore sets -1) nothing resolves.
TEST_F(AttackTest, NoPendingRollResolvesNothing) {
  Weapon* weapon = MakeWeapon("gun", {.maxDamage = 10, .ammoUsed = 9, .owner = "attacker"},
                              WeaponPattern().Single(1, 0));
  Item* clip = Ammo("clip", 9, "attacker", 10);
  Fighter* attacker = Stand("attacker", 2, 2);
  Fighter* target = Stand("target", 3, 2);
  weapon->explosionPower = 5;
  weapon->explodeDelay = 4;
  weapon->Restore();
  EXPECT_EQ(weapon->explosionPower, -1);
  EXPECT_EQ(weapon->explodeDelay, 0);
  EXPECT_EQ(weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1), 0);
  EXPECT_EQ(*target->hp, 30);
  EXPECT_EQ(*clip->counter, 10);
  EXPECT_EQ(DrawCount(), 0);
}

// A time bomb's explosion credits the hero that placed it, not the bomb.
TEST_F(AttackTest, ABombsExplosionCreditsItsOwner) {
  Weapon* weapon = MakeWeapon("bang", {.classType = 9, .maxDamage = 10},
                              WeaponPattern().Single(0, 0).Area(0, {{0, 0}, {1, 0}}));
  Fighter* hero = Stand("hero", 0, 0, Fighters().Set("level", 5), true);
  auto* bomb = new TimeBomb(Script("bomb", Fighters().Text()));
  AddObject(bomb);
  bomb->PlaceOnCell(2, 2, 0.0f);
  bomb->SetOwner(hero);
  Stand("target", 3, 2);
  ASSERT_EQ(weapon->RollAttack(bomb, 2, 2, 2, 2), 1);
  weapon->ResolveAttack(bomb, 2, 2, 2, 2, 1);
  EXPECT_GT(*hero->experience, 0);
  EXPECT_EQ(bomb->experienceAct, 0);
}

// One resolution killing a hero and the last monster opens the game over only; killing the last
// monster alone opens the victory once.
TEST_F(AttackTest, AHeroAndTheLastMonsterKilledTogetherIsGameOver) {
  UseCombatArena();
  Weapon* weapon = MakeWeapon("blast", {.maxDamage = 10},
                              WeaponPattern().Single(1, 0).Area(0, {{0, 0}, {1, 0}}));
  Fighter* attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
  Stand("monster", 3, 2, Fighters().Set("hp", 5));
  Stand("friend", 4, 2, Fighters().Set("hp", 5), true);
  weapon->explosionPower = 50;
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  EXPECT_EQ(calls.Text(), "OpenCmbGameOver");

  ClearWorld(0);
  UseMap(8, 8);
  calls.calls.clear();
  weapon = MakeWeapon("blast", {.maxDamage = 10},
                      WeaponPattern().Single(1, 0).Area(0, {{0, 0}, {1, 0}}));
  attacker = Stand("attacker", 2, 2, Fighters().Set("level", 5), true);
  Stand("monster", 3, 2, Fighters().Set("hp", 5));
  Stand("other", 4, 2, Fighters().Set("hp", 5));
  weapon->explosionPower = 50;
  weapon->ResolveAttack(attacker, 2, 2, 3, 2, 1);
  EXPECT_EQ(calls.Text(), "OpenCmbVictory");
}

}  // namespace
