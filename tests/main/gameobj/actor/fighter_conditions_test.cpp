// The fighters' conditions: who they reach, what each sets, their durations inside and outside
// the enemy turn, the answers of both phases over a whole timeline, the cells that burn or hold
// gas, clearing them, and the healing items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter_calls.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gui/strarray/str_array.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/object_scripts.h"

namespace {

// Adds one helper to the shared fighter fixture. The conditions themselves are driven through the
// fighters' own methods, with TheEnemyTurn.active set by hand where the duration depends on it.
class FighterConditionsTest : public FighterTest {
 protected:
  // Makes a healing item whose script sets its hit points in "init", then gives it its kind
  // directly through nameID. The two stay independent, so a test can pair any kind with zero or
  // negative hit points.
  Item* Medicine(const std::string& name, int32_t kind, int32_t hp) {
    auto* item = new Item(
        Script(name, ItemScriptText("function init() { hp = " + std::to_string(hp) + "; };")));
    AddObject(item);
    item->nameID = kind;
    return item;
  }
};

TEST_F(FighterConditionsTest, EachConditionSetsItsCounterForTheTurnsOfItsPhase) {
  struct Case {
    int32_t type;
    // A pointer to member lets one loop check a different counter for each condition.
    int32_t Fighter::*counter;
    int32_t inEnemyTurn, otherwise;
  };
  // Fire, gas and dousing last 3 turns, frost and stunning 2, each one turn longer when applied in
  // the enemy turn. Defending and lasting damage are set to 1 in both.
  const Case cases[] = {
      {Burning, &Fighter::burningTurns, 4, 3},        {Frozen, &Fighter::frozenTurns, 3, 2},
      {Gassed, &Fighter::gassedTurns, 4, 3},          {Doused, &Fighter::dousedTurns, 4, 3},
      {Stunned, &Fighter::stunnedTurns, 3, 2},        {Defending, &Fighter::defending, 1, 1},
      {LastingDamage, &Fighter::lastingDamage, 1, 1},
  };
  for (const Case& c : cases)
    for (int32_t active : {1, 0}) {
      SCOPED_TRACE(std::to_string(c.type) + (active != 0 ? " in the enemy turn" : ""));
      // Each pass needs a new fighter, because conditions act on each other: frost left from an
      // earlier pass would be changed by fire.
      ClearWorld(0);
      TheEnemyTurn.active = active;
      Fighter* fighter = Make("f", Fighters().Set("walk_range", 6));
      EXPECT_EQ(fighter->ApplyCondition(c.type, nullptr), 1);
      EXPECT_EQ(fighter->*c.counter, active != 0 ? c.inEnemyTurn : c.otherwise);
    }
  TheEnemyTurn.active = 0;
  Fighter* fighter = Make("g");
  // None of these numbers is one of the seven types above, so the answer is 0 even for a fighter
  // that can take conditions.
  for (int32_t type : {0, 7, 9, -1}) EXPECT_EQ(fighter->ApplyCondition(type, nullptr), 0) << type;
}

TEST_F(FighterConditionsTest, WhatEachConditionChanges) {
  Fighter* source = Make("source");
  Fighter* f = Make("f", Fighters().Set("walk_range", 6));
  f->ApplyCondition(Frozen, nullptr);
  // The frost lives in two places, the turn counter and combat.frozen, and whatever ends it has to
  // reset both.
  EXPECT_EQ(f->combat.frozen, 100);
  // Frost uses up the whole walk range of 6 and sets both end-of-turn flags, hence the sum of 2
  // below.
  EXPECT_FLOAT_EQ(f->walkLength, 6.0f);
  EXPECT_EQ(f->finish + f->faceDone, 2);
  // Fire ends the frost and gives the turn back.
  f->ApplyCondition(Burning, source);
  EXPECT_EQ(f->frozenTurns, 0);
  EXPECT_EQ(f->combat.frozen, 0);
  EXPECT_FLOAT_EQ(f->walkLength, 0.0f);
  EXPECT_EQ(f->finish + f->faceDone, 0);
  EXPECT_EQ(f->conditionSource, source);
  // Dousing a burning fighter refreshes the fire instead.
  f->burningTurns = 1;
  // The answer is 0 although the fire went from 1 turn back to 3: it tells that the dousing did
  // not take hold, not that nothing changed.
  EXPECT_EQ(f->ApplyCondition(Doused, nullptr), 0);
  EXPECT_EQ(f->burningTurns, 3);
  EXPECT_EQ(f->dousedTurns, 0);
  // Frost puts out fire and dousing.
  f->dousedTurns = 2;
  f->ApplyCondition(Frozen, nullptr);
  EXPECT_EQ(f->burningTurns + f->dousedTurns, 0);
  // Stunning drops the links and sets state 6, unless defending.
  f->linking.linkCnt = 2;
  f->ApplyCondition(Stunned, nullptr);
  EXPECT_EQ(f->linking.linkCnt, 0);
  EXPECT_EQ(f->anim.state, 6);
  Fighter* guard = Make("guard");
  guard->defending = 1;
  guard->linking.linkCnt = 2;
  // Defending protects the links but not the fighter: the stun still lasts its 2 turns.
  guard->ApplyCondition(Stunned, nullptr);
  EXPECT_EQ(guard->linking.linkCnt, 2);
  EXPECT_EQ(guard->stunnedTurns, 2);
  // Lasting damage does not keep the source it is given. A test that wants a kill credited with
  // this condition present has to set conditionSource afterwards.
  f->ApplyCondition(LastingDamage, source);
  EXPECT_EQ(f->conditionSource, nullptr);
}

// Conditions reach opponents and heroes; of the others only an explosive one catches fire.
TEST_F(FighterConditionsTest, ConditionsReachOpponentsHeroesAndBurningExplosives) {
  Fighter* crate = Make("crate", Fighters().Set("movable", 1));
  Fighter* barrel = Make("barrel", Fighters().Set("explosive", 1));
  TestHero* hero = Make<TestHero>("hero");
  EXPECT_EQ(crate->ApplyCondition(Burning, nullptr), 0);
  EXPECT_EQ(crate->ApplyCondition(Stunned, nullptr), 0);
  EXPECT_EQ(barrel->ApplyCondition(Burning, nullptr), 1);
  EXPECT_EQ(barrel->ApplyCondition(Gassed, nullptr), 0);
  EXPECT_EQ(hero->ApplyCondition(Gassed, nullptr), 1);
}

// Phase 1 and phase 2 turn after turn: a fire applied in the enemy turn waits one phase, then
// deals 15, 10 and 5.
TEST_F(FighterConditionsTest, ConditionTimelines) {
  struct Case {
    const char* name;
    int32_t type, active;
    // One entry for each turn. The loop runs over the length of losses, so both lists must be
    // equally long.
    std::vector<int32_t> losses, answers;
  };
  // Fire and gas deal 5 points for each turn left, up to 3 turns: 15, 10, 5. Applied in the enemy
  // turn the counter starts at 4, and that first phase 1 deals nothing but still answers 1. Frost
  // answers 0 throughout, and lasting damage takes 20 without running out.
  const Case cases[] = {
      {"fire in the enemy turn", Burning, 1, {0, 15, 10, 5, 0}, {1, 1, 1, 1, 0}},
      {"fire in the players' turn", Burning, 0, {15, 10, 5, 0}, {1, 1, 1, 0}},
      {"gas in the enemy turn", Gassed, 1, {0, 15, 10, 5, 0}, {1, 1, 1, 1, 0}},
      {"frost deals nothing", Frozen, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"lasting damage", LastingDamage, 0, {20, 20, 20}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    TheEnemyTurn.active = c.active;
    // The largest total loss is 60, so with 500 hit points nobody dies and the answer 2 cannot
    // occur here.
    Fighter* f = Make("f", Fighters().Set("hp", 500).Set("max_hp", 500));
    f->ApplyCondition(c.type, nullptr);
    // The flag matters for the duration given at the start; the phases themselves are run with it
    // off.
    TheEnemyTurn.active = 0;
    std::vector<int32_t> losses, answers;
    for (size_t turn = 0; turn < c.losses.size(); ++turn) {
      int32_t before = *f->hp;
      answers.push_back(f->TickConditions(1));
      losses.push_back(before - *f->hp);
      EXPECT_EQ(f->TickConditions(2), 0);
    }
    EXPECT_EQ(losses, c.losses);
    EXPECT_EQ(answers, c.answers);
  }
}

// Phase 1 answers 2 when any of its hits killed, and credits a hero source with the kill.
TEST_F(FighterConditionsTest, DyingOfAConditionCreditsTheHeroWhoCausedIt) {
  TestHero* hero = Make<TestHero>("hero");
  Fighter* monster = Make("monster", Fighters().Set("hp", 12));
  monster->nameID = 117;
  monster->ApplyCondition(Burning, hero);  // 3 turns: 15 kills
  // This would take 20 more, but the fire comes first and leaves 12 - 15 = -3. It also drops the
  // source, so the hero is put back on the next line.
  monster->ApplyCondition(LastingDamage, nullptr);
  monster->conditionSource = hero;
  EXPECT_EQ(monster->TickConditions(1), 2);
  EXPECT_EQ(monster->combat.dying, 1);
  EXPECT_EQ(*monster->hp, -3);  // the later hits found it dead
  ASSERT_EQ(hero->killTallyCnt, 1);
  EXPECT_EQ(hero->killTally[0].kind, 117);
  EXPECT_EQ(hero->killTally[0].kills, 1);
  EXPECT_EQ(monster->TickConditions(1), 0);  // the dead take no more

  // A source that is no hero gets nothing.
  Fighter* other = Make("other");
  Fighter* victim = Make("victim", Fighters().Set("hp", 5));
  // Gas with 3 turns deals 15 against 5 hit points, so the victim dies and the answer is 2 whoever
  // the source is.
  victim->ApplyCondition(Gassed, other);
  EXPECT_EQ(victim->TickConditions(1), 2);
  EXPECT_EQ(other->killTallyCnt, 0);
}

TEST_F(FighterConditionsTest, PhaseTwoCountsDownAndRestoresTheStance) {
  Fighter* f = Make("f");
  f->dousedTurns = 1;
  f->stunnedTurns = 1;
  f->gassedTurns = 2;
  f->frozenTurns = 1;
  f->combat.frozen = 100;
  // A counter already at 0 must stay there; falling to -1 would make the sum below -1.
  f->burningTurns = 0;
  StandInCalls().clear();
  f->TickConditions(2);
  EXPECT_EQ(f->dousedTurns + f->stunnedTurns + f->frozenTurns + f->burningTurns, 0);
  EXPECT_EQ(f->gassedTurns, 1);
  EXPECT_EQ(f->combat.frozen, 0);
}

// The first covered cell that burns (holds gas) sets a large fighter on fire (gasses it), at
// the end of every combat move too.
TEST_F(FighterConditionsTest, BurningAndGasCellsUnderTheFighter) {
  CombatMap& map = UseMap(8, 8);
  Fighter* big = Make("big", Fighters().Set("charSize", 4));
  big->PlaceOnCell(6, 6, 0);
  // The 2 belongs to the cell and is not handed on: the fighter burns for the usual 3 turns, with
  // no source to credit.
  map.CellAt(7, 7)->burning = 2;
  big->CheckGasCells();
  EXPECT_EQ(big->gassedTurns, 0);
  big->CheckBurningCells();
  EXPECT_EQ(big->burningTurns, 3);
  EXPECT_EQ(big->conditionSource, nullptr);
  map.CellAt(6, 7)->gas = 1;
  FighterEndCombatMove(*big);
  EXPECT_EQ(big->gassedTurns, 3);
  // A fighter partly off the grid looks only at the cells inside.
  Fighter* edge = Make("edge", Fighters().Set("charSize", 9));
  // From cell 6 this size reaches past 7, the last index of the map. The cell at (7, 7) still
  // burns from above and is found among those inside.
  edge->OccupyCells(6, 6);
  edge->CheckBurningCells();
  EXPECT_EQ(edge->burningTurns, 3);
}

TEST_F(FighterConditionsTest, ClearingEndsEveryCondition) {
  Fighter* f = Make("f");
  Fighter* other = Make("other");
  f->burningTurns = f->frozenTurns = f->gassedTurns = f->dousedTurns = f->stunnedTurns = 2;
  f->lastingDamage = f->defending = f->rageReady = f->counterAttackPending = 1;
  f->combat.frozen = 100;
  f->actState = 1;
  f->lastAttacker = other;
  f->ClearConditions();
  // One sum covers the counters, the flags and the frost value, which together started at 115. The
  // attacker is a pointer and is checked apart.
  EXPECT_EQ(f->burningTurns + f->frozenTurns + f->gassedTurns + f->dousedTurns + f->stunnedTurns +
                f->lastingDamage + f->defending + f->rageReady + f->counterAttackPending +
                f->combat.frozen + f->actState,
            0);
  EXPECT_EQ(f->lastAttacker, nullptr);
}

// Burning, frozen and defending have no caption; a dead fighter shows none.
TEST_F(FighterConditionsTest, TheConditionCaption) {
  Fighter* f = Make("f");
  f->burningTurns = f->frozenTurns = f->defending = 1;
  EXPECT_EQ(f->ConditionCaption(), "");
  f->stunnedTurns = f->gassedTurns = 2;
  EXPECT_EQ(f->ConditionCaption(), std::string(GetText(526)) + " + " + GetText(527));
  f->lastingDamage = f->dousedTurns = f->rageReady = 1;
  // The new captions follow the two already shown, joined by " + ". Burning, frozen and defending
  // are still set and add nothing.
  EXPECT_EQ(f->ConditionCaption(), std::string(GetText(526)) + " + " + GetText(527) + " + " +
                                       GetText(528) + " + " + GetText(529) + " + " + GetText(530));
  // The conditions stay set; dying alone empties the caption.
  f->combat.dying = 1;
  EXPECT_EQ(f->ConditionCaption(), "");
}

TEST_F(FighterConditionsTest, HealingItems) {
  struct Case {
    const char* name;
    int32_t kind, hp;
    int random;
    int32_t userNameId;
    int32_t hpAfter, rageReady, gassed, stunned;
    const char* text;
    int32_t answer;
  };
  // The patient: hp 20 of 40, rage ready 1, gassed 2, stunned 2.
  const Case cases[] = {
      {"a plain remedy heals", 1045, 10, 0, 0, 30, 1, 2, 2, "10", 1},
      {"the medic adds 15 percent, rounded up", 1045, 10, 0, 24, 32, 1, 2, 2, "10+2", 1},
      {"healing stops at the maximum", 1045, 50, 0, 0, 40, 1, 2, 2, "50", 1},
      {"the gas remedy only cures", 1044, 10, 0, 0, 20, 1, 0, 2, "", 1},
      {"the stun remedy only cures", 1047, 10, 0, 0, 20, 1, 2, 0, "", 1},
      {"calming heals and ends the rage", 83, 5, 0, 0, 25, 0, 2, 2, "5", 1},
      {"raging heals and lasts two actions", 1043, 5, 0, 0, 25, 2, 2, 2, "5", 1},
      {"the random remedy: 2 is the gas one", 1049, 10, 2, 0, 20, 1, 0, 2, "", 1},
      {"the random remedy: 3 is raging", 1049, 10, 7, 0, 30, 2, 2, 2, "10", 1},
      {"an item without hit points does nothing", 1044, 0, 0, 0, 20, 1, 2, 2, "", 0},
      {"negative hit points heal nothing", 1045, -5, 0, 0, 20, 1, 2, 2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    // The texts are gathered from this shared list, so calls left from the previous case would be
    // added to this one's.
    StandInCalls().clear();
    Fighter* patient = Make("patient", Fighters().Set("max_hp", 40));
    *patient->hp = 20;
    patient->rageReady = 1;
    patient->gassedTurns = patient->stunnedTurns = 2;
    Fighter* user = Make("user");
    user->nameID = c.userNameId;
    Item* item = Medicine("pill", c.kind, c.hp);
    RandomValues() = {c.random};
    EXPECT_EQ(patient->UseMedicalItem(item, user), c.answer);
    EXPECT_EQ(*patient->hp, c.hpAfter);
    EXPECT_EQ(patient->rageReady, c.rageReady);
    EXPECT_EQ(patient->gassedTurns, c.gassed);
    EXPECT_EQ(patient->stunnedTurns, c.stunned);
    std::string texts;
    for (const std::string& call : StandInCalls())
      if (call.rfind("SpawnTextEffect(", 0) == 0) {
        // The shown text stands between the first pair of quotes: for "10+2" the quotes are 5
        // apart, which gives 4 characters.
        size_t open = call.find('"'), close = call.find('"', open + 1);
        texts += call.substr(open + 1, close - open - 1);
      }
    EXPECT_EQ(texts, c.text);
  }
}

}  // namespace
