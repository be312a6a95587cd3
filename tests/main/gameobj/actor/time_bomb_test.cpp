// Time bombs and distractors on a built grid: names and counters, the refused placements, the
// countdown across enemy turns with the explosion through the temporary weapon, the label, the
// owner forgotten when its hero goes, and the large bomb's sweep over living and dead fighters.
#include "main/gameobj/actor/time_bomb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/gameobj/actor/distractor.h"
#include "main/gameobj/actor/obstacle.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/script/name_table.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_tunables.h"
#include "renderapi/render_state.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/gui_double.h"
#include "tests/support/location_builder.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_double.h"
#include "tests/support/weapon_script.h"

namespace {

class CombatArena : public Level {
 public:
  using Level::Level;
  int32_t IsCombatLevel() override { return 1; }
};

// Records the explosion's roll and resolve as the weapon saw them.
class ExplosionRecorder : public WeaponDouble {
 public:
  int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow) override {
    Note("roll", weapon, attacker, fromCol, fromRow, toCol, toRow, -1);
    return 1;
  }
  int32_t ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                        int32_t toCol, int32_t toRow, int32_t flag) override {
    Note("resolve", weapon, attacker, fromCol, fromRow, toCol, toRow, flag);
    return 1;
  }

  std::vector<std::string> calls;
  std::vector<const Weapon*> weapons;

 private:
  void Note(const char* what, Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
            int32_t toCol, int32_t toRow, int32_t flag) {
    auto* bomb = dynamic_cast<TimeBomb*>(attacker);
    const char* owner = bomb != nullptr && bomb->owner != nullptr ? bomb->owner->GetName() : "none";
    const bool timeBombWeapon = dynamic_cast<WeaponTimeBomb*>(&weapon) != nullptr;
    const bool listed = FindObjectByName(weapon.GetName()) != nullptr;
    char text[256];
    snprintf(text, sizeof text,
             "%s %s%s by %s owner %s %d,%d->%d,%d flag %d exploding %d missed %d listed %d", what,
             weapon.GetName(), timeBombWeapon ? "" : "(not a time-bomb weapon)",
             attacker != nullptr ? attacker->GetName() : "none", owner, fromCol, fromRow, toCol,
             toRow, flag, Weapons().WeaponTimeBombExploding(weapon), weapon.missedShot,
             listed ? 1 : 0);
    calls.emplace_back(text);
    weapons.push_back(&weapon);
  }
};

class TimeBombTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    scripts.Add("ft_time_bomb.ss", Fighters().Set("hp", 11).Text());
    scripts.Add("ft_time_bomb_large.ss", Fighters().Set("hp", 12).Text());
    scripts.Add("ft_distractor.ss", Fighters().Set("hp", 13).Text());
    scripts.Add("wp_timebomb_explode.s", WeaponScriptText({}));
    UseMap(8, 8);
    UseCombatLevel();
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level_.reset();
    FighterTest::TearDown();
  }

  void UseCombatLevel() {
    level_ = std::make_unique<CombatArena>(Script(
        "arena" + std::to_string(++levels_), LocationBuilder::LevelScript("int killedEnemies;")));
    CurrentLevel = level_.get();
  }
  static int32_t KilledEnemies() {
    return *CurrentLevel->scripter->FindIntVariable(FindNameId("killedEnemies"));
  }
  static TimeBomb* Bomb(const char* name) {
    return dynamic_cast<TimeBomb*>(FindObjectByName(name));
  }
  // How often the call appears in the log.
  static int Count(const std::string& log, const std::string& call) {
    int count = 0;
    for (size_t at = log.find(call); at != std::string::npos; at = log.find(call, at + 1)) ++count;
    return count;
  }

  std::unique_ptr<CombatArena> level_;
  int levels_ = 0;
};

