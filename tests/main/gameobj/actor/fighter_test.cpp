// The fighter class: binding its 25 statistics, its type answers and defaults, its attribute
// list, the references it forgets, the per-turn flags, the defend stance and facing snapped to
// the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/main_loop.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"

namespace {

using FighterClassTest = FighterTest;

// The names of name=value lines.
std::vector<std::string> Names(const std::string& text) {
  std::vector<std::string> names;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    names.push_back(line.substr(0, line.find('=')));
    at = end + 1;
  }
  return names;
}

// An obstacle answers type code 4: never faced, never facing.
class TestObstacle : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeObstacle; }
};

// Each statistic reads its own variable: the script sets statistic i to 100 + i.
TEST_F(FighterClassTest, TheStatisticsAreBoundToTheirScriptVariables) {
  FighterScriptBuilder script;
  const auto& statistics = FighterScriptBuilder::Statistics();
  for (size_t i = 0; i < statistics.size(); ++i) script.Set(statistics[i].second, 100.0 + i);
  Fighter* fighter = Make("bound", script);
  const std::vector<int32_t*> ints = {fighter->classType,
                                      fighter->hp,
                                      fighter->max_hp,
                                      fighter->walk_range,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      fighter->rage,
                                      fighter->max_rage,
                                      fighter->experience,
                                      fighter->level,
                                      fighter->calmness,
                                      fighter->armor,
                                      fighter->charSize,
                                      fighter->movable,
                                      fighter->explosive,
                                      fighter->actRot,
                                      fighter->aiMode,
                                      fighter->moveLock,
                                      fighter->attackLock,
                                      fighter->avoidEnumerate,
                                      fighter->aicPlayerDist,
                                      fighter->aicGuardDist,
                                      fighter->aicAttack,
                                      fighter->aicDefense};
  const float* floats[] = {fighter->accuracy, fighter->luck, fighter->counterAttack};
  ASSERT_EQ(ints.size(), statistics.size());
  for (size_t i = 0; i < ints.size(); ++i) {
    SCOPED_TRACE(statistics[i].second);
    if (ints[i] != nullptr) {
      EXPECT_EQ(*ints[i], int32_t(100 + i));
    } else {
      EXPECT_FLOAT_EQ(*floats[i - 4], float(100 + i));
    }
  }
  // Shared, not copied: the script sees what the engine writes.
  *fighter->hp = 7;
  EXPECT_EQ(*fighter->scripter->FindIntVariable(FindNameId("hp")), 7);
}

// The first missing statistic in the binding order is the one reported, and none after it is
// looked up; an int statistic declared as a float is missing too.
TEST_F(FighterClassTest, TheFirstMissingStatisticIsFatalWithItsName) {
  struct Case {
    std::vector<std::string> without;
    const char* reported;
  };
  const Case cases[] = {{{"classType"}, "classType"},
                        {{"aicDefense"}, "aicDefense"},
                        {{"armor", "luck"}, "luck"},
                        {{"counterAttack", "walk_range", "aiMode"}, "walk_range"},
                        {{"sex", "hp"}, "sex"}};  // the actor's own come first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    ClearErrorText();
    FighterScriptBuilder script;
    for (const std::string& name : c.without) script.Without(name);
    EXPECT_THROW(Fighter fighter(Script(std::string("lacks_") + c.reported, script.Text())),
                 Exception);
    std::string expected = std::string("Variable ") + c.reported + " not found";
    EXPECT_NE(strstr(KernelErrorText, expected.c_str()), nullptr) << KernelErrorText;
    for (const std::string& name : c.without) {
      if (name == c.reported) continue;
      EXPECT_EQ(strstr(KernelErrorText, ("Variable " + name + " ").c_str()), nullptr);
    }
  }
  ClearErrorText();
  FighterScriptBuilder wrongType;
  wrongType.Without("level").Actor().Declare("float level;");
  EXPECT_THROW(Fighter fighter(Script("float_level", wrongType.Text())), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Variable level not found"), nullptr) << KernelErrorText;
}

