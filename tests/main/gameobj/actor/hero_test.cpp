// The fighter factory's class table on built ".hro" and ".ftr" scripts, the created heroes, the
// restored current object, and the hero classes: their answers, Lamare's death and the monitor.
#include "main/gameobj/actor/hero.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/seam_recorder.h"

namespace {

class HeroTest : public FighterTest {
 protected:
  Fighter* Create(const std::string& name, const FighterScriptBuilder& script, int32_t hero) {
    GameObject* made = CreateFighter(Script(name, script.Text()), hero);
    EXPECT_NE(made, nullptr);
    if (made == nullptr) return nullptr;
    AddObject(made);
    return static_cast<Fighter*>(made);
  }
};

TEST_F(HeroTest, TheClassTypePicksTheClass) {
  struct Case {
    int32_t classType;
    const char* fromFighterFile;
    const char* fromHeroFile;
  };
  const Case cases[] = {
      {1, "FighterGarcia", "FighterGarcia"},
      {2, "Fighter", "Hero"},
      {3, "Fighter", "Hero"},
      {4, "Fighter", "Hero"},
      {5, "FighterMonitor", "FighterMonitor"},
      {6, "FighterSmokeRider", "FighterSmokeRider"},
      {7, "FighterGrandma", "FighterGrandma"},
      {8, "FighterGrandmaChild", "FighterGrandmaChild"},
      {9, "FighterStinger", "FighterStinger"},
      {10, "FighterFatman", "FighterFatman"},
      {11, "FighterIncubus", "FighterIncubus"},
      {12, "FighterCripple", "FighterCripple"},
      {13, "FighterPuppet", "FighterPuppet"},
      {14, "FighterGuard", "FighterGuard"},
      {15, "FighterJudge", "FighterJudge"},
      {16, "FighterJudgeChild", "FighterJudgeChild"},
      {17, "FighterSchizo", "FighterSchizo"},
      {18, "FighterMessiah", "FighterMessiah"},
      {19, "FighterLamare", "FighterLamare"},
      {20, "Fighter", "Hero"},
      {0, "Fighter", "Hero"},
      {-3, "Fighter", "Hero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classType);
    ClearWorld(0);
    ClearCreatedHeroes();
    Fighter* monster = Create("m", Fighters().Set("classType", c.classType), 0);
    Fighter* hero = Create("h", Fighters().Set("classType", c.classType), 1);
    EXPECT_STREQ(monster->GetClassName(), c.fromFighterFile);
    EXPECT_STREQ(hero->GetClassName(), c.fromHeroFile);
    // Whatever its class, a fighter from a hero file is a created hero.
    ASSERT_EQ(CreatedHeroes().size(), 1u);
    EXPECT_EQ(CreatedHeroes()[0], hero);
  }
}

// "class_init" runs before "init", both before the object exists, so they can pick the class;
// the current script object is back afterwards, even when the construction fails.
TEST_F(HeroTest, TheScriptsInitialisersRunFirstWithNoCurrentObject) {
  FighterScriptBuilder script = Fighters().Set("classType", 19);  // set by "init"
  script.Actor().Declare("int classInitRan;");
  script.Actor().Function("class_init", "classInitRan = 1; hp = 7;");
  Fighter* other = Make("other");
  CurrentScriptObject = other;
  GameObject* made = CreateFighter(Script("lamare", script.Text()), 1);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetClassName(), "FighterLamare");
  EXPECT_EQ(*made->scripter->FindIntVariable(FindNameId("classInitRan")), 1);
  EXPECT_EQ(*static_cast<Fighter*>(made)->hp, 30);  // "init" ran after "class_init"
  EXPECT_EQ(CurrentScriptObject, other);
  delete made;
  FighterScriptBuilder broken = Fighters().Without("aicDefense");
  EXPECT_THROW(CreateFighter(Script("broken", broken.Text()), 1), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Variable aicDefense not found"), nullptr);
  EXPECT_EQ(CurrentScriptObject, other);
  CurrentScriptObject = nullptr;
}

TEST_F(HeroTest, HeroesAnswerAsHeroes) {
  Fighter* hero = Create("hero", Fighters(), 1);
  EXPECT_EQ(hero->GetTypeCode(), kTypeHero);
  EXPECT_EQ(hero->IsHero(), 1);
  EXPECT_EQ(hero->IsFighter(), 1);
  EXPECT_EQ(hero->IsActor(), 1);
  EXPECT_EQ(hero->IsPersistent(), 1);
  EXPECT_EQ(hero->IsFixed(), 0);
  Written written = Write([&](DStream& text, DStream& blob) { hero->WriteAttributes(text, blob); });
  EXPECT_EQ(written.text.rfind("examGO=", 0), 0u) << written.text;  // the hero's own list first
  EXPECT_NE(written.text.find("\nstateEffectDone="), std::string::npos);  // then the fighter's
}

// Lamare's battle ends instead of Lamare dying: victory, or game over while it may not move.
TEST_F(HeroTest, LamareEndsTheBattleAndStaysOnItsCells) {
  for (int32_t moveLock : {0, 1}) {
    SCOPED_TRACE(moveLock);
    ClearWorld(0);
    SeamRecorder seams;
    UseMap(6, 6);
    Fighter* lamare =
        Create("lamare", Fighters().Set("classType", 19).Set("moveLock", moveLock), 1);
    lamare->PlaceOnCell(2, 2, 0);
    EXPECT_EQ(lamare->Hit(100, nullptr, nullptr, 1), 0);
    EXPECT_EQ(*lamare->hp, 1);
    EXPECT_EQ(lamare->combat.dying, 0);
    EXPECT_EQ(lamare->anim.disableIdleAnims, 1);
    EXPECT_EQ(CurrentCombatMap()->GetOccupant(2, 2), lamare);
    EXPECT_EQ(QueueText(*lamare), "19:death");
    const std::string calls = seams.Text();
    EXPECT_EQ(calls.find("OpenCmbVictory") != std::string::npos, moveLock == 0) << calls;
    EXPECT_EQ(calls.find("OpenCmbGameOver") != std::string::npos, moveLock != 0) << calls;
  }
}

// The monitor takes its damage with no back, records no attacker and shows no reaction.
TEST_F(HeroTest, TheMonitorIsHitWithoutAReaction) {
  Fighter* monitor = Create("monitor", Fighters().Set("classType", 5).Set("hp", 20), 1);
  Fighter* attacker = Make("attacker");
  *monitor->x = *monitor->y = *monitor->angle = 0.0f;
  *attacker->x = -10.0f;  // behind
  *attacker->y = 0.0f;
  StandInCalls().clear();
  EXPECT_EQ(monitor->Hit(5, nullptr, attacker, 1), 0);
  EXPECT_EQ(*monitor->hp, 15);
  EXPECT_EQ(monitor->lastAttacker, nullptr);
  EXPECT_EQ(CallsOf("SpawnParticleBurst") + CallsOf("SpawnDelayedLight"), "");
  EXPECT_EQ(monitor->Hit(5, nullptr, attacker, 0), 0);  // the reaction only: nothing
  EXPECT_EQ(*monitor->hp, 15);
  SeamRecorder seams;
  EXPECT_EQ(monitor->Hit(30, nullptr, attacker, 1), 1);
  EXPECT_NE(seams.Text().find("OpenCmbGameOver"), std::string::npos);
}

}  // namespace
