// The enemy turn driven tick by tick: its pauses and phases, the acting order with double
// actions and the levelMode 2 leaders, the bombs' steps, the staging run, the counter-attack
// hand-over, the dead fighter that is never removed, the end of the turn, the story's dialogs,
// the victory check at the start and the AI overlay.
#include "main/gameobj/actor/enemy_turn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_ai.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/missile_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/combat_driver.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_double.h"

namespace {

// A bomb whose step only counts down and, at 0, leaves the world.
class CountingBomb : public TimeBomb {
 public:
  using TimeBomb::TimeBomb;
  void OnTurn(int32_t col, int32_t row) override {
    steps.push_back(std::string(GetName()) + "@" + std::to_string(col) + "," + std::to_string(row));
    if (--countdown <= 0) to_kill = 1;
  }
  static std::vector<std::string> steps;
};
std::vector<std::string> CountingBomb::steps;

class EnemyTurnTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    CountingBomb::steps.clear();
    seams = std::make_unique<SeamRecorder>();
    UseMap(8, 8);
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    seams.reset();
    FighterTest::TearDown();
  }

  // A combat level manager as the current one (outside the world list); its script counts the
  // calls of the three enemy-turn functions.
  CombatLevel& UseLevel(int32_t levelMode = 0, int32_t turnNo = 1) {
    level = std::make_unique<CombatLevel>(
        Script("arena",
               CombatLevelScriptText("int starts; int appears; int appearEnds;\n"
                                     "function EnemyStartTurn() { starts = starts + 1; };\n"
                                     "function CombatEnemiesAppear() { appears = appears + 1; };\n"
                                     "function CombatEnemiesAppearEnd() { appearEnds = "
                                     "appearEnds + 1; };")));
    *level->levelMode = levelMode;
    *level->turnNo = turnNo;
    CurrentLevel = level.get();
    return *level;
  }
  int32_t LevelInt(const char* name) const {
    return *level->scripter->FindIntVariable(FindNameId(name));
  }

  // Monsters placed in world order on row 0 (each is added at the head, so they are made last
  // first); passive (aiMode 2), so each plans no action and stops at once.
  std::vector<Fighter*> Monsters(const std::vector<int32_t>& classTypes) {
    std::vector<Fighter*> made(classTypes.size());
    for (size_t i = classTypes.size(); i-- > 0;) {
      made[i] =
          Make("m" + std::to_string(i),
               Fighters().Set("classType", classTypes[i]).Set("walk_range", 0).Set("aiMode", 2));
      made[i]->PlaceOnCell(int32_t(i), 0, 0.0f);
    }
    return made;
  }
  TestHero* Hero(const std::string& name, int32_t col, int32_t row) {
    auto* hero = Make<TestHero>(name, Fighters().Set("walk_range", 0));
    hero->PlaceOnCell(col, row, 0.0f);
    return hero;
  }

  // Starts the turn and ticks it until it ends; each time a new fighter becomes the current
  // one the tick, its name and the phase are logged ("141 m0/0"), and the end ("151 end").
  std::string RunTurn(int32_t staging = 0, int32_t limit = 5000) {
    std::string log;
    StartEnemyTurn(staging);
    const Fighter* last = nullptr;
    for (int32_t tick = 1; tick <= limit && TheEnemyTurn.active != 0; ++tick) {
      driver.Tick();
      const Fighter* now = TheEnemyTurn.currentFighter;
      if (now != nullptr && now != last)
        log +=
            std::to_string(tick) + " " + Name(now) + "/" + std::to_string(TheEnemyTurn.phase) + " ";
      last = now;
      if (TheEnemyTurn.active == 0) log += std::to_string(tick) + " end";
    }
    return log;
  }
  static std::string Name(const Fighter* f) { return const_cast<Fighter*>(f)->GetName(); }
  int32_t Count(const std::string& call) const {
    int32_t n = 0;
    for (const std::string& c : seams->Calls()) n += c.compare(0, call.size(), call) == 0;
    return n;
  }

  std::unique_ptr<SeamRecorder> seams;
  std::unique_ptr<CombatLevel> level;
  CombatDriver driver;
};

