// The combat controller: the attack's result codes with their texts and sound, the story step,
// ignition before the hit roll, the close-up for heroes only, healing distances, push refusals
// and the queued push, and a seeded attack run to its end twice.
#include "main/gameobj/actor/combat_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/random_source.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/combat_heal.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/location_builder.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr int32_t kClip = 77;  // the gun's ammunition kind

// Every draw 0: no spread in the skill scaling, no critical hit.
int ZeroRandom() { return 0; }

// A weapon that makes the hit test, as the firearms' classes will.
class SharpWeapon : public Weapon {
 public:
  using Weapon::Weapon;
  int32_t CanMiss() override { return 1; }
};

// The test gun's pattern: the four straight neighbours at 100 percent, each its own line, the
// struck tile alone.
WeaponPattern Straight() {
  return WeaponPattern().Single(1, 0).Single(-1, 0).Single(0, 1).Single(0, -1);
}

class CombatControllerTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    WriteFixtureFile(
        "lang.dat",
        DataFileImage(
            {{"string.tab",
              LanguageTableText({{513, "No ammo"}, {514, "Out of range"}, {525, "Recharging"}})}}));
    ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
    LoadStrArray("string.tab");
    UseMap(8, 8);
    Arm(Straight());
  }
  void TearDown() override {
    weapon.reset();
    FreeStrArray();
    LanguageDataFile.Close();
    CurrentLevel = nullptr;
    level.reset();
    for (uint8_t* colour : {cfcOutofrange, cfcNoammo})
      for (int i = 0; i < 3; ++i) colour[i] = 0;
    FighterTest::TearDown();
  }

  template <class F = Fighter>
  F* Place(const std::string& name, int32_t col, int32_t row,
           const FighterScriptBuilder& script = Fighters()) {
    F* fighter = Make<F>(name, script);
    fighter->PlaceOnCell(col, row, 0.0f);
    return fighter;
  }
  Item* Medicine(const std::string& name, int32_t type, int32_t hp) {
    auto* item =
        new Item(Script(name, ItemScriptText("function init() { type = " + std::to_string(type) +
                                             "; hp = " + std::to_string(hp) + "; };")));
    AddObject(item);
    item->nameID = 1045;  // a plain remedy
    return item;
  }
  int32_t Attack(Fighter* attacker, int32_t fc, int32_t fr, int32_t tc, int32_t tr) {
    return TheCombatController.ExecuteAttack(attacker, fc, fr, tc, tr, weapon.get());
  }
  static std::string Texts() { return CallsOf("SpawnTextEffect"); }
  // The test weapon, replaced: a plain gun of max_damage 10 loaded by the attacker's clips
  // (kClip), or of the class given; not in the world.
  template <class W = Weapon>
  W* Arm(const WeaponPattern& pattern, TestWeaponStats stats = {}) {
    if (stats.maxDamage == 0) stats.maxDamage = 10;
    if (stats.owner.empty()) stats.owner = "attacker";
    auto* made = new W(Script("gun", WeaponScriptText(stats)));
    weapon.reset(made);
    made->Init();
    made->nameID = 1001;
    pattern.ApplyTo(*made);
    return made;
  }
  // A clip of the kind for the owner, in the world.
  Item* Clip(const std::string& owner, int32_t rounds) {
    auto* clip = new Item(Script(
        "clip", ItemScriptText("int nameID; function init() { nameID = " + std::to_string(kClip) +
                               "; counter = " + std::to_string(rounds) + "; Owner = \"" + owner +
                               "\"; };")));
    AddObject(clip);
    return clip;
  }
  static std::string Sounds() { return CallsOf("StartSound"); }

  AttackWatch seam;
  std::unique_ptr<Weapon> weapon;
  std::unique_ptr<Level> level;
};