TEST_F(TimeBombTest, PlacementNamesTheObjectsWithTheirScriptsAndOccupiesTheCell) {
  SeamRecorder seams;
  Fighter* hero = Make<TestHero>("hero");
  PlaceTimeBomb(1, 1, hero);
  PlaceTimeBomb(2, 1, nullptr);
  PlaceLargeTimeBomb(3, 1);
  PlaceDistractor(4, 1);
  PlaceDistractor(5, 1);
  const CombatMap& map = *CurrentCombatMap();
  struct Case {
    const char* name;
    int32_t col, hp, type, countdown;
    const char* className;
  } cases[] = {{"TimeBomb1", 1, 11, kTypeTimeBomb, 2, "TimeBomb"},
               {"TimeBomb2", 2, 11, kTypeTimeBomb, 2, "TimeBomb"},
               {"TimeBombLarge1", 3, 12, kTypeTimeBomb, 6, "TimeBombLarge"},
               {"Distractor1", 4, 13, kTypeDistractor, -1, "Distractor"},
               {"Distractor2", 5, 13, kTypeDistractor, -1, "Distractor"}};
  for (const Case& c : cases) {
    auto* object = dynamic_cast<Fighter*>(FindObjectByName(c.name));
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_STREQ(object->GetClassName(), c.className);
    EXPECT_EQ(object->GetTypeCode(), c.type) << c.name;
    EXPECT_EQ(*object->hp, c.hp) << c.name;  // each kind's own script
    EXPECT_EQ(map.GetOccupant(c.col, 1), object) << c.name;
    EXPECT_EQ(object->mapx, c.col) << c.name;
    EXPECT_EQ(object->mapy, 1) << c.name;
    EXPECT_FLOAT_EQ(*object->angle, 0.0f) << c.name;
    if (c.countdown >= 0) {
      EXPECT_EQ(static_cast<TimeBomb*>(object)->countdown, c.countdown) << c.name;
    }
  }
  EXPECT_EQ(Bomb("TimeBomb1")->owner, hero);
  EXPECT_EQ(Bomb("TimeBomb2")->owner, nullptr);
  EXPECT_EQ(Bomb("TimeBombLarge1")->owner, nullptr);
  // The small bomb and the distractor redraw the walk range; the script's large bomb does not.
  EXPECT_EQ(Count(seams.Text(), "RefreshCombatWalkRange()"), 4) << seams.Text();
}

TEST_F(TimeBombTest, RefusedPlacementsMakeAndCountNothing) {
  CombatMap& map = *CurrentCombatMap();
  map.CellAt(2, 2)->flags = 0;  // unusable
  Fighter* standing = Make("standing");
  standing->PlaceOnCell(3, 3, 0);
  struct Case {
    const char* what;
    int32_t col, row;
    bool combatLevel;
  } cases[] = {{"left of the grid", -1, 0, true}, {"below the grid", 0, 8, true},
               {"right of the grid", 8, 0, true}, {"an unusable cell", 2, 2, true},
               {"an occupied cell", 3, 3, true},  {"outside a combat level", 0, 0, false}};
  for (const Case& c : cases) {
    CurrentLevel = c.combatLevel ? level_.get() : nullptr;
    PlaceTimeBomb(c.col, c.row, nullptr);
    PlaceLargeTimeBomb(c.col, c.row);
    PlaceDistractor(c.col, c.row);
    EXPECT_EQ(FindObjectByType(kTypeTimeBomb), nullptr) << c.what;
    EXPECT_EQ(FindObjectByType(kTypeDistractor), nullptr) << c.what;
  }
  // An ordinary level manager is no combat level either.
  Level plain(Script("plain", LocationBuilder::LevelScript()));
  CurrentLevel = &plain;
  PlaceTimeBomb(0, 0, nullptr);
  EXPECT_EQ(FindObjectByType(kTypeTimeBomb), nullptr);
  // Without a map nothing is placed either.
  CurrentLevel = level_.get();
  TheCombatController.map = nullptr;
  PlaceDistractor(0, 0);
  EXPECT_EQ(FindObjectByType(kTypeDistractor), nullptr);
  TheCombatController.map = &map;

  // The refusals took no numbers.
  PlaceTimeBomb(0, 0, nullptr);
  PlaceLargeTimeBomb(1, 0);
  PlaceDistractor(2, 0);
  EXPECT_NE(FindObjectByName("TimeBomb1"), nullptr);
  EXPECT_NE(FindObjectByName("TimeBombLarge1"), nullptr);
  EXPECT_NE(FindObjectByName("Distractor1"), nullptr);
}

// The counters belong to the run: a new game goes on counting.
TEST_F(TimeBombTest, ANewGameDoesNotRestartTheNumbers) {
  PlaceTimeBomb(0, 0, nullptr);
  PlaceTimeBomb(1, 0, nullptr);
  EXPECT_NE(FindObjectByName("TimeBomb2"), nullptr);
  static LevelTransitionCalls quiet;
  quiet = TransitionCalls();
  quiet.clearScreen = [] {};
  quiet.present = [] {};
  SetLevelTransitionCalls(&quiet);
  StartNewGame();
  SetLevelTransitionCalls(nullptr);
  EXPECT_EQ(FindObjectByName("TimeBomb1"), nullptr);  // the world went
  UseMap(8, 8);
  CurrentLevel = level_.get();
  PlaceTimeBomb(0, 0, nullptr);
  EXPECT_NE(FindObjectByName("TimeBomb3"), nullptr);
}