// The start pause of 80 ticks, a burning enemy's effect shown with its 60-tick pause, each
// enemy chosen in world order on the tick after the previous one was let go (one that planned
// no action still counts as acted), the entrances, no hero effect, and the end with the
// player's turn on the same tick.
TEST_F(EnemyTurnTest, AMonstersTurnRunsItsPausesAndPhasesInOrder) {
  CombatLevel& arena = UseLevel(0, 3);
  std::vector<Fighter*> m = Monsters({0, 0});
  m[1]->burningTurns = 2;
  Hero("hero", 7, 7);
  EXPECT_EQ(RunTurn(), "80 m1/1 142 m0/0 144 m1/0 148 end");
  EXPECT_EQ(*m[1]->hp, 20);          // burned for 10 once
  EXPECT_EQ(m[1]->burningTurns, 1);  // counted down at the end
  EXPECT_EQ(LevelInt("starts"), 1);
  EXPECT_EQ(LevelInt("appears"), 1);
  EXPECT_EQ(LevelInt("appearEnds"), 1);
  EXPECT_EQ(*arena.turnNo, 4);
  EXPECT_EQ(Count("BeginPlayerTurn()"), 1);
  EXPECT_EQ(TheEnemyTurn.staging, 0);
  EXPECT_EQ(m[0]->actState, 1);
  EXPECT_EQ(m[1]->actState, 1);
}