// Refusals come first, in the order of the result codes' checks; none queues anything or ends
// the attacker's action.
TEST_F(CombatControllerTest, ResultCodesWithTheirTextsAndSound) {
  struct Case {
    const char* name;
    bool withWeapon, withAttacker;
    int32_t toCol, toRow;
    int32_t ammo, rechargeable;
    int32_t code;
    const char* text;  // over the attacker, or "" for none
    bool sound;
  };
  const Case cases[] = {
      {"no weapon", false, true, 3, 2, 5, 0, kAttackNotDone, "", false},
      {"target off the grid", true, true, 8, 2, 5, 0, kAttackNotDone, "", false},
      {"out of the weapon's pattern", true, true, 4, 2, 5, 0, kAttackOutOfRange,
       "attacker \"Out of range\" scale 0.60 delay 0 colour 1.000 0.000 0.200", true},
      {"out of range without an attacker", true, false, 4, 2, 5, 0, kAttackOutOfRange, "", true},
      {"an empty firearm", true, true, 3, 2, 0, 0, kAttackNoAmmo,
       "attacker \"No ammo\" scale 0.60 delay 0 colour 0.000 1.000 0.000", true},
      {"still recharging", true, true, 3, 2, 0, 1, kAttackNoAmmo,
       "attacker \"Recharging\" scale 0.60 delay 0 colour 0.000 1.000 0.000", true},
      {"no ammunition without an attacker", true, false, 3, 2, 0, 1, kAttackNoAmmo, "", true},
      {"no attacker in range with ammunition", true, false, 3, 2, 5, 0, kAttackNotDone, "", false},
  };
  cfcOutofrange[0] = 255;
  cfcOutofrange[2] = 51;
  cfcNoammo[1] = 255;
  Fighter* attacker = Place("attacker", 2, 2);
  Item* clip = Clip("attacker", 0);
  SetGameRandomSource(ZeroRandom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInCalls().clear();
    *clip->counter = c.ammo;
    if (c.rechargeable != 0)
      Arm<WeaponIonRifle>(Straight())->rechargeCounter = c.ammo > 0 ? 0 : 2;
    else
      Arm(Straight(), {.ammoUsed = kClip});
    EXPECT_EQ(TheCombatController.ExecuteAttack(c.withAttacker ? attacker : nullptr, 2, 2, c.toCol,
                                                c.toRow, c.withWeapon ? weapon.get() : nullptr),
              c.code);
    EXPECT_EQ(Texts(), *c.text != '\0' ? "SpawnTextEffect(" + std::string(c.text) + ")" : "");
    EXPECT_EQ(Sounds(), c.sound ? "StartSound(battle_noammo)" : "");
    EXPECT_EQ(QueueText(*attacker), "");
    EXPECT_EQ(attacker->finish, 0);
    EXPECT_EQ(seam.CallText(), "");
  }
  // In range with ammunition: rolled (an attackable empty tile rolls its damage too), handed to
  // the sequence and the action finished; the round goes at the resolution.
  StandInCalls().clear();
  *clip->counter = 5;
  Arm(Straight(), {.ammoUsed = kClip});
  EXPECT_EQ(Attack(attacker, 2, 2, 3, 2), kAttackStarted);
  EXPECT_EQ(seam.CallText(), "roll gun by attacker 2,2->3,2 hit 10");
  EXPECT_EQ(attacker->finish, 1);
  EXPECT_EQ(Texts() + Sounds(), "");
  EXPECT_EQ(*clip->counter, 5);
  SetGameRandomSource(nullptr);
}