TEST_F(FighterClassTest, TypeAnswersConstructionAndInitDefaults) {
  Fighter* fighter = Make("grunt", Fighters().Set("movable", 0).Set("explosive", 0));
  EXPECT_STREQ(fighter->GetClassName(), "Fighter");
  EXPECT_EQ(fighter->GetTypeCode(), kTypeFighter);
  EXPECT_EQ(fighter->IsFighter(), 1);
  EXPECT_EQ(fighter->IsActor(), 1);
  EXPECT_EQ(fighter->IsFixed(), 1);
  *fighter->movable = 1;
  EXPECT_EQ(fighter->IsFixed(), 0);
  *fighter->movable = 0;
  *fighter->explosive = 1;
  EXPECT_EQ(fighter->IsFixed(), 0);
  EXPECT_EQ(fighter->mapx, 0);  // stands on (0, 0) until it is placed
  EXPECT_EQ(fighter->mapy, 0);
  EXPECT_EQ(fighter->distractable, 1);
  const int32_t kinds[] = {1031, 33, 45, 1038, 1039, 80, 1040, 34, 70, 1030, 86, 1032};
  ASSERT_EQ(fighter->weaponSkillCnt, 12);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(fighter->weaponSkill[i].kind, kinds[i]);
    EXPECT_EQ(fighter->weaponSkill[i].level, 0);
    EXPECT_EQ(fighter->weaponSkill[i].uses, 0);
  }
  // Init forgets the pending entrance, experience and report of an earlier life.
  fighter->appearActive = fighter->appearX = fighter->appearY = 4;
  fighter->experienceAct = fighter->woundAct = fighter->experienceGained = 9;
  fighter->killTallyCnt = 3;
  fighter->distractable = 0;
  fighter->lastAttacker = fighter;
  fighter->Init();
  EXPECT_EQ(fighter->appearActive + fighter->appearX + fighter->appearY, 0);
  EXPECT_EQ(fighter->experienceAct + fighter->woundAct + fighter->experienceGained, 0);
  EXPECT_EQ(fighter->killTallyCnt, 0);
  EXPECT_EQ(fighter->distractable, 1);
  EXPECT_EQ(fighter->lastAttacker, nullptr);
}

// The 24 saved fields, newest first, before the base classes' lists; a written block read into
// another fighter gives the same fields, the byte blocks included.
TEST_F(FighterClassTest, TheAttributeListWritesAndReadsTheSavedFields) {
  Fighter* saved = Make("saved");
  saved->experienceAct = 11;
  saved->mapx = 3;
  saved->mapy = -1;
  saved->walkLength = 2.5f;
  snprintf(saved->aiTarget, sizeof saved->aiTarget, "%s", "hero_ann");
  saved->SetWeaponSkillLevel(500, 4);
  saved->weaponSkill[12].uses = 6;
  saved->stateEffectDone = 1;
  saved->rageReady = 2;  // not saved
  Written written =
      Write([&](DStream& text, DStream& blob) { saved->WriteAttributes(text, blob); });
  // The base classes' lists follow, as the actor writes them.
  Written base =
      Write([&](DStream& text, DStream& blob) { saved->Actor::WriteAttributes(text, blob); });
  std::vector<std::string> expected = {"stateEffectDone",
                                       "weaponSkillCnt",
                                       "weaponSkill",
                                       "aiGuardY",
                                       "aiGuardX",
                                       "aiTarget",
                                       "lastHitTime",
                                       "faceDone",
                                       "finish",
                                       "walkLength",
                                       "face",
                                       "mapy",
                                       "mapx",
                                       "to_explode_y",
                                       "to_explode_x",
                                       "to_explode",
                                       "appearY",
                                       "appearX",
                                       "appearActive",
                                       "effectPowerGas",
                                       "effectPowerFire",
                                       "effectPowerPoison",
                                       "woundAct",
                                       "experienceAct"};
  std::vector<std::string> baseNames = Names(base.text);
  ASSERT_FALSE(baseNames.empty());
  EXPECT_EQ(baseNames.back(), "nameID");  // the game object's list ends the chain
  expected.insert(expected.end(), baseNames.begin(), baseNames.end());
  EXPECT_EQ(Names(written.text), expected);
  EXPECT_EQ(written.blob.size(), 32u + 600u + base.blob.size());  // aiTarget, weaponSkill

  Fighter* loaded = Make("loaded");
  ReadStreams streams(written.text, written.blob);
  EXPECT_TRUE(loaded->GetVariableManager()->Load(streams.text, streams.blob, *loaded));
  EXPECT_EQ(loaded->experienceAct, 11);
  EXPECT_EQ(loaded->mapx, 3);
  EXPECT_EQ(loaded->mapy, -1);
  EXPECT_FLOAT_EQ(loaded->walkLength, 2.5f);
  EXPECT_STREQ(loaded->aiTarget, "hero_ann");
  EXPECT_EQ(loaded->weaponSkillCnt, 13);
  EXPECT_EQ(loaded->weaponSkill[12].kind, 500);
  EXPECT_EQ(loaded->weaponSkill[12].level, 4);
  EXPECT_EQ(loaded->weaponSkill[12].uses, 6);
  EXPECT_EQ(loaded->stateEffectDone, 1);
  EXPECT_EQ(loaded->rageReady, 0);
}