// Enemies of classType 11 and 12 act twice, every other once; in a levelMode 2 battle the
// fighters of classType 7 are swapped to the front, so the later one acts first.
TEST_F(EnemyTurnTest, TheActingOrderWithDoubleActionsAndLeaders) {
  struct Case {
    int32_t levelMode;
    std::vector<int32_t> classTypes;
    const char* order;
  };
  const Case cases[] = {
      {0, {0, 11, 12, 0}, "m0 m1 m1 m2 m2 m3"},
      {0, {0, 7, 0, 7}, "m0 m1 m2 m3"},
      {2, {0, 7, 0, 7}, "m3 m1 m0 m2"},
      {2, {11, 7}, "m1 m0 m0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    ClearWorld(0);
    UseMap(8, 8);
    UseLevel(c.levelMode);
    Monsters(c.classTypes);
    std::string order;
    StartEnemyTurn(0);
    const Fighter* last = nullptr;
    for (int32_t tick = 0; tick < 1000 && TheEnemyTurn.active != 0; ++tick) {
      driver.Tick();
      const Fighter* now = TheEnemyTurn.currentFighter;
      if (now != nullptr && now != last && TheEnemyTurn.phase == 0 && TheEnemyTurn.waiting == 0)
        order += (order.empty() ? "" : " ") + Name(now);
      last = now;
    }
    EXPECT_EQ(TheEnemyTurn.active, 0);
    EXPECT_EQ(order, c.order);
    for (Fighter* f : TheEnemyTurn.acting) EXPECT_NE(f, nullptr);
  }
}

// Bombs step in world order after the start pause; one removed by its step pauses the rest
// for 90 ticks, one that stays causes no pause.
TEST_F(EnemyTurnTest, ARemovedBombPausesTheNextStepsBy90Ticks) {
  struct Case {
    int32_t firstCountdown, secondCountdown;
    const char* steps;  // the tick after which each step was seen
  };
  const Case cases[] = {
      {3, 3, "80:b0@1,1 80:b1@2,1"},
      {1, 3, "80:b0@1,1 170:b1@2,1"},
      {1, 1, "80:b0@1,1 170:b1@2,1"},
      {3, 1, "80:b0@1,1 80:b1@2,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ClearWorld(0);
    UseMap(8, 8);
    UseLevel();
    CountingBomb::steps.clear();
    for (int32_t i = 1; i >= 0; --i) {
      auto* bomb = Make<CountingBomb>("b" + std::to_string(i));
      bomb->countdown = i == 0 ? c.firstCountdown : c.secondCountdown;
      bomb->PlaceOnCell(i + 1, 1, 0.0f);
    }
    std::string seen;
    StartEnemyTurn(0);
    for (int32_t tick = 1; tick <= 400 && TheEnemyTurn.active != 0; ++tick) {
      size_t before = CountingBomb::steps.size();
      driver.Tick();
      for (size_t i = before; i < CountingBomb::steps.size(); ++i)
        seen += (seen.empty() ? "" : " ") + std::to_string(tick) + ":" + CountingBomb::steps[i];
      EXPECT_LE(TheEnemyTurn.eventCol, 2);
    }
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(TheEnemyTurn.active, 0);
  }
}

// A landed ball is offered its impact once per monsters' turn, on the cell under it, with the
// bombs; it bursts once its turn count has come down to 1 (two turn starts from 3).
TEST_F(EnemyTurnTest, ALandedBallIsOfferedItsImpactOncePerTurnOnItsCell) {
  struct Impacts : WeaponDouble {
    void OnImpact(GameObject& kula) override {
      ++count;
      WeaponDouble::OnImpact(kula);
      burst = kula.to_kill;
    }
    int32_t count = 0, burst = 0;
  } impacts;
  UseLevel();
  Vec3 centre;
  CellToWorld(5.5f, 2.5f, &centre);
  auto* ball = new Kula(centre, {}, {5, 2}, centre, nullptr, nullptr, 0);
  ball->turnCounter = 3;
  AddObject(ball);
  for (int32_t turn = 0; turn < 2; ++turn) {
    impacts.count = 0;
    RunTurn();
    EXPECT_EQ(impacts.count, 1) << turn;
    EXPECT_EQ(impacts.burst, turn) << turn;
    EXPECT_EQ(TheEnemyTurn.eventCol, 5);
    EXPECT_EQ(TheEnemyTurn.eventRow, 2);
  }
}

// The staging run: no start pause, no bombs, no enemy acts; the scripted newcomer enters, the
// run ends answering 1 without the player's turn, and turnNo stays.
TEST_F(EnemyTurnTest, AStagingRunOnlyLetsTheNewcomersEnter) {
  CombatLevel& arena = UseLevel(0, 1);
  std::vector<Fighter*> m = Monsters({0, 0});
  m[0]->appearActive = 1;
  m[0]->appearX = 4;
  m[0]->appearY = 5;
  auto* bomb = Make<CountingBomb>("bomb");
  bomb->PlaceOnCell(6, 6, 0.0f);
  StartEnemyTurn(1);
  int32_t answered = -1, ticks = 0;
  while (TheEnemyTurn.active != 0 && ticks < 2000) {
    ++ticks;
    if (UpdateEnemyTurn() == 1) answered = ticks;
    // The entrance walks through its queue as the fighter's updates run it.
    for (Fighter* f : m) f->Update();
  }
  EXPECT_EQ(answered, ticks);
  EXPECT_EQ(m[0]->appearActive, 0);
  EXPECT_EQ(m[0]->mapx, 4);
  EXPECT_EQ(m[0]->mapy, 5);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(4, 5), m[0]);
  EXPECT_EQ(m[1]->actState, 0);  // no enemy acted
  EXPECT_TRUE(CountingBomb::steps.empty());
  EXPECT_EQ(Count("BeginPlayerTurn()"), 0);
  EXPECT_EQ(*arena.turnNo, 1);
  EXPECT_EQ(LevelInt("appears"), 0);  // the acting step never ran
  EXPECT_EQ(LevelInt("appearEnds"), 1);
}

// Between enemies, a pending counter-attack goes to the first living hero that rolled one;
// with several pending only that one is handed over per hand-over.
TEST_F(EnemyTurnTest, ACounterAttackIsHandedToTheFirstHeroWithOne) {
  UseLevel();
  Monsters({0});
  TestHero* first = Hero("first", 5, 5);
  TestHero* second = Hero("second", 6, 6);
  StartEnemyTurn(0);
  TheEnemyTurn.startDelay = 0;
  TheEnemyTurn.turnObjectsPending = 0;
  TheEnemyTurn.phase = 0;
  // In world order the hero made last comes first.
  first->counterAttackPending = 1;
  second->counterAttackPending = 1;
  TheEnemyTurn.counterReady = 1;
  TheEnemyTurn.pendingCounters = 2;
  seams->Clear();
  EXPECT_EQ(UpdateEnemyTurn(), 0);
  EXPECT_EQ(TheEnemyTurn.enemyActing, 1);
  EXPECT_EQ(TheEnemyTurn.pendingCounters, 1);
  EXPECT_EQ(TheEnemyTurn.counterAttackerId, second->id);
  EXPECT_EQ(second->counterAttackPending, 0);
  EXPECT_EQ(first->counterAttackPending, 1);
  EXPECT_EQ(seams->Text(), "StartHeroCounterAttack(second)");
  EXPECT_EQ(TheEnemyTurn.currentFighter, nullptr);  // no enemy was chosen on that tick
}

// Each monsters' turn starts from the turn's defaults, whatever the last one left: no acting
// fighter, no pauses, no overlay, the distractors listed afresh (none on this grid). The pause
// before the next enemy is not the turn's: it carries over.
TEST_F(EnemyTurnTest, ATurnStartsFromTheTurnsDefaults) {
  UseLevel();
  std::vector<Fighter*> m = Monsters({0});
  EnemyTurnState& turn = TheEnemyTurn;
  turn.phase = 2;
  turn.phaseDelay = 7;
  turn.deadHoldTicks = 5;
  turn.waiting = 1;
  turn.currentFighter = m[0];
  turn.fighterDelay = 12;
  TheAiOverlay.showWalkRange = TheAiOverlay.showEffectArea = TheAiOverlay.showAttackRange = 1;
  TheAiContext.aiDistractors = {m[0]};
  StartEnemyTurn(0);
  EXPECT_EQ(turn.active, 1);
  EXPECT_EQ(turn.phase, 1);
  EXPECT_EQ(turn.phaseDelay, 0);
  EXPECT_EQ(turn.startDelay, kTurnStartTicks);
  EXPECT_EQ(turn.deadHoldTicks, 0);
  EXPECT_EQ(turn.waiting, 0);
  EXPECT_EQ(turn.turnObjectsPending, 1);
  EXPECT_EQ(turn.currentFighter, nullptr);
  EXPECT_EQ(TheAiOverlay.showWalkRange + TheAiOverlay.showEffectArea + TheAiOverlay.showAttackRange,
            0);
  EXPECT_TRUE(TheAiContext.aiDistractors.empty());
  EXPECT_EQ(turn.fighterDelay, 12);
}

// A battle that ends inside the monsters' turn leaves nothing of it to the next game or
// location: no active turn, no fighter pointed at, no delay carried over.
TEST_F(EnemyTurnTest, NoTurnOutlivesTheGameOrTheLocation) {
  for (ResetLifetime lifetime : {ResetLifetime::kGame, ResetLifetime::kLocation}) {
    UseLevel();
    std::vector<Fighter*> m = Monsters({0});
    StartEnemyTurn(0);
    EnemyTurnState& turn = TheEnemyTurn;
    turn.currentFighter = m[0];
    turn.enemyActing = 1;
    turn.fighterDelay = 12;
    ASSERT_EQ(turn.active, 1);
    ResetLifetimeState(lifetime);
    EXPECT_EQ(turn.active, 0);
    EXPECT_EQ(turn.enemyActing, 0);
    EXPECT_EQ(turn.currentFighter, nullptr);
    EXPECT_EQ(turn.fighterDelay, 0);
  }
}

// A dead currentFighter holds the phase until it is removed; one never removed is let go after
// the bound, and the release is logged.
TEST_F(EnemyTurnTest, ADeadFighterThatIsNeverRemovedIsReleasedAfterTheBound) {
  UseLevel();
  std::vector<Fighter*> m = Monsters({0, 0});
  StartEnemyTurn(0);
  TheEnemyTurn.startDelay = 0;
  TheEnemyTurn.turnObjectsPending = 0;
  m[0]->combat.dying = 1;
  TheEnemyTurn.currentFighter = m[0];
  int32_t held = 0;
  while (TheEnemyTurn.phase == 1 && held < 5000) {
    UpdateEnemyTurn();
    ++held;
  }
  EXPECT_EQ(held, kDeadFighterHoldTicks);
  EXPECT_EQ(TheEnemyTurn.phase, 0);
  // Removed, the fighter lets go on the next tick.
  StartEnemyTurn(0);
  TheEnemyTurn.startDelay = 0;
  TheEnemyTurn.turnObjectsPending = 0;
  TheEnemyTurn.currentFighter = m[0];
  UpdateEnemyTurn();
  EXPECT_EQ(TheEnemyTurn.phase, 1);
  m[0]->to_kill = 1;
  m[0]->ForgetKilledObjects();
  UpdateEnemyTurn();
  EXPECT_EQ(TheEnemyTurn.phase, 0);
}

// The end of the turn: fire on the grid burns down, the enemies' conditions count down, the
// invisible actor leaves the grid and then the world at the next start. With aiDisabled the
// turn does nothing but the level's function and the player's turn.
TEST_F(EnemyTurnTest, TheEndBurnsTheGridDownAndTheInvisibleActorLeaves) {
  UseLevel(0, 2);
  std::vector<Fighter*> m = Monsters({0});
  m[0]->frozenTurns = 2;
  Fighter* invisible = Make(kInvisibleActor, Fighters().Set("walk_range", 0).Set("movable", 1));
  invisible->PlaceOnCell(3, 3, 0.0f);
  CurrentCombatMap()->CellAt(5, 5)->burning = 2;
  TestHero* hero = Hero("hero", 7, 7);
  TheEnemyTurn.staging = 0;
  StartEnemyTurn(0);
  // A counter left over (its attacker died while it was answered) does not outlive the turn.
  hero->counterAttackPending = 1;
  TheEnemyTurn.pendingCounters = 1;
  TheEnemyTurn.counterAttackerId = hero->id;
  EXPECT_EQ(EndEnemyTurn(), 0);
  EXPECT_EQ(hero->counterAttackPending, 0);
  EXPECT_EQ(TheEnemyTurn.pendingCounters, 0);
  EXPECT_EQ(TheEnemyTurn.counterAttackerId, -1);
  EXPECT_EQ(TheEnemyTurn.active, 0);
  EXPECT_EQ(CurrentCombatMap()->CellAt(5, 5)->burning, 1);
  EXPECT_EQ(m[0]->frozenTurns, 1);
  EXPECT_EQ(invisible->mapx, -1);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(3, 3), nullptr);
  EXPECT_EQ(TheEnemyTurn.invisibleRemovalPending, 1);
  EXPECT_EQ(LevelInt("turnNo"), 3);
  StartEnemyTurn(0);
  EXPECT_EQ(invisible->to_kill, 1);
  EXPECT_EQ(TheEnemyTurn.invisibleRemovalPending, 0);

  EndEnemyTurn();
  seams->Clear();
  aiDisabled = 1;
  StartEnemyTurn(0);
  aiDisabled = 0;
  EXPECT_EQ(TheEnemyTurn.active, 0);
  EXPECT_EQ(seams->Text(), "BeginPlayerTurn()");
  EXPECT_EQ(LevelInt("starts"), 3);
}