// Placed in the player's turn it shows 2, then 1 after the next enemy turn, and explodes in the
// enemy turn after that: the temporary weapon strikes the bomb's own cell, exploding and never
// listed, crediting the owner; then the explosion, the sound, and the bomb leaves the grid.
TEST_F(TimeBombTest, CountsDownOverTwoEnemyTurnsAndExplodesThroughTheTemporaryWeapon) {
  SeamRecorder seams;
  ExplosionRecorder weapons;
  ActorScale = 0.5f;
  attack_grenade_exp = 6.0f;
  UseMap(8, 8, 0.0f, 2.0f, 2.0f, {10.0f, 20.0f, 3.0f});
  Fighter* hero = Make<TestHero>("hero");
  PlaceTimeBomb(2, 3, hero);
  TimeBomb* bomb = Bomb("TimeBomb1");
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->countdown, 2);

  seams.Clear();
  bomb->OnTurn(2, 3);
  EXPECT_EQ(bomb->countdown, 1);
  EXPECT_TRUE(weapons.calls.empty());
  EXPECT_EQ(seams.Text(), "");
  EXPECT_EQ(bomb->to_kill, 0);

  bomb->OnTurn(2, 3);
  EXPECT_EQ(bomb->countdown, 0);
  EXPECT_EQ(weapons.calls,
            (std::vector<std::string>{
                "roll TimeBombExplode1 by TimeBomb1 owner hero 2,3->2,3 flag -1 exploding 1 "
                "missed 0 listed 0",
                "resolve TimeBombExplode1 by TimeBomb1 owner hero 2,3->2,3 flag 1 exploding 1 "
                "missed 0 listed 0"}));
  ASSERT_EQ(weapons.weapons.size(), 2u);
  EXPECT_FALSE(IsLiveObject(weapons.weapons[0]));  // deleted at once
  // Cell centre (2.5, 3.5) on cells of 2 from (10, 20, 3), raised by 0.5 x 6.
  EXPECT_EQ(seams.Text(), "SpawnExplosion(15, 27, 6) StartSound(granat, 15 27 6, 1)");
  EXPECT_EQ(bomb->to_kill, 1);
  EXPECT_EQ(bomb->mapx, -1);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(2, 3), nullptr);

  // Marked, it never goes off again; the next bomb's weapon takes the next number.
  bomb->OnTurn(2, 3);
  EXPECT_EQ(weapons.calls.size(), 2u);
  PlaceTimeBomb(4, 4, nullptr);
  Bomb("TimeBomb2")->countdown = 1;
  Bomb("TimeBomb2")->OnTurn(4, 4);
  ASSERT_EQ(weapons.calls.size(), 4u);
  EXPECT_EQ(weapons.calls[3].rfind("resolve TimeBombExplode2 by TimeBomb2 owner none", 0), 0u)
      << weapons.calls[3];
}

// Through the explosion's weapon, the time bomb's class striking the bomb's tile: it hits every
// fighter in the ring of eight around the bomb, an explosive barrel is destroyed by it, a crate
// takes nothing, and farther fighters are spared.
TEST_F(TimeBombTest, TheExplosionStrikesTheAreaAroundTheBomb) {
  scripts.Add("wp_timebomb_explode.s",
              WeaponScriptText({.damageType = 1, .classType = 9, .maxDamage = 10}));
  AttackWatch seam;
  Fighter* near = Make("near");
  Fighter* far = Make("far");
  Fighter* crate = new Obstacle(Script("crate", Fighters().Text()));
  Fighter* barrel = new Obstacle(Script("barrel", Fighters().Set("explosive", 1).Text()));
  AddObject(crate);
  AddObject(barrel);
  near->PlaceOnCell(3, 2, 0);
  crate->PlaceOnCell(1, 2, 0);
  barrel->PlaceOnCell(2, 3, 0);
  far->PlaceOnCell(4, 2, 0);
  PlaceTimeBomb(2, 2, nullptr);
  TimeBomb* bomb = Bomb("TimeBomb1");
  bomb->countdown = 1;
  bomb->OnTurn(2, 2);
  EXPECT_EQ(seam.CallText(),
            "roll TimeBombExplode1 by TimeBomb1 2,2->2,2 hit 10; "
            "resolve TimeBombExplode1 by TimeBomb1 2,2->2,2 flag 1");
  EXPECT_EQ(*near->hp, 16);  // 10 and 4 more from behind: it faces away from the bomb
  EXPECT_EQ(*far->hp, 30);
  EXPECT_EQ(*crate->hp, 30);
  EXPECT_EQ(barrel->to_kill, 1);
  EXPECT_EQ(crate->to_kill, 0);
}