TEST_F(FighterClassTest, AFrozenFighterPausesItsAnimationPlayer) {
  Fighter* fighter = Make("icy");
  fighter->frozenTurns = 2;
  Tick(*fighter);
  EXPECT_EQ(fighter->player.frozen, 1);
  fighter->frozenTurns = 0;
  Tick(*fighter);
  EXPECT_EQ(fighter->player.frozen, 0);
}

// References to other fighters never outlive them; a fighter marked or deleted is no longer
// the enemy turn's current one, and a deleted one leaves no occupant or layer key.
TEST_F(FighterClassTest, ReferencesToKilledOrDeletedFightersAreForgotten) {
  CombatMap& map = UseMap(6, 6);
  Fighter* victim = Make("victim");
  Fighter* attacker = Make("attacker");
  Fighter* source = Make("source");
  victim->lastAttacker = attacker;
  victim->conditionSource = source;
  attacker->to_kill = 1;
  victim->ForgetKilledObjects();
  EXPECT_EQ(victim->lastAttacker, nullptr);
  EXPECT_EQ(victim->conditionSource, source);
  RemoveObject(source);
  victim->ForgetKilledObjects();
  EXPECT_EQ(victim->conditionSource, nullptr);

  TheEnemyTurn.currentFighter = victim;
  victim->ForgetKilledObjects();
  EXPECT_EQ(TheEnemyTurn.currentFighter, victim);  // not marked: still acting
  victim->to_kill = 1;
  victim->ForgetKilledObjects();
  EXPECT_EQ(TheEnemyTurn.currentFighter, nullptr);

  Fighter* big = Make("big", Fighters().Set("charSize", 4));
  big->PlaceOnCell(2, 2, 0);
  map.GetLayer(big);
  TheEnemyTurn.currentFighter = big;
  RemoveObject(big);
  EXPECT_EQ(TheEnemyTurn.currentFighter, nullptr);
  for (int32_t row = 0; row < 6; ++row)
    for (int32_t col = 0; col < 6; ++col) EXPECT_EQ(map.GetOccupant(col, row), nullptr);
  EXPECT_EQ(map.layerKeys[0], nullptr);
}

TEST_F(FighterClassTest, MovingAttackingAndBeingOutOfMoves) {
  struct Case {
    int32_t moveLock, attackLock, frozen, stunned, canMove, canAttack;
  };
  const Case cases[] = {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 0},
                        {0, 0, 2, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {1, 1, 0, 0, 0, 0}};
  Fighter* fighter = Make("turns");
  for (const Case& c : cases) {
    *fighter->moveLock = c.moveLock;
    *fighter->attackLock = c.attackLock;
    fighter->frozenTurns = c.frozen;
    fighter->stunnedTurns = c.stunned;
    EXPECT_EQ(fighter->CanMove(), c.canMove) << c.moveLock << c.attackLock << c.frozen << c.stunned;
    EXPECT_EQ(fighter->CanAttack(), c.canAttack)
        << c.moveLock << c.attackLock << c.frozen << c.stunned;
  }
  struct OutCase {
    int32_t combat, finish, faceDone;
    float walked;
    int32_t out;
  };
  const OutCase outCases[] = {{1, 1, 1, 4.5f, 1}, {1, 1, 1, 4.0f, 0}, {0, 1, 1, 5.0f, 0},
                              {1, 0, 1, 5.0f, 0}, {1, 1, 0, 5.0f, 0}, {1, 1, 1, 6.0f, 1}};
  for (const OutCase& c : outCases) {
    CombatMode = c.combat;
    fighter->finish = c.finish;
    fighter->faceDone = c.faceDone;
    fighter->walkLength = c.walked;
    EXPECT_EQ(fighter->IsOutOfMoves(), c.out) << c.combat << c.finish << c.faceDone << c.walked;
  }
}