// The story's dialogs start when no enemy is left to act: levelMode 7 on turn 1, levelMode 10
// on turn 2, never on other turns.
TEST_F(EnemyTurnTest, TheStorysDialogsStartOnTheirBattlesTurns) {
  struct Case {
    int32_t levelMode, turnNo;
    const char* dialog;
  };
  const Case cases[] = {
      {7, 1, "StartDialog(04__city_mfd, 04__city_mfd.dlg, Vuzoz, 0, 0)"},
      {7, 2, ""},
      {10, 2, "StartDialog(03__museum_chopper_2, 03__museum_chopper2.dlg, Vuzoz, 0, 0)"},
      {10, 1, ""},
      {0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelMode) + " " + std::to_string(c.turnNo));
    UseLevel(c.levelMode, c.turnNo);
    seams->Clear();
    RunTurn();
    std::string dialogs;
    for (const std::string& call : seams->Calls())
      if (call.compare(0, 11, "StartDialog") == 0) dialogs += call;
    EXPECT_EQ(dialogs, c.dialog);
  }
}

// At the start of a monsters' turn, a combat level with only a dead monster, an obstacle-like
// fighter and a bomb left opens the victory screen; a staging run's start does not check.
TEST_F(EnemyTurnTest, TheStartOpensTheVictoryWhenNoOpponentIsLeft) {
  UseLevel();
  std::vector<Fighter*> m = Monsters({0});
  m[0]->combat.dying = 1;
  Make("crate", Fighters().Set("movable", 1))->PlaceOnCell(4, 4, 0.0f);
  Make<CountingBomb>("bomb")->PlaceOnCell(5, 5, 0.0f);
  StartEnemyTurn(0);
  EXPECT_EQ(Count("OpenCmbVictory()"), 1);
  TheEnemyTurn.staging = 1;
  StartEnemyTurn(1);
  EXPECT_EQ(Count("OpenCmbVictory()"), 1);
}