TEST_F(TimeBombTest, OutsideACombatLevelTheCountGoesOnWithoutAnExplosion) {
  ExplosionRecorder weapons;
  PlaceLargeTimeBomb(1, 1);
  PlaceTimeBomb(2, 2, nullptr);
  TimeBomb* large = Bomb("TimeBombLarge1");
  TimeBomb* small = Bomb("TimeBomb1");
  Fighter* monster = Make("monster");
  monster->PlaceOnCell(5, 5, 0);
  CurrentLevel = nullptr;
  for (int turn = 0; turn < 7; ++turn) {
    large->OnTurn(1, 1);
    small->OnTurn(2, 2);
  }
  EXPECT_EQ(large->countdown, -1);
  EXPECT_EQ(small->countdown, -5);
  EXPECT_TRUE(weapons.calls.empty());
  EXPECT_EQ(large->to_kill + small->to_kill, 0);
  EXPECT_EQ(monster->combat.dying, 0);
  // Back in the combat level the next turn sets them off.
  CurrentLevel = level_.get();
  small->OnTurn(2, 2);
  EXPECT_EQ(small->to_kill, 1);
  EXPECT_EQ(weapons.calls.size(), 2u);
}

// The weapons credit the owner through the bomb: once the hero is deleted (or marked for
// deletion) the bomb holds no pointer to it.
TEST_F(TimeBombTest, TheOwnerIsForgottenWhenItsHeroIsDeleted) {
  ExplosionRecorder weapons;
  Fighter* marked = Make<TestHero>("marked");
  Fighter* deleted = Make<TestHero>("deleted");
  PlaceTimeBomb(1, 1, marked);
  PlaceTimeBomb(2, 2, deleted);
  TimeBomb* first = Bomb("TimeBomb1");
  TimeBomb* second = Bomb("TimeBomb2");
  marked->to_kill = 1;
  first->ForgetKilledObjects();
  EXPECT_EQ(first->owner, nullptr);

  RemoveObject(deleted);
  second->OnTurn(2, 2);
  second->OnTurn(2, 2);
  ASSERT_EQ(weapons.calls.size(), 2u);
  EXPECT_NE(weapons.calls[0].find("owner none"), std::string::npos) << weapons.calls[0];
  EXPECT_EQ(second->owner, nullptr);
}

// The label: "time %d" at the screen rectangle's top left in opaque white at 0.4, drawn
// additively without depth writes, the caller's state restored.
TEST_F(TimeBombTest, TheLabelShowsTheCountAdditivelyWithoutDepthWrites) {
  struct Drawn {
    std::string text;
    float x, y;
    uint32_t colour;
    float scale;
    int32_t blend, depthWrite;
  };
  // The 3D font's calls with the render states in force at each, instead of drawing.
  Font3DRecorder font;
  std::vector<Drawn> drawn;
  font.observe = [&drawn](const Font3DCall& call) {
    drawn.push_back({call.text, call.x, call.y, call.colour, call.scale, RenderStates.blendMode,
                     RenderStates.depthWrite});
  };
  PlaceTimeBomb(1, 1, nullptr);
  TimeBomb* bomb = Bomb("TimeBomb1");
  bomb->boundingRect = {40, 30, 90, 120};
  SetBlendMode(kBlendAlpha);
  SetDepthWrite(1);
  bomb->DrawAfter3D();
  bomb->OnTurn(1, 1);
  bomb->DrawAfter3D();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "time 2");
  EXPECT_EQ(drawn[1].text, "time 1");
  EXPECT_EQ(drawn[0].x, 40);
  EXPECT_EQ(drawn[0].y, 30);
  EXPECT_EQ(drawn[0].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(drawn[0].scale, 0.4f);
  EXPECT_EQ(drawn[0].blend, kBlendAdditive);
  EXPECT_EQ(drawn[0].depthWrite, 0);
  EXPECT_EQ(RenderStates.blendMode, kBlendAlpha);
  EXPECT_EQ(RenderStates.depthWrite, 1);
  EXPECT_EQ(RenderStates.blendModeStack.count, 0);
  EXPECT_EQ(RenderStates.depthWriteStack.count, 0);
}