// The story step arms the transformation once, for a hero attacking a non-hero in level mode 8.
TEST_F(CombatControllerTest, TheStoryStepArmsTheTransformationCountdown) {
  struct Case {
    const char* name;
    int32_t levelMode, countdown;
    bool heroAttacks, targetIsHero, targetPresent;
    int32_t after;
  };
  const Case cases[] = {
      {"a hero strikes a monster", 8, -10, true, false, true, 100},
      {"another level mode", 7, -10, true, false, true, -10},
      {"already armed", 8, 50, true, false, true, 50},
      {"a monster strikes", 8, -10, false, false, true, -10},
      {"a hero strikes a hero", 8, -10, true, true, true, -10},
      {"an empty cell", 8, -10, true, false, false, -10},
  };
  level = std::make_unique<Level>(Script("arena", LocationBuilder::LevelScript("int levelMode;")));
  CurrentLevel = level.get();
  int32_t* levelMode = level->scripter->FindIntVariable(FindNameId("levelMode"));
  ASSERT_NE(levelMode, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    FighterTest::UseMap(8, 8);
    Fighter* attacker =
        c.heroAttacks ? static_cast<Fighter*>(Place<TestHero>("a", 2, 2)) : Place("a", 2, 2);
    if (c.targetPresent) {
      if (c.targetIsHero)
        Place<TestHero>("t", 3, 2);
      else
        Place("t", 3, 2);
    }
    *levelMode = c.levelMode;
    TransformationCountdown = c.countdown;
    EXPECT_EQ(Attack(attacker, 2, 2, 3, 2), kAttackStarted);
    EXPECT_EQ(TransformationCountdown, c.after);
  }
}

// The first target of classType 18 in the effect area dodges at once, unless the attacker stands
// on (10, 18). (Fighters of nameID 20 to 23 keep the name of their last animation.)
TEST_F(CombatControllerTest, TheFirstDodgerInTheAreaDodgesUnlessTheAttackerIsOnTheFixedCell) {
  for (int32_t row : {17, 18}) {
    SCOPED_TRACE(row);
    ClearWorld(0);
    FighterTest::UseMap(14, 20);
    Arm(Straight().Area(0, {{0, 0}, {1, 0}, {2, 0}}));
    Fighter* attacker = Place("a", 10, row);
    Place("plain", 11, row, Fighters().Set("classType", 3));
    Fighter* first = Place("first", 12, row, Fighters().Set("classType", 18));
    Fighter* second = Place("second", 13, row, Fighters().Set("classType", 18));
    first->nameID = 21;
    second->nameID = 22;
    first->anim.nazwaOstAnim[0] = second->anim.nazwaOstAnim[0] = '\0';
    EXPECT_EQ(Attack(attacker, 10, row, 11, row), kAttackStarted);
    EXPECT_STREQ(first->anim.nazwaOstAnim, row == 18 ? "" : "unik");
    EXPECT_STREQ(second->anim.nazwaOstAnim, "");
  }
}

// A burning attacker sets a doused target on the next straight cell burning, before the roll;
// on a diagonal cell it does not.
TEST_F(CombatControllerTest, IgnitionComesBeforeTheHitRollOnStraightNeighboursOnly) {
  struct WatchingSeam : AttackWatch {
    int32_t RollAttack(Weapon& w, Fighter* by, int32_t fc, int32_t fr, int32_t tc,
                       int32_t tr) override {
      Fighter* target = static_cast<Fighter*>(CurrentCombatMap()->GetOccupant(tc, tr));
      burningAtRoll = target->burningTurns;
      return AttackWatch::RollAttack(w, by, fc, fr, tc, tr);
    }
    int32_t burningAtRoll = -1;
  };
  struct Case {
    int32_t toCol, toRow;
    bool ignites;
  };
  for (const Case& c : {Case{3, 2, true}, Case{2, 3, true}, Case{3, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.toCol) + "," + std::to_string(c.toRow));
    ClearWorld(0);
    FighterTest::UseMap(8, 8);
    WatchingSeam watching;
    Arm(Straight().Single(1, 1));
    Fighter* attacker = Place("torch", 2, 2);
    Fighter* target = Place("wet", c.toCol, c.toRow);
    attacker->burningTurns = 2;
    target->dousedTurns = 3;
    EXPECT_EQ(Attack(attacker, 2, 2, c.toCol, c.toRow), kAttackStarted);
    EXPECT_EQ(target->dousedTurns, c.ignites ? 0 : 3);
    EXPECT_EQ(target->burningTurns > 0, c.ignites);
    EXPECT_EQ(watching.burningAtRoll > 0, c.ignites);
    EXPECT_EQ(target->conditionSource, c.ignites ? attacker : nullptr);
  }
}