// The overlay draws each switched-on list in its tunable's colour at the height + 0.1.
TEST_F(EnemyTurnTest, TheOverlayDrawsTheSwitchedOnListsInTheirColours) {
  cftAiAttackRange[0] = 255;
  cftAiCharacterRange[1] = 255;
  cftAiEffectRange[2] = 255;
  cftAiWalkRange[0] = cftAiWalkRange[1] = cftAiWalkRange[2] = 51;
  AiOverlay& overlay = TheAiOverlay;
  overlay.walkCells = {{1, 1}};
  overlay.attackCells = {{2, 2, 0, 100}};
  overlay.effectCells = {{3, 3}};
  overlay.ownCells = {{4, 4}};
  struct Case {
    int32_t walk, effect, attack;
    const char* frames;
  };
  const Case cases[] = {
      {0, 0, 0, ""},
      {1, 0, 0, "0.2, 0.2, 0.2, 2.1, 1, 1, 0"},
      {0, 1, 1, "1, 0, 0, 2.1, 2, 2, 0|0, 1, 0, 2.1, 4, 4, 0|0, 0, 1, 2.1, 3, 3, 0"},
  };
  for (const Case& c : cases) {
    overlay.showWalkRange = c.walk;
    overlay.showEffectArea = c.effect;
    overlay.showAttackRange = c.attack;
    seams->Clear();
    DrawAiOverlay(2.0f);
    std::string frames;
    for (const std::string& call : seams->Calls())
      if (call.compare(0, 14, "DrawTileFrame(") == 0)
        frames += (frames.empty() ? "" : "|") + call.substr(14, call.size() - 15);
    EXPECT_EQ(frames, c.frames);
  }
  for (uint8_t* colour : {cftAiAttackRange, cftAiCharacterRange, cftAiEffectRange, cftAiWalkRange})
    colour[0] = colour[1] = colour[2] = 0;
}

}  // namespace
