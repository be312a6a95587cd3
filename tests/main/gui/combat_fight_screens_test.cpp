// The combat driver's seeded battle played through the combat screens by injected clicks and
// keys, each tick the game's own: the pointer resting on the brute shows its range, the attack
// screen (a right click) refuses a cell out of the rifle's reach and carries out a click on a
// neighbouring monster, Enter waits for the hero's actions into the monsters' turn, whose
// counter-attacks are aimed on the attack screen at the attacker's cell, until the victory,
// the report and its Enter, which leaves the combat. The state after the fight hashes the same
// over two runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/input.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "tests/main/gameobj/actor/seeded_battle.h"
#include "tests/main/gui/cell_pixel.h"
#include "tests/support/gui_driver.h"

namespace {

using namespace seeded_battle;

constexpr int32_t kRoundLimit = 12, kTickLimit = 20000;
constexpr uint16_t kRawEnter = 0x44;

class CombatFightScreensTest : public SeededBattleTest {
 protected:
  void SetUp() override {
    SeededBattleTest::SetUp();
    driver.StartInput();
  }
  void TearDown() override {
    CurrentGuiProc = nullptr;
    TheEnemyTurn.active = 0;
    SeededBattleTest::TearDown();
  }

  struct Outcome {
    std::string state;
    std::vector<std::string> events;
    int32_t rounds = 0, ticks = 0;
    bool victory = false, enemyRangeShown = false, refused = false;
  };

  void Tick(const GuiInput& input = {}) {
    driver.Tick(input, [] {
      ++GameClock.LogicTickCount;
      GameTick();
    });
    ++ticks;
  }
  static GuiInput At(int32_t col, int32_t row, uint32_t clicks = 0) {
    GuiInput input;
    input.movePointer = true;
    PixelOfCell(col, row, &input.x, &input.y);
    input.clicks = clicks;
    return input;
  }
  // Ticks while `waiting` holds, at most the limit; false when it still held.
  bool TickWhile(const std::function<bool()>& waiting) {
    for (int32_t i = 0; i < kTickLimit; ++i) {
      if (!waiting()) return true;
      Tick();
    }
    return !waiting();
  }
  static bool Ended() {
    GuiScreens& s = Screens();
    return CurrentGuiProc == &s.cmbVictory || CurrentGuiProc == &s.combatRaport;
  }

  // The monsters' turn through its screens; a counter-attack opens the attack screen, which
  // the player aims at the attacker (a right click lets a refused one go).
  void MonstersTurn(Outcome& outcome, TestHero& hero) {
    GuiScreens& s = Screens();
    Tick(Pressing({kRawEnter}));
    for (int32_t i = 0; i < kTickLimit && CurrentGuiProc != &s.combat && !Ended(); ++i) {
      if (CurrentGuiProc == &s.cmbAttack && hero.lastAttacker != nullptr) {
        outcome.events.push_back("counter");
        Tick(At(hero.lastAttacker->mapx, hero.lastAttacker->mapy, kMouseLeft));
        if (CurrentGuiProc == &s.cmbAttack) Tick(At(0, 0, kMouseRight));
        continue;
      }
      Tick();
    }
    outcome.events.push_back("turn " + std::to_string(*level->turnNo));
  }

  Outcome Fight() {
    Prepare(40.0f);
    const Battle battle = Place();
    TestHero& hero = *battle.hero;
    CombatMode = 1;
    RefreshHeroList();
    SelectHero(&hero);
    GuiScreens& s = Screens();
    s.combat.Open();
    ticks = 0;
    Outcome outcome;
    Fighter* brute = AsFighter(FindActor("brute"));
    // The pointer rests on the brute: its range after sixteen ticks.
    for (int32_t i = 0; i < 17; ++i) Tick(At(brute->mapx, brute->mapy));
    outcome.enemyRangeShown = !s.combat.enemyRange.empty();
    // The rifle reaches only the hero's four neighbours: the brute's cell is refused.
    Tick(At(brute->mapx, brute->mapy, kMouseRight));
    Tick(At(brute->mapx, brute->mapy, kMouseLeft));
    outcome.refused = CurrentGuiProc == &s.cmbAttack && hero.finish == 0;
    Tick(At(brute->mapx, brute->mapy, kMouseRight));
    for (; outcome.rounds < kRoundLimit && !Ended(); ++outcome.rounds) {
      if (Fighter* target = NeighbourMonster(hero)) {
        Tick(At(target->mapx, target->mapy, kMouseRight));
        Tick(At(target->mapx, target->mapy, kMouseLeft));
        EXPECT_TRUE(TickWhile([&] { return hero.IsDelaying() && !Ended(); }));
      }
      if (Ended()) break;
      MonstersTurn(outcome, hero);
    }
    outcome.victory = Ended();
    // The victory's caption, then the report, whose Enter leaves the combat.
    EXPECT_TRUE(TickWhile([&] { return CurrentGuiProc == &s.cmbVictory; }));
    if (CurrentGuiProc == &s.combatRaport) {
      outcome.events.push_back("report");
      Tick(Pressing({kRawEnter}));
    }
    for (int32_t tick = 0; tick < 200; ++tick) Tick();  // corpses fade, effects end
    outcome.ticks = ticks;
    outcome.state = StateText() + " ticks " + std::to_string(ticks);
    return outcome;
  }

  GuiDriver driver;
  int32_t ticks = 0;
};

TEST_F(CombatFightScreensTest, TheSeededFightThroughTheScreensEndsAlikeEveryRun) {
  const Outcome first = Fight();
  EXPECT_TRUE(first.victory) << first.state;
  EXPECT_TRUE(first.enemyRangeShown);
  EXPECT_TRUE(first.refused);
  EXPECT_GT(*level->turnNo, 1);
  EXPECT_NE(std::find(first.events.begin(), first.events.end(), "counter"), first.events.end())
      << first.state;
  EXPECT_NE(std::find(first.events.begin(), first.events.end(), "report"), first.events.end());
  EXPECT_NE(CurrentGuiProc, &Screens().combatRaport);
  EXPECT_EQ(FindObjectByType(kTypeTimeBomb), nullptr);  // the bomb went off
  EXPECT_NE(first.state.find(" active 0 pending 0"), std::string::npos) << first.state;

  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
  EXPECT_EQ(first.events, second.events);
  EXPECT_EQ(first.rounds, second.rounds);
}

}  // namespace