// A critical or rage hit by a hero on a neighbour zooms to the centre of the two screen
// rectangles (plus the scroll) at 2.0 and back after 40 ticks; not for a monster, a distant
// target, a plain hit, or rectangles wider than the screen.
TEST_F(CombatControllerTest, TheCloseUpFramesHeroesCriticalAndRageHitsOnNeighbours) {
  struct Case {
    const char* name;
    bool hero;
    int32_t rage, luck;
    int32_t toCol;
    int32_t targetRight;  // of the target's rectangle
    bool closeUp;
  };
  const Case cases[] = {
      {"a critical hero hit", true, 0, 100, 3, 300, true},
      {"a hero's rage", true, 1, 0, 3, 300, true},
      {"a plain hero hit", true, 0, 0, 3, 300, false},
      {"a monster's critical hit", false, 0, 100, 3, 300, false},
      {"a target two cells away", true, 1, 100, 4, 300, false},
      {"wider than the screen", true, 1, 100, 3, 800, false},
  };
  TheBitmapEngine.scrollX = 7;
  TheBitmapEngine.scrollY = 3;
  SetGameRandomSource(ZeroRandom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    FighterTest::UseMap(8, 8);
    Arm(Straight().Single(2, 0));
    // With every draw 0 a luck above 0 makes each critical draw succeed.
    const FighterScriptBuilder stats = Fighters().Set("luck", c.luck);
    Fighter* attacker =
        c.hero ? static_cast<Fighter*>(Place<TestHero>("a", 2, 2, stats)) : Place("a", 2, 2, stats);
    Fighter* target = Place("t", c.toCol, 2);
    attacker->rageReady = c.rage;
    attacker->boundingRect = {100, 100, 200, 300};
    target->boundingRect = {250, 120, c.targetRight, 200};
    attacker->StopQueue();
    EXPECT_EQ(Attack(attacker, 2, 2, c.toCol, 2), kAttackStarted);
    if (!c.closeUp) {
      for (int32_t i = attacker->queue.cmdOut; i != attacker->queue.cmdIn;
           i = (i + 1) % kCommandRingSize)
        EXPECT_NE(attacker->queue.commands[i].code, kCmdScrollAndZoom);
      continue;
    }
    ASSERT_GE(attacker->PendingCommandCount(), 4);
    const ActorCommand& zoomIn = attacker->queue.commands[attacker->queue.cmdOut];
    EXPECT_EQ(zoomIn.code, kCmdScrollAndZoom);
    EXPECT_EQ(zoomIn.view.zoom, 2.0f);
    EXPECT_EQ(zoomIn.view.zoomSpeed, 0.05f);
    EXPECT_EQ(zoomIn.view.screenX, (100 + 300) / 2 + 7);
    EXPECT_EQ(zoomIn.view.screenY, (100 + 300) / 2 + 3);
    auto back = [&](int32_t fromEnd) -> const ActorCommand& {
      return attacker->queue
          .commands[(attacker->queue.cmdIn - fromEnd + kCommandRingSize) % kCommandRingSize];
    };
    EXPECT_EQ(back(3).code, kCmdDelay);
    EXPECT_EQ(back(3).values.number, 40);
    EXPECT_EQ(back(2).code, kCmdZoom);
    EXPECT_EQ(back(2).view.zoom, 1.0f);
    EXPECT_EQ(back(2).view.zoomSpeed, 0.05f);
    EXPECT_EQ(back(1).code, kCmdWaitForZoom);
  }
  TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
  SetGameRandomSource(nullptr);
}

