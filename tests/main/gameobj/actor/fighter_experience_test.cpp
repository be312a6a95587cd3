// Experience and levels (past the last level included), weapon skills and practice, the kill
// tally, the battle report's reset and the statistics of the hero screens.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/strarray/str_array.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"

namespace {

using FighterExperienceTest = FighterTest;

TEST_F(FighterExperienceTest, TheExperienceTableAndItsEnds) {
  const int32_t table[] = {0,      220,    450,     705,     1010,    1385,   1910,
                           2720,   4260,   8745,    17490,   34980,   69960,  139920,
                           279840, 559680, 1119360, 2238720, 4477440, 8954880};
  for (int32_t level = 0; level < 20; ++level)
    EXPECT_EQ(Fighter::ExperienceForLevel(level), table[level]) << level;
  for (int32_t level : {20, 21, 1000, -1, -20, std::numeric_limits<int32_t>::min()})
    EXPECT_EQ(Fighter::ExperienceForLevel(level), 0) << level;
  const int32_t practice[] = {0, 2, 4, 6, 9, 12, 15, 19, 23, 28, 1000000};
  for (int32_t level = 0; level <= 10; ++level)
    EXPECT_EQ(Fighter::PracticeForLevel(level), practice[level]) << level;
  for (int32_t level : {11, 50, -1})
    EXPECT_EQ(Fighter::PracticeForLevel(level), std::numeric_limits<int32_t>::max()) << level;
}

// The level rises while the experience passes the current level's entry, 5 points a level;
// at the last level it stays, whatever the experience.
TEST_F(FighterExperienceTest, LevellingUpCountsFivePointsALevelAndStopsAtTheLast) {
  struct Case {
    int32_t level, experience, pending;
    int32_t newLevel, points;
  };
  const Case cases[] = {
      {3, 700, 20, 4, 5},             // 720 > 705
      {3, 700, 400, 5, 10},           // 1100 > 1010, not > 1385
      {3, 700, 5, 3, 0},              // 705 is not more than 705
      {0, 0, 220, 1, 5},              // past 0, not past 220
      {0, 0, 221, 2, 10},             // past 0 and 220
      {0, 0, 9000000, 19, 95},        // the whole table at once
      {18, 4477441, 5000000, 19, 5},  //
      {19, 9000000, 1, 19, 0},        // past the table: no endless rise
      {19, 100, 50000000, 19, 0},     //
      {25, 100, 1, 25, 0},            // a level beyond the table stays
  };
  cfcLevelGain[0] = 255;
  cfcLevelGain[1] = 51;
  cfcLevelGain[2] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.experience) + " +" +
                 std::to_string(c.pending));
    ClearWorld(0);
    StandInCalls().clear();
    TestHero* hero =
        Make<TestHero>("ann", Fighters().Set("level", c.level).Set("experience", c.experience));
    hero->experienceAct = c.pending;
    hero->experienceGained = 10;
    hero->ApplyExperience();
    EXPECT_EQ(*hero->level, c.newLevel);
    EXPECT_EQ(*hero->experience, c.experience + c.pending);
    EXPECT_EQ(hero->experienceGained, 10 + c.pending);
    EXPECT_EQ(hero->experienceAct, 0);
    if (c.points == 0) {
      EXPECT_EQ(CallsOf("SpawnTextEffect") + CallsOf("OpenHeroStats"), "");
      continue;
    }
    EXPECT_EQ(CallsOf("SpawnTextEffect"), std::string("SpawnTextEffect(ann \"") + GetText(524) +
                                              "\" scale 0.80 delay 75 colour 1.000 0.200 0.000)");
    EXPECT_EQ(CallsOf("OpenHeroStats"),
              "OpenHeroStats(ann 250 40 1 " + std::to_string(c.points) + ")");
  }
}

