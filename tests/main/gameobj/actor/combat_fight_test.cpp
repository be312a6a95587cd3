// A seeded headless fight on a built grid through the combat driver: the hero attacks, the
// enemy turns run (a time bomb, status effects on both sides, each monster's plan and attack, a
// counter-attack answered by the scripted choice) until the victory opens. The state after the
// fight (cells, positions, hit points, conditions, turn number, empty queues) hashes the same
// over repeated runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/main/gameobj/actor/seeded_battle.h"
#include "tests/support/combat_driver.h"
#include "tests/support/seam_recorder.h"

namespace {

using namespace seeded_battle;

constexpr int32_t kRoundLimit = 12;

class CombatFightTest : public SeededBattleTest {
 protected:
  struct Outcome {
    std::string state;  // the state after the fight, as text
    std::vector<std::string> events;
    int32_t rounds = 0;
    bool victory = false;
    std::string seams;
  };

  // The hero always rolls a counter-attack and answers it on its attacker.
  Outcome Fight() {
    Prepare();
    SeamRecorder seams;
    const Battle battle = Place();
    TestHero* hero = battle.hero;
    Weapon* gun = battle.gun;

    CombatDriver driver;
    driver.counterChoice = [&](Fighter& counterer) {
      CombatDriver::CounterAnswer answer;
      if (Fighter* attacker = counterer.lastAttacker) {
        answer.weapon = gun;
        answer.col = attacker->mapx;
        answer.row = attacker->mapy;
      }
      return answer;
    };
    Outcome outcome;
    for (; outcome.rounds < kRoundLimit && !Victory(seams); ++outcome.rounds) {
      // The player's turn: the hero strikes the first living monster next to it.
      if (Fighter* target = NeighbourMonster(*hero)) {
        driver.HeroAttack(*hero, *gun, target->mapx, target->mapy);
        driver.SettleActions();
      }
      if (Victory(seams)) break;
      EXPECT_GE(driver.EndPlayerTurn(), 0) << "the enemy turn did not end";
    }
    driver.SettleActions();
    for (int32_t tick = 0; tick < 200; ++tick) driver.Tick();  // corpses fade, effects end
    outcome.victory = Victory(seams);
    outcome.events = driver.events;
    outcome.state = StateText() + " ticks " + std::to_string(driver.ticks);
    outcome.seams = seams.Text();
    return outcome;
  }

  static bool Victory(const SeamRecorder& seams) {
    return seams.Text().find("OpenCmbVictory") != std::string::npos;
  }
};

TEST_F(CombatFightTest, ASeededFightEndsInVictoryWithTheSameStateEveryRun) {
  const Outcome first = Fight();
  EXPECT_TRUE(first.victory) << first.state;
  EXPECT_GT(*level->turnNo, 1);
  // What the fight went through.
  bool countered = false;
  for (const std::string& event : first.events) countered = countered || event == "counter hero";
  EXPECT_TRUE(countered) << first.seams;
  EXPECT_EQ(FindObjectByType(kTypeTimeBomb), nullptr);  // the bomb went off
  EXPECT_NE(first.state.find(" active 0 pending 0"), std::string::npos) << first.state;
  EXPECT_EQ(first.state.find("idle 0"), std::string::npos) << first.state;  // queues empty

  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
  EXPECT_EQ(first.events, second.events);
  EXPECT_EQ(first.rounds, second.rounds);
}

}  // namespace