// A healing item works on the user's own cell and the eight around it, never two cells away;
// other item types answer 0. A use that took effect consumes the item and ends the action.
TEST_F(CombatControllerTest, HealingReachesTheNeighboursAndTheUserItself) {
  struct Case {
    const char* name;
    int32_t toCol, toRow;
    int32_t type, hp;
    int32_t answer;
    bool consumed;
  };
  const Case cases[] = {
      {"a straight neighbour", 3, 2, 20, 10, 1, true},
      {"a diagonal neighbour", 3, 3, 20, 10, 1, true},
      {"the user's own cell", 2, 2, 20, 10, 1, true},
      {"two columns away", 4, 2, 20, 10, 0, false},
      {"a healing item without effect", 3, 2, 20, 0, 1, false},
      {"not a healing item", 3, 2, 10, 10, 0, false},
      {"an empty cell", 5, 5, 20, 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    FighterTest::UseMap(8, 8);
    Fighter* user = Place("user", 2, 2, Fighters().Set("max_hp", 40));
    if (c.toCol != 2 || c.toRow != 2)
      Place("patient", c.toCol, c.toRow, Fighters().Set("max_hp", 40));
    Item* item = Medicine("pill", c.type, c.hp);
    user->carried.RHandItem = item;
    EXPECT_EQ(TheCombatController.UseHealItem(2, 2, c.toCol, c.toRow, item), c.answer);
    EXPECT_EQ(item->to_kill, c.consumed ? 1 : 0);
    EXPECT_EQ(user->carried.RHandItem, c.consumed ? nullptr : item);
    EXPECT_EQ(user->finish, c.consumed ? 1 : 0);
    user->carried.RHandItem = nullptr;
  }
}

TEST_F(CombatControllerTest, HealingOutsideTheGridNeedsAHealingItemThatWorks) {
  Fighter* user = Make("user", Fighters().Set("max_hp", 40));
  Fighter* patient = Make("patient", Fighters().Set("max_hp", 40));
  *patient->hp = 10;
  Item* box = Medicine("box", 10, 10);
  EXPECT_EQ(UseHealItemOn(*user, *patient, *box), 0);
  Item* empty = Medicine("empty", 20, 0);
  EXPECT_EQ(UseHealItemOn(*user, *patient, *empty), 0);
  EXPECT_EQ(empty->to_kill, 0);
  Item* pill = Medicine("pill", 20, 10);
  user->carried.RHandItem = pill;
  EXPECT_EQ(UseHealItemOn(*user, *patient, *pill), 1);
  EXPECT_EQ(*patient->hp, 20);
  EXPECT_EQ(pill->to_kill, 1);
  EXPECT_EQ(user->carried.RHandItem, nullptr);
  EXPECT_EQ(UseHealItemOn(*user, *pill, *pill), 0);  // not a fighter

  // Queue command 13 uses the item when it is reached.
  Item* tonic = Medicine("tonic", 20, 5);
  user->QueueUseHealItem(user, patient, tonic);
  Tick(*user);
  EXPECT_EQ(*patient->hp, 25);
  EXPECT_EQ(tonic->to_kill, 1);
}

// A push needs a movable object on a straight neighbour and a usable, free cell behind it.
TEST_F(CombatControllerTest, PushRefusals) {
  struct Case {
    const char* name;
    int32_t toCol, toRow;
    int32_t movable;
    int32_t blockerCol, blockerRow;  // another occupant, -1 for none
    bool unusableBehind;
    int32_t answer;
  };
  const Case cases[] = {
      {"a straight push", 3, 2, 1, -1, -1, false, 1},
      {"an occupied cell behind", 3, 2, 1, 4, 2, false, 0},
      {"an unusable cell behind", 3, 2, 1, -1, -1, true, 0},
      {"off the grid", 7, 2, 1, -1, -1, false, 0},
      {"a diagonal push", 3, 3, 1, -1, -1, false, 0},
      {"a distant object", 4, 2, 1, -1, -1, false, 0},
      {"an object that does not move", 3, 2, 0, -1, -1, false, 0},
      {"nothing to push", 5, 5, 1, -1, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    CombatMap& map = FighterTest::UseMap(8, 8);
    Fighter* pusher = Place("pusher", 2, 2);
    int32_t fromCol = c.toCol == 7 ? 6 : 2;
    if (c.toCol == 7) pusher->MoveToCell(6, 2);
    if (!(c.toCol == 5 && c.toRow == 5))
      Place("barrel", c.toCol, c.toRow, Fighters().Set("movable", c.movable));
    if (c.blockerCol >= 0) Place("crate", c.blockerCol, c.blockerRow);
    if (c.unusableBehind) map.CellAt(4, 2)->flags = 0;
    StandInCalls().clear();
    EXPECT_EQ(TheCombatController.Push(fromCol, 2, c.toCol, c.toRow), c.answer);
    EXPECT_EQ(pusher->finish, c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(QueueText(*pusher), "");
      EXPECT_EQ(CallsOf("PlaySoundDelayed"), "");
    }
  }
}

// The push: the sound of the pushed kind, the heading to the destination, the queued push around
// the pusher's one-cell walk, and the pushed object on its new cell at once.
TEST_F(CombatControllerTest, APushQueuesTheMotionAndMovesThePushedAtOnce) {
  struct Case {
    int32_t explosive;
    const char* sound;
  };
  for (const Case& c : {Case{1, "PlaySoundDelayed(pull_barell 47)"},
                        Case{0, "PlaySoundDelayed(pull_wood_box 47)"}}) {
    ClearWorld(0);
    CombatMap& map = FighterTest::UseMap(8, 8);
    Fighter* pusher = Place("pusher", 2, 2);
    Fighter* barrel =
        Place("barrel", 2, 3, Fighters().Set("movable", 1).Set("explosive", c.explosive));
    StandInCalls().clear();
    ASSERT_EQ(TheCombatController.Push(2, 2, 2, 3), 1);
    EXPECT_EQ(CallsOf("PlaySoundDelayed"), c.sound);
    EXPECT_EQ(map.GetOccupant(2, 4), barrel);
    EXPECT_EQ(map.GetOccupant(2, 3), pusher);
    EXPECT_EQ(barrel->mapx * 10 + barrel->mapy, 24);
    const std::string queue = QueueText(*pusher);
    EXPECT_EQ(queue.rfind("5 18(1.571) 23 45 19:push_start 24 ", 0), 0u) << queue;
    const std::string ending = " 46 19:push_end 23 46 6";
    ASSERT_GE(queue.size(), ending.size());
    EXPECT_EQ(queue.substr(queue.size() - ending.size()), ending) << queue;
  }
}

// A hero attacks a monster with a weapon that makes the hit test, on the seeded random source;
// the queue runs to its end. Both runs give the same hit points, texts and count of effects in
// flight.
TEST_F(CombatControllerTest, ASeededAttackRunsToItsEndTheSameEveryTime) {
  auto run = [&]() {
    ClearWorld(0);
    FighterTest::UseMap(8, 8);
    SeedGameRandom(1234);
    SetGameRandomSource(nullptr);
    Arm<SharpWeapon>(WeaponPattern().Single(1, 0, 60), {.maxDamage = 40, .owner = "hero"});
    seam.ClearCalls();
    // A chance of 30 + 1 x 0.1 x 70 = 37 to hit.
    Fighter* hero = Place<TestHero>("hero", 2, 2, Fighters().Set("accuracy", 30.0));
    Fighter* monster = Place("monster", 3, 2, Fighters().Set("hp", 80).Set("max_hp", 80));
    StandInCalls().clear();
    std::string log;
    for (int attack = 0; attack < 40 && !monster->HasDied(); ++attack) {
      EXPECT_EQ(Attack(hero, 2, 2, 3, 2), kAttackStarted);
      for (int tick = 0; tick < 400 && !hero->IsIdle(); ++tick) Tick(*hero);
      EXPECT_TRUE(hero->IsIdle());
      log += std::to_string(*monster->hp) + "/" + std::to_string(hero->combat.fighting) + " ";
    }
    return log + (monster->HasDied() ? "dead " : "alive ") + seam.CallText() + " | " + Texts();
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  // Hits and a miss on the seeded rolls, until the last hit kills the monster.
  EXPECT_NE(first.find(" miss"), std::string::npos) << first;
  EXPECT_NE(first.find("dead "), std::string::npos) << first;
}

}  // namespace