// Only a hero gets the statistics screen, and it is the hero that levelled, not the selected
// one; any fighter shows the text.
TEST_F(FighterExperienceTest, OnlyTheHeroWhoLevelledGetsTheStatisticsScreen) {
  TestHero* ann = Make<TestHero>("ann");
  TestHero* bob = Make<TestHero>("bob");
  Fighter* monster = Make("monster");
  ann->nameID = 1;
  bob->nameID = 2;
  RefreshHeroList();
  ASSERT_EQ(SelectedHero(), ann);
  StandInCalls().clear();
  bob->experienceAct = 300;
  bob->ApplyExperience();
  monster->experienceAct = 300;
  monster->ApplyExperience();
  EXPECT_EQ(*monster->level, 2);
  EXPECT_EQ(CallsOf("OpenHeroStats"), "OpenHeroStats(bob 250 40 1 10)");
  EXPECT_EQ(CallsOf("SpawnTextEffect").find("SpawnTextEffect(bob "), 0u);
  EXPECT_NE(CallsOf("SpawnTextEffect").find("SpawnTextEffect(monster "), std::string::npos);
}

TEST_F(FighterExperienceTest, HugeExperienceSaturates) {
  Fighter* fighter = Make("old", Fighters().Set("experience", 2147483000));
  fighter->experienceAct = 1000;
  fighter->experienceGained = 2147483000;
  fighter->ApplyExperience();
  EXPECT_EQ(*fighter->experience, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(fighter->experienceGained, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(*fighter->level, 19);
}

// A new kind starts at level 1 with its first use; the rises come at the 2nd, 4th, ... 28th
// use, and none after that.
TEST_F(FighterExperienceTest, PracticeThresholdsAreCumulative) {
  TestHero* hero = Make<TestHero>("hero");
  EXPECT_EQ(hero->GetWeaponSkillLevel(500), 1);  // no entry yet
  EXPECT_EQ(hero->GetWeaponSkillPercent(500), 10);
  std::string rises;
  for (int32_t use = 1; use <= 40; ++use)
    if (hero->AddWeaponPractice(500) != 0) rises += std::to_string(use) + " ";
  EXPECT_EQ(rises, "2 4 6 9 12 15 19 23 28 ");
  EXPECT_EQ(hero->GetWeaponSkillLevel(500), 10);
  EXPECT_EQ(hero->GetWeaponSkillPercent(500), 100);
  EXPECT_EQ(hero->weaponSkillCnt, 13);
  EXPECT_EQ(hero->weaponSkill[12].uses, 40);
}

TEST_F(FighterExperienceTest, SkillLevelsOfHeroesAndOthers) {
  TestHero* hero = Make<TestHero>("hero");
  Fighter* monster = Make("monster");
  // An initial kind is outside the skill system: always 100 percent, never practised.
  for (int32_t use = 0; use < 30; ++use) EXPECT_EQ(hero->AddWeaponPractice(33), 0);
  EXPECT_EQ(hero->GetWeaponSkillLevel(33), 0);
  EXPECT_EQ(hero->GetWeaponSkillPercent(33), 100);
  EXPECT_EQ(hero->weaponSkill[1].uses, 0);
  // A monster is always at level 10 and does not practise.
  EXPECT_EQ(monster->GetWeaponSkillLevel(500), 10);
  EXPECT_EQ(monster->GetWeaponSkillPercent(33), 100);
  EXPECT_EQ(monster->AddWeaponPractice(500), 0);
  EXPECT_EQ(monster->weaponSkillCnt, 12);
  // Set levels: an existing entry changes, a new one is appended with no uses.
  hero->SetWeaponSkillLevel(33, 4);
  EXPECT_EQ(hero->GetWeaponSkillPercent(33), 40);
  hero->SetWeaponSkillLevel(700, 12);
  EXPECT_EQ(hero->weaponSkillCnt, 13);
  EXPECT_EQ(hero->weaponSkill[12].uses, 0);
  EXPECT_EQ(hero->GetWeaponSkillPercent(700), 120);
  // Beyond the practice table no use raises the level.
  for (int32_t use = 0; use < 100; ++use) EXPECT_EQ(hero->AddWeaponPractice(700), 0);
  EXPECT_EQ(hero->GetWeaponSkillLevel(700), 12);
  hero->SetWeaponSkillLevel(701, -3);
  EXPECT_EQ(hero->GetWeaponSkillPercent(701), 100);
  EXPECT_EQ(hero->AddWeaponPractice(701), 0);
}

// A full skill table or tally takes no new kind; the kinds already in it go on counting.
TEST_F(FighterExperienceTest, FullTablesIgnoreFurtherAppends) {
  TestHero* hero = Make<TestHero>("hero");
  for (int32_t kind = 2000; hero->weaponSkillCnt < kWeaponSkillCapacity; ++kind)
    hero->SetWeaponSkillLevel(kind, 2);
  hero->SetWeaponSkillLevel(9000, 5);
  EXPECT_EQ(hero->AddWeaponPractice(9001), 0);
  EXPECT_EQ(hero->weaponSkillCnt, kWeaponSkillCapacity);
  EXPECT_EQ(hero->GetWeaponSkillLevel(9000), 1);
  EXPECT_EQ(hero->GetWeaponSkillLevel(9001), 1);
  for (int32_t use = 1; use <= 3; ++use) EXPECT_EQ(hero->AddWeaponPractice(2000), 0);
  EXPECT_EQ(hero->AddWeaponPractice(2000), 1);  // the 4th use raises level 2

  hero->IncWeaponCounter(100);
  hero->IncWeaponCounter(101);
  hero->IncWeaponCounter(100);
  ASSERT_EQ(hero->killTallyCnt, 2);
  EXPECT_EQ(hero->killTally[0].kind, 100);
  EXPECT_EQ(hero->killTally[0].kills, 2);
  EXPECT_EQ(hero->killTally[1].kills, 1);
  for (int32_t kind = 102; hero->killTallyCnt < kKillTallyCapacity; ++kind)
    hero->IncWeaponCounter(kind);
  hero->IncWeaponCounter(5000);
  EXPECT_EQ(hero->killTallyCnt, kKillTallyCapacity);
  hero->IncWeaponCounter(101);
  EXPECT_EQ(hero->killTally[1].kills, 2);

  hero->experienceGained = 40;
  hero->ClearCombatStats();
  EXPECT_EQ(hero->killTallyCnt, 0);
  EXPECT_EQ(hero->experienceGained, 0);
}

TEST_F(FighterExperienceTest, TheStatisticsOfTheHeroScreens) {
  Fighter* fighter = Make("stats", Fighters()
                                       .Set("hp", 12)
                                       .Set("max_hp", 40)
                                       .Set("luck", 7.5)
                                       .Set("rage", 2)
                                       .Set("max_rage", 5)
                                       .Set("accuracy", 61.25)
                                       .Set("counterAttack", 3.5)
                                       .Set("experience", 500)
                                       .Set("level", 3)
                                       .Set("walk_range", 6));
  using Getter = void (Fighter::*)(float*, float*, float*);
  struct Case {
    const char* name;
    Getter getter;
    float value, maximum;
  };
  const Case cases[] = {
      {"hp", &Fighter::GetHpStat, 12.0f, 40.0f},
      {"luck", &Fighter::GetLuckStat, 7.5f, 100.0f},
      {"rage", &Fighter::GetRageStat, 2.0f, 5.0f},
      {"accuracy", &Fighter::GetAccuracyStat, 61.25f, 100.0f},
      {"counterAttack", &Fighter::GetCounterAttackStat, 3.5f, 100.0f},
      {"experience", &Fighter::GetExperienceStat, 500.0f, 705.0f},
      {"level", &Fighter::GetLevelStat, 3.0f, -1.0f},  // no maximum
      {"walk_range", &Fighter::GetWalkRangeStat, 6.0f, -1.0f},
  };
  for (const Case& c : cases) {
    float value = -1.0f, maximum = -1.0f, scale = -1.0f;
    (fighter->*c.getter)(&value, &maximum, &scale);
    EXPECT_FLOAT_EQ(value, c.value) << c.name;
    EXPECT_FLOAT_EQ(maximum, c.maximum) << c.name;
    EXPECT_FLOAT_EQ(scale, 1.0f) << c.name;
  }
  *fighter->level = 20;  // past the table: the maximum reads 0
  float value = 0.0f, maximum = -1.0f, scale = 0.0f;
  fighter->GetExperienceStat(&value, &maximum, &scale);
  EXPECT_FLOAT_EQ(maximum, 0.0f);
}

}  // namespace