// The sweep puts every living fighter through its death, heroes and obstacles included, but
// neither bombs nor distractors; the dead and the marked are left alone, so no kill is counted
// twice; a hero's death is game over and no victory opens in the same sweep.
TEST_F(TimeBombTest, TheLargeBombsSweepKillsTheLivingOnceAndGameOverStands) {
  SeamRecorder seams;
  ExplosionRecorder weapons;
  Fighter* hero = Make<TestHero>("hero");
  Fighter* monster = Make("monster");
  Fighter* corpse = Make("corpse");
  Fighter* marked = Make("marked");
  hero->PlaceOnCell(0, 0, 0);
  monster->PlaceOnCell(1, 0, 0);
  corpse->PlaceOnCell(2, 0, 0);
  corpse->Die();
  marked->to_kill = 1;
  PlaceTimeBomb(3, 0, hero);
  PlaceDistractor(4, 0);
  PlaceLargeTimeBomb(5, 5);
  TimeBomb* large = Bomb("TimeBombLarge1");
  TimeBomb* small = Bomb("TimeBomb1");
  for (int turn = 1; turn <= 5; ++turn) large->OnTurn(5, 5);
  EXPECT_EQ(large->countdown, 1);
  EXPECT_EQ(hero->combat.dying + monster->combat.dying, 0);

  seams.Clear();
  large->OnTurn(5, 5);
  EXPECT_EQ(large->countdown, 0);
  EXPECT_EQ(hero->combat.dying, 1);
  EXPECT_EQ(monster->combat.dying, 1);
  EXPECT_EQ(marked->combat.dying, 0);
  EXPECT_EQ(KilledEnemies(), 1);  // the monster; not the corpse again
  EXPECT_EQ(small->to_kill + small->combat.dying, 0);
  EXPECT_EQ(FindObjectByName("Distractor1")->to_kill, 0);
  EXPECT_EQ(static_cast<Fighter*>(FindObjectByName("Distractor1"))->combat.dying, 0);
  EXPECT_TRUE(weapons.calls.empty());  // no weapon: deaths without weapon or attacker
  const std::string log = seams.Text();
  EXPECT_EQ(Count(log, "OpenCmbGameOver()"), 1) << log;
  EXPECT_EQ(Count(log, "OpenCmbVictory"), 0) << log;
  EXPECT_NE(log.find("SpawnExplosion("), std::string::npos) << log;
  EXPECT_NE(log.find("StartSound(granat, "), std::string::npos) << log;
  EXPECT_EQ(large->to_kill, 1);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(5, 5), nullptr);
}

// Without a hero or obstacle item among the dead, the monsters' deaths open the victory screen
// once, after the sweep; an obstacle item's death is game over as a hero's is.
TEST_F(TimeBombTest, TheSweepOpensVictoryOnceOrGameOverForAnObstacleItem) {
  struct Case {
    const char* what;
    bool obstacleItem;
    int gameOvers, victories;
  } cases[] = {{"only monsters", false, 0, 1}, {"with an obstacle item", true, 1, 0}};
  int made = 0, bombs = 0;
  for (const Case& c : cases) {
    SeamRecorder seams;
    ClearWorld(0);
    UseMap(8, 8);
    for (int i = 0; i < 3; ++i) Make("monster" + std::to_string(++made))->PlaceOnCell(i, 0, 0);
    if (c.obstacleItem) {
      scripts.Add("vase.obs_i", Fighters().Text());
      GameObject* vase = CreateObjectFromFile("vase.obs_i");
      AddObject(vase);
    }
    PlaceLargeTimeBomb(5, 5);
    TimeBomb* large = Bomb(("TimeBombLarge" + std::to_string(++bombs)).c_str());
    ASSERT_NE(large, nullptr) << c.what;
    large->countdown = 1;
    seams.Clear();
    large->OnTurn(5, 5);
    const std::string log = seams.Text();
    EXPECT_EQ(Count(log, "OpenCmbGameOver()"), c.gameOvers) << c.what << ": " << log;
    EXPECT_EQ(Count(log, "OpenCmbVictory"), c.victories) << c.what << ": " << log;
    // The victory comes after every death of the sweep.
    if (c.victories != 0) {
      EXPECT_GT(log.find("OpenCmbVictory"), log.rfind("RefreshCombatWalkRange")) << log;
    }
  }
}

}  // namespace
