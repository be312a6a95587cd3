// The five fighters that are not combatants: obstacles, obstacle items, the two time bombs and
// the distractor. Their answers, their hits (only an explosive obstacle can be hurt), the
// object-file creators of obstacles and the registry's classes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/class_table.h"
#include "main/gameobj/actor/distractor.h"
#include "main/gameobj/actor/obstacle.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/object_files.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_script.h"

namespace {

class GridObjectsTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    InitClassRegistry();
  }
  // The class's object on a fighter script that would make a plain fighter an opponent.
  Fighter* MakeOf(const char* className, const std::string& name,
                  const FighterScriptBuilder& script = Fighters()) {
    GameObject* object = CreateObjectByClass(className, Script(name, script.Text()));
    AddObject(object);
    return static_cast<Fighter*>(object);
  }
  Weapon* MakeWeapon(const std::string& name, const TestWeaponStats& stats) {
    auto* weapon = new Weapon(Script(name, WeaponScriptText(stats)));
    AddObject(weapon);
    return weapon;
  }
};

TEST_F(GridObjectsTest, TheClassesAnswerAsNeitherCreaturesNorOpponents) {
  struct Case {
    const char* className;
    int32_t type, isFighter;
    const char* base;
  } cases[] = {{"Obstacle", kTypeObstacle, 1, "Fighter"},
               {"ObstacleItem", kTypeObstacleItem, 1, "Fighter"},
               {"TimeBomb", kTypeTimeBomb, 0, "Fighter"},
               {"TimeBombLarge", kTypeTimeBomb, 0, "TimeBomb"},
               {"Distractor", kTypeDistractor, 0, "Fighter"}};
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (const Case& c : cases) {
    Fighter* object = MakeOf(c.className, std::string("a") + c.className);
    EXPECT_STREQ(object->GetClassName(), c.className);
    EXPECT_EQ(object->GetTypeCode(), c.type) << c.className;
    EXPECT_EQ(object->IsFighter(), c.isFighter) << c.className;
    EXPECT_EQ(object->IsCreature(), 0) << c.className;
    EXPECT_EQ(object->IsFixed(), 0) << c.className;  // movable and explosive are 0
    EXPECT_EQ(AsFighter(object) != nullptr, c.isFighter == 1) << c.className;
    bool listed = false;
    for (int32_t i = 0; i < count; ++i)
      if (std::string(table[i].name) == c.className) {
        listed = true;
        EXPECT_STREQ(table[i].base, c.base) << c.className;
        EXPECT_EQ(table[i].typeCode, c.type) << c.className;
        EXPECT_EQ(table[i].ownAttributes, 0) << c.className;
        EXPECT_EQ(object->GetVariableManager(), &table[i].list()) << c.className;
      }
    EXPECT_TRUE(listed) << c.className;
  }
  EXPECT_EQ(static_cast<TimeBomb*>(MakeOf("TimeBomb", "b"))->countdown, 2);
  EXPECT_EQ(static_cast<TimeBomb*>(MakeOf("TimeBombLarge", "l"))->countdown, 6);
  EXPECT_EQ(static_cast<TimeBomb*>(MakeOf("TimeBomb", "o"))->owner, nullptr);
}

// Neither a rocket nor any other weapon hurts what cannot be damaged: the hit answers 0, the
// hit points stay and no reaction, blood or text shows. An explosive obstacle is hit as a
// fighter and an explosion destroys it.
TEST_F(GridObjectsTest, OnlyAnExplosiveObstacleTakesAHit) {
  SeamRecorder seams;
  UseMap(6, 6);
  TestWeaponStats explosion;
  explosion.damageType = 1;
  Weapon* rocket = MakeWeapon("rocket", explosion);
  Fighter* attacker = Make("attacker");
  struct Case {
    const char* className;
    int32_t explosive;
    int32_t answer, hpAfter;
  } cases[] = {{"Obstacle", 0, 0, 30}, {"ObstacleItem", 0, 0, 30},  {"ObstacleItem", 1, 0, 30},
               {"TimeBomb", 0, 0, 30}, {"TimeBombLarge", 1, 0, 30}, {"Distractor", 0, 0, 30},
               {"Obstacle", 1, 1, 0}};
  int made = 0;
  for (const Case& c : cases) {
    const std::string name = std::string("hit") + std::to_string(++made);
    Fighter* target = MakeOf(c.className, name, Fighters().Set("explosive", c.explosive));
    target->PlaceOnCell(made % 6, made / 6, 0);
    seams.Clear();
    if (c.answer == 0) {
      for (int32_t apply : {1, 0}) EXPECT_EQ(target->Hit(25, rocket, attacker, apply), 0) << name;
    } else {
      EXPECT_EQ(target->Hit(25, rocket, attacker, 1), c.answer) << name;
    }
    EXPECT_EQ(*target->hp, c.hpAfter) << c.className << " explosive " << c.explosive;
    if (c.answer == 0) {
      EXPECT_EQ(seams.Text(), "") << c.className;
      EXPECT_EQ(target->lastAttacker, nullptr) << c.className;
      EXPECT_EQ(target->to_kill, 0) << c.className;
    } else {
      EXPECT_EQ(target->to_kill, 1);  // blown up
      EXPECT_EQ(target->mapx, -1);
    }
  }
}

// ".obs" makes an Obstacle and ".obs_i" an ObstacleItem, named by the file up to its dot.
TEST_F(GridObjectsTest, ObjectFilesMakeTheObstacles) {
  scripts.Add("crate.obs", Fighters().Text());
  scripts.Add("relic.obs_i", Fighters().Text());
  struct Case {
    const char* file;
    const char* name;
    int32_t type;
  } cases[] = {{"crate.obs", "crate", kTypeObstacle}, {"relic.obs_i", "relic", kTypeObstacleItem}};
  for (const Case& c : cases) {
    std::unique_ptr<GameObject> object(CreateObjectFromFile(c.file));
    ASSERT_NE(object, nullptr) << c.file;
    EXPECT_EQ(object->GetTypeCode(), c.type) << c.file;
    EXPECT_STREQ(object->GetName(), c.name);
    EXPECT_EQ(WorldObjectListHead(), nullptr);  // the loader links it
  }
}

}  // namespace
