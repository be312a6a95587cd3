// A seeded headless fight on a built grid through the combat driver: the hero attacks, the
// enemy turns run (a time bomb, status effects on both sides, each monster's plan and attack, a
// counter-attack answered by the scripted choice) until the victory opens. The state after the
// fight (cells, positions, hit points, conditions, turn number, empty queues) hashes the same
// over repeated runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/enemy_turn.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_driver.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr uint32_t kSeed = 20261227;
constexpr int32_t kRoundLimit = 12;

// The attack watched; each time bomb's explosion weapon, which has no pattern of its own until
// the weapon classes give it one, gets a blast as it rolls: its own cell at 100 percent, the
// cell and its side neighbours covered.
class FightSeam : public AttackWatch {
 public:
  int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow) override {
    if (weapon.attackPatternCount == 0)
      WeaponPattern()
          .Single(0, 0)
          .Area(0, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          .ApplyTo(weapon);
    return AttackWatch::RollAttack(weapon, attacker, fromCol, fromRow, toCol, toRow);
  }
};

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

class CombatFightTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    scripts.Add("ft_time_bomb.ss", Fighters().Set("hp", 11).Text());
    scripts.Add("wp_timebomb_explode.s", WeaponScriptText({.classType = 9, .maxDamage = 8}));
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    FighterTest::TearDown();
  }

  struct Outcome {
    std::string state;  // the state after the fight, as text
    std::vector<std::string> events;
    int32_t rounds = 0;
    bool victory = false;
    std::string seams;
  };

  // A plain weapon of the owner striking its four straight neighbours at the percent.
  Weapon* WeaponOf(Fighter& owner, const std::string& name, int32_t percent, int32_t damage) {
    auto* weapon =
        new Weapon(Script(name, WeaponScriptText({.maxDamage = damage, .owner = owner.GetName()})));
    AddObject(weapon);
    weapon->nameID = 1001;
    WeaponPattern()
        .Single(1, 0, percent)
        .Single(-1, 0, percent)
        .Single(0, 1, percent)
        .Single(0, -1, percent)
        .ApplyTo(*weapon);
    return weapon;
  }

  // The battle: a hero with a rifle (four straight neighbours, 80 percent of 15) and a
  // gas cloud on it; a brute that walks to it with claws (5 damage) and a stinger of classType
  // 11 (it acts twice) that burns; the hero's time bomb next to the stinger, going off in the
  // first enemy turn. The hero always rolls a counter-attack and answers it on its attacker.
  Outcome Fight() {
    ClearWorld(0);
    UseMap(8, 8);
    level = std::make_unique<CombatLevel>(
        Script("arena" + std::to_string(++runs), CombatLevelScriptText()));
    *level->turnNo = 1;
    CurrentLevel = level.get();
    seam = std::make_unique<FightSeam>();
    SeamRecorder seams;
    SeedGameRandom(kSeed);
    SetGameRandomSource(nullptr);

    auto* hero = Make<TestHero>(
        "hero", Fighters().Set("hp", 200).Set("max_hp", 200).Set("counterAttack", 100.0));
    hero->PlaceOnCell(2, 3, 2.0f);
    hero->gassedTurns = 2;
    Weapon* gun = WeaponOf(*hero, "rifle", 80, 15);
    hero->carried.RHandItem = gun;

    auto monster = [&](const char* name, int32_t classType, int32_t col, int32_t row, int32_t hp) {
      Fighter* m = Make(name, Fighters()
                                  .Set("classType", classType)
                                  .Set("hp", hp)
                                  .Set("max_hp", hp)
                                  .Set("walk_range", 3)
                                  .Set("aicAttack", 2)
                                  .Set("aicDefense", 1)
                                  .Set("aicPlayerDist", 1));
      m->PlaceOnCell(col, row, 6.0f);
      WeaponOf(*m, std::string(name) + "_claws", 100, 5);
      return m;
    };
    monster("brute", 0, 6, 3, 30);
    Fighter* stinger = monster("stinger", 11, 2, 7, 40);
    stinger->burningTurns = 2;
    PlaceTimeBomb(3, 7, hero);
    TimeBomb* bomb = dynamic_cast<TimeBomb*>(FindObjectByType(kTypeTimeBomb));
    if (bomb != nullptr) bomb->countdown = 1;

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
  static Fighter* NeighbourMonster(const Fighter& hero) {
    const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      Fighter* f = AsFighter(CurrentCombatMap()->GetOccupant(hero.mapx + s[0], hero.mapy + s[1]));
      if (f != nullptr && f->IsFixed() != 0 && !f->HasDied()) return f;
    }
    return nullptr;
  }

  // Every fighter (bombs by cell, their names count for the whole run) with its cell, position,
  // hit points, conditions and queue; every cell's occupant, fire and gas; the turn number and
  // the enemy turn's own state.
  std::string StateText() const {
    std::string text;
    char line[256];
    for (GameObject* o = WorldList.head; o != nullptr; o = o->next) {
      Fighter* f = AsFighter(o);
      if (f == nullptr && o->GetTypeCode() == kTypeTimeBomb) f = static_cast<Fighter*>(o);
      if (f == nullptr) continue;
      snprintf(line, sizeof line,
               "%s@%d,%d (%.3f %.3f %.3f) hp %d dying %d burn %d gas %d frozen %d stun %d "
               "act %d idle %d delay %d|",
               o->GetTypeCode() == kTypeTimeBomb ? "bomb" : o->GetName(), f->mapx, f->mapy,
               double(*f->x), double(*f->y), double(*f->angle), *f->hp, f->combat.dying,
               f->burningTurns, f->gassedTurns, f->frozenTurns, f->stunnedTurns, f->actState,
               f->IsIdle() ? 1 : 0, f->IsDelaying() ? 1 : 0);
      text += line;
    }
    const CombatMap& map = *CurrentCombatMap();
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col) {
        const CombatMapCell& cell = map.CellOrEmpty(col, row);
        if (cell.occupant == nullptr && cell.burning == 0 && cell.gas == 0) continue;
        snprintf(line, sizeof line, "[%d,%d %s %d %d]", col, row,
                 cell.occupant == nullptr                        ? "-"
                 : cell.occupant->GetTypeCode() == kTypeTimeBomb ? "bomb"
                                                                 : cell.occupant->GetName(),
                 cell.burning, cell.gas);
        text += line;
      }
    snprintf(line, sizeof line, " turn %d active %d pending %d ready %d", *level->turnNo,
             TheEnemyTurn.active, TheEnemyTurn.pendingCounters, TheEnemyTurn.counterReady);
    return text + line;
  }

  std::unique_ptr<FightSeam> seam;
  std::unique_ptr<CombatLevel> level;
  int32_t runs = 0;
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