TEST_F(FighterClassTest, DefendingFinishesTheActionAndSnapsTheFacing) {
  UseMap(6, 6);
  Fighter* fighter = Make("guard", Fighters().Set("walk_range", 6));
  fighter->PlaceOnCell(1, 1, 0);
  *fighter->angle = 0.3f;
  fighter->rageReady = 2;
  fighter->StartDefend();
  EXPECT_EQ(fighter->defending, 1);
  EXPECT_EQ(fighter->anim.state, 4);
  EXPECT_FLOAT_EQ(fighter->walkLength, 6.0f);
  EXPECT_EQ(fighter->finish, 1);
  EXPECT_EQ(fighter->rageReady, 1);
  EXPECT_FLOAT_EQ(*fighter->angle, 0.0f);
  EXPECT_EQ(QueueText(*fighter), "19:defend_start");
  fighter->rageReady = 0;
  fighter->FinishAction();
  EXPECT_EQ(fighter->rageReady, 0);
}

// What EndDefend leaves in the flags and the queue, from a fighter that had finished its turn.
TEST_F(FighterClassTest, EndDefendResetsTheTurnUnlessTheFighterCannotAct) {
  struct Case {
    const char* name;
    int32_t defending, moveLock, attackLock, frozen, stunned;
    int32_t done;  // finish and faceDone
    float walked;
    const char* queue;
  };
  const Case cases[] = {
      {"defending", 1, 0, 0, 0, 0, 0, 0.0f, "19:defend_end 11"},
      {"plain", 0, 0, 0, 0, 0, 0, 0.0f, "11"},
      {"cannot walk", 0, 1, 0, 0, 0, 0, 0.0f, "11"},
      {"cannot attack", 0, 0, 1, 0, 0, 0, 0.0f, "11"},
      {"both locks", 0, 1, 1, 0, 0, 1, 7.0f, "11"},
      {"frozen", 0, 0, 0, 2, 0, 1, 7.0f, "11"},
      {"stunned defender", 1, 0, 0, 0, 1, 1, 7.0f, "19:defend_end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    Fighter* fighter = Make("hero", Fighters().Set("walk_range", 7));
    *fighter->moveLock = c.moveLock;
    *fighter->attackLock = c.attackLock;
    fighter->frozenTurns = c.frozen;
    fighter->stunnedTurns = c.stunned;
    fighter->defending = c.defending;
    fighter->finish = fighter->faceDone = 1;
    fighter->walkLength = 3.5f;
    fighter->distractable = 0;
    fighter->EndDefend();
    EXPECT_EQ(fighter->finish, c.done);
    EXPECT_EQ(fighter->faceDone, c.done);
    EXPECT_FLOAT_EQ(fighter->walkLength, c.walked);
    EXPECT_EQ(fighter->defending, 0);
    EXPECT_EQ(fighter->distractable, 1);
    EXPECT_EQ(QueueText(*fighter), c.queue);
  }
}

// The snap on grids turned every way, the halfway angles included; results compared as
// directions.
TEST_F(FighterClassTest, AnglesSnapToTheNearestGridDirection) {
  struct Case {
    double wanted, grid, snapped;
  };
  const Case cases[] = {
      {kPi / 4, 0.0, 0.0},                        // halfway: the lower direction
      {kPi / 4 + 0.01, 0.0, kPi / 2},             //
      {3 * kPi / 4, 0.0, kPi / 2},                // halfway again
      {-0.9, 0.0, -kPi / 2},                      //
      {-0.6, 0.0, 0.0},                           //
      {3.0, 0.0, kPi},                            //
      {0.4 + kPi, 0.4, 0.4 + kPi},                //
      {5.5 - 1.2 - 2 * kPi, 5.5, 5.5 - kPi / 2},  // a grid turned past pi, relative -1.2
      {5.5 + 0.3 - 2 * kPi, 5.5, 5.5},
      {5.5 + 1.0 - 2 * kPi, 5.5, 5.5 + kPi / 2},
      {4.0 - 2.5, 4.0, 4.0 - kPi},  // relative -2.5
  };
  for (const Case& c : cases) {
    float snapped = SnapToGridDirection(float(c.wanted), float(c.grid));
    EXPECT_LT(TurnDifference(snapped, c.snapped), 1e-5) << c.wanted << " on " << c.grid;
  }
}

// FaceCell turns towards the cell's centre, snapped on the map's turned grid; queued unless
// immediate; the fighter's own cell only snaps the current angle.
TEST_F(FighterClassTest, FacingACellSnapsOnTheTurnedGrid) {
  const float rotation = 4.5f;
  UseMap(8, 8, rotation, 2.0f, 3.0f, {10.0f, -4.0f, 1.0f});
  Fighter* fighter = Make("facer");
  fighter->PlaceOnCell(3, 3, 0);
  fighter->FaceCell(5, 4, 1);  // two columns and one row away: the column direction
  EXPECT_LT(TurnDifference(*fighter->angle, rotation), 1e-5);
  fighter->FaceCell(3, 6, 1);  // along the rows
  EXPECT_LT(TurnDifference(*fighter->angle, rotation + kPi / 2), 1e-5);
  *fighter->angle = rotation + 2.5f;
  fighter->FaceCell(3, 3, 1);  // own cell: 2.5 past the grid snaps to a half turn
  EXPECT_LT(TurnDifference(*fighter->angle, rotation + kPi), 1e-5);
  fighter->FaceCell(2, 3, 0);  // queued: the angle waits for the turn
  EXPECT_LT(TurnDifference(*fighter->angle, rotation + kPi), 1e-5);
  ASSERT_EQ(fighter->PendingCommandCount(), 1);
  EXPECT_EQ(fighter->queue.commands[fighter->queue.cmdOut].code, kCmdTurn);
  EXPECT_LT(
      TurnDifference(fighter->queue.commands[fighter->queue.cmdOut].values.value, rotation + kPi),
      1e-5);
}

// Heroes face the nearest non-hero fighter and the others the nearest hero; obstacles are
// neither faced nor facing, and nameID 139 does not turn.
TEST_F(FighterClassTest, FacingTheNearestOpponent) {
  UseMap(12, 12);
  TestHero* hero = Make<TestHero>("hero");
  Fighter* near = Make("near");
  Fighter* far = Make("far");
  TestObstacle* rock = Make<TestObstacle>("rock");
  TestHero* otherHero = Make<TestHero>("other_hero");
  hero->PlaceOnCell(5, 5, 0);
  rock->PlaceOnCell(5, 6, 0);       // nearest of all, but an obstacle
  otherHero->PlaceOnCell(6, 5, 0);  // a hero does not face a hero
  near->PlaceOnCell(5, 8, 0);       // along the rows, 3 away
  far->PlaceOnCell(1, 5, 0);        // 4 away
  hero->FaceNearestFighter(1);
  EXPECT_LT(TurnDifference(*hero->angle, kPi / 2), 1e-5);
  far->FaceNearestFighter(1);  // the nearer of the two heroes: other_hero is 5 away, hero 4
  EXPECT_LT(TurnDifference(*far->angle, 0.0), 1e-5);
  *rock->angle = 1.0f;
  rock->FaceNearestFighter(1);
  EXPECT_FLOAT_EQ(*rock->angle, 1.0f);
  near->nameID = 139;
  *near->angle = 1.0f;
  near->FaceNearestFighter(1);
  EXPECT_FLOAT_EQ(*near->angle, 1.0f);
  near->nameID = 0;
  near->FaceNearestFighter(0);  // queued, towards the hero three rows down
  ASSERT_EQ(near->PendingCommandCount(), 1);
  EXPECT_EQ(near->queue.commands[near->queue.cmdOut].code, kCmdTurn);
  EXPECT_LT(TurnDifference(near->queue.commands[near->queue.cmdOut].values.value, -kPi / 2), 1e-5);
}

// Equal distances: the first found from the head of the world list wins.
TEST_F(FighterClassTest, TheFirstOfEquallyNearOpponentsWins) {
  UseMap(12, 12);
  Fighter* monster = Make("monster");
  TestHero* east = Make<TestHero>("east");
  TestHero* north = Make<TestHero>("north");  // added last: at the head
  monster->PlaceOnCell(5, 5, 0);
  east->PlaceOnCell(7, 5, 0);
  north->PlaceOnCell(5, 7, 0);
  monster->FaceNearestFighter(1);
  EXPECT_LT(TurnDifference(*monster->angle, kPi / 2), 1e-5);
}

}  // namespace
