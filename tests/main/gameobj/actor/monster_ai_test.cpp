// The monster classes: each one's plans against the literal search on built grids, the rules
// that set them apart (by valuing one cell), their turns, facing, hits, death and healing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/ai/monster_classes.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "tests/main/gameobj/actor/combat_ai_fixture.h"
#include "tests/support/raised_error.h"

namespace {

// Stands on the grid with type code 4, as the obstacles do.
class TestObstacle : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeObstacle; }
};

struct Lcg {
  uint32_t state;
  int32_t Below(int32_t n) {
    state = state * 1664525u + 1013904223u;
    return int32_t((state >> 16) % uint32_t(n));
  }
};

class MonsterAiTest : public CombatAiTest {
 protected:
  // The cell's valuation alone, from a fresh best plan: the carried value, step and tile, the
  // weapon's name and the score.
  std::string Evaluate(Fighter& monster, int32_t col, int32_t row, int32_t carried = 0) {
    PrepareFighterTurn(monster);
    TheAiContext.bestScore = INT_MIN;
    TheAiContext.bestPathLength = 0;
    int32_t step = 0, tileCol = 0, tileRow = 0;
    GameObject* weapon = nullptr;
    monster.MoveToCell(col, row);
    monster.AiEvaluateCell(2, col, row, &carried, &step, &tileCol, &tileRow, &weapon);
    std::string text =
        "value " + std::to_string(carried) + " score " + std::to_string(TheAiContext.bestScore);
    if (weapon != nullptr)
      text += " " + std::string(weapon->GetName()) + "@" + std::to_string(step) + " on " +
              std::to_string(tileCol) + "," + std::to_string(tileRow);
    return text;
  }
  // A weapon striking the one tile at the offset, its area the tile itself.
  static AiPattern Reach(int32_t dc, int32_t dr, int32_t damage, int32_t percent = 100) {
    AiPattern p;
    p.tiles = {{dc, dr, 0, percent}};
    p.maxDamage = damage;
    return p;
  }
};

struct MonsterKind {
  const char* name;
  std::function<Fighter*(MonsterAiTest&, const FighterScriptBuilder&)> make;
};

// Every monster class on built grids beside the literal search, with what its rule reads set
// up: heroes (one stunned), a teammate, obstacles, a revenge target, grandma, weapons of both
// kinds and the schizo's three.
TEST_F(MonsterAiTest, PlansMatchTheLiteralSearchOnBuiltGrids) {
  const std::vector<std::string> kinds = {
      "Garcia",  "SmokeRider", "Grandma", "GrandmaChild", "Stinger",    "Fatman", "Incubus",
      "Cripple", "Puppet",     "Guard",   "Judge",        "JudgeChild", "Schizo", "Messiah"};
  int32_t attacks = 0;
  for (const std::string& kind : kinds) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(kind + " seed " + std::to_string(seed));
      ClearWorld(0);
      Lcg rng{seed * 31 + uint32_t(kind.size())};
      CombatMap& map = UseMap(kind == "Messiah" ? 12 : 8, kind == "Messiah" ? 21 : 7);
      for (int32_t i = 0; i < 5; ++i) map.CellAt(rng.Below(8), rng.Below(7))->flags = 0;
      FighterScriptBuilder stats = Stats(2 + int32_t(seed % 3), 1 + rng.Below(3), rng.Below(3),
                                         rng.Below(3), seed == 6 ? 4 : 1)
                                       .Set("aiMode", seed % 3 == 1 ? 1 : (seed % 3 == 2 ? 3 : 0))
                                       .Set("hp", seed % 2 ? 20 : 30)
                                       .Set("attackLock", seed == 4 ? 1 : 0)
                                       .Set("moveLock", seed == 5 ? 1 : 0);
      Fighter* m = nullptr;
      const std::string n = "monster";
      if (kind == "Garcia") m = Make<FighterGarcia>(n, stats);
      if (kind == "SmokeRider") m = Make<FighterSmokeRider>(n, stats);
      if (kind == "Grandma") m = Make<FighterGrandma>(n, stats);
      if (kind == "GrandmaChild") m = Make<FighterGrandmaChild>(n, stats);
      if (kind == "Stinger") m = Make<FighterStinger>(n, stats);
      if (kind == "Fatman") m = Make<FighterFatman>(n, stats);
      if (kind == "Incubus") m = Make<FighterIncubus>(n, stats);
      if (kind == "Cripple") m = Make<FighterCripple>(n, stats);
      if (kind == "Puppet") m = Make<FighterPuppet>(n, stats);
      if (kind == "Guard") m = Make<FighterGuard>(n, stats);
      if (kind == "Judge") m = Make<FighterJudge>(n, stats);
      if (kind == "JudgeChild") m = Make<FighterJudgeChild>(n, stats);
      if (kind == "Schizo") m = Make<FighterSchizo>(n, stats);
      if (kind == "Messiah") m = Make<FighterMessiah>(n, stats);
      ASSERT_NE(m, nullptr);
      m->PlaceOnCell(3, 3, float(rng.Below(8)));
      m->aiGuardX = rng.Below(8);
      m->aiGuardY = rng.Below(7);
      m->actState = seed % 2 ? 1 : 2;
      TestHero* a = Hero("heroA", rng.Below(8), rng.Below(2));
      TestHero* b = Hero("heroB", 5 + rng.Below(3), 2 + rng.Below(4));
      b->stunnedTurns = int32_t(seed % 2);
      snprintf(m->aiTarget, sizeof m->aiTarget, "%s", seed % 4 == 1 ? "HEROB" : "heroA");
      Place("friend", rng.Below(8), 6);
      if (kind == "Grandma") static_cast<FighterGrandma*>(m)->revengeTarget = b;
      if (kind == "GrandmaChild") Place<FighterGrandma>("grandma", 0, 6);
      if (kind == "Messiah") {
        if (seed % 2) Place<TestObstacle>("pillar", 10, 19);
        if (seed % 3) Place<TestObstacle>("column", 10, 17);
      }
      Arm(*a, "sword", Melee(20));
      Arm(*m, "claw", Melee(9, 60 + rng.Below(40)), 0, 1019, 1077);
      AiPattern spit;
      spit.tiles = {{2, 0, 0, 70}, {0, 2, 0, 70}, {-2, -1, 0, 40}, {1, -2, 0, 90}};
      spit.area = {{0, 0}, {1, 0}, {0, 1}, {-1, -1}};
      spit.maxDamage = 5 + rng.Below(10);
      Arm(*m, "spit", spit, 1, 1020, 1078);
      if (kind == "Schizo") Arm(*m, "third", Reach(3, 3, 4), 0, 0, 1079);
      BuildThreatMap();
      auto [ours, literal] = BothPlans(*m);
      EXPECT_EQ(ours, literal);
      if (TheAiContext.bestWeapon != nullptr) ++attacks;
    }
  }
  EXPECT_GT(attacks, 20);
}

// The standard rule: the locked hero at a hundred times the damage, another hero at the damage,
// anyone else at ten times it against; no +5, no doubled monitor, the percent per cell.
TEST_F(MonsterAiTest, StandardRuleValues) {
  struct Case {
    int32_t mode;
    bool lockedCounts;  // FighterFatman; else FighterCripple (no locked value)
    int32_t heroClass;
    const char* evaluation;
  };
  const Case cases[] = {
      // hero at (4,3): 9 x 50 / 100 = 4; friend at (2,3): -90 x 50 / 100 = -45; x aicAttack 2
      {0, true, 0, "value 8 score 8 claw@2 on 4,3"},
      {0, true, 5, "value 8 score 8 claw@2 on 4,3"},
      {1, true, 0, "value 900 score 900 claw@2 on 4,3"},
      {1, false, 0, "value 8 score 8 claw@2 on 4,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evaluation);
    ClearWorld(0);
    UseMap(8, 8);
    FighterScriptBuilder stats = Stats(2, 2, 0, 0).Set("aiMode", c.mode);
    Fighter* m = c.lockedCounts ? static_cast<Fighter*>(Place<FighterFatman>("m", 3, 3, stats))
                                : Place<FighterCripple>("m", 3, 3, stats);
    Hero("hero", 4, 3, Stats(2).Set("classType", c.heroClass));
    Place("friend", 2, 3);
    snprintf(m->aiTarget, sizeof m->aiTarget, "%s", "hero");
    Arm(*m, "claw", Melee(9, 50));
    EXPECT_EQ(Evaluate(*m, 3, 3), c.evaluation);
  }
}

// Garcia below half its hit points uses only its secondary weapons, at half or more only the
// others (the test in double precision: 50 of 100 is not below).
TEST_F(MonsterAiTest, GarciaPicksWeaponsByHitPoints) {
  struct Case {
    int32_t hp;
    const char* evaluation;
  };
  const Case cases[] = {{40, "value 7 score 7 knife@2 on 4,3"},
                        {49, "value 7 score 7 knife@2 on 4,3"},
                        {50, "value 12 score 12 gun@2 on 4,3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    ClearWorld(0);
    UseMap(8, 8);
    Fighter* m =
        Place<FighterGarcia>("garcia", 3, 3, Stats(2, 1, 0, 0).Set("hp", c.hp).Set("max_hp", 100));
    Hero("hero", 4, 3);
    Arm(*m, "gun", Reach(1, 0, 12));
    Arm(*m, "knife", Reach(1, 0, 7), 1);
    EXPECT_EQ(Evaluate(*m, 3, 3), c.evaluation);
  }
}

// Grandma ignores every hero until a child dies; then she scores only its killer.
TEST_F(MonsterAiTest, GrandmaAvengesHerChild) {
  UseMap(8, 8);
  auto* grandma = Place<FighterGrandma>("grandma", 3, 3, Stats(2, 1, 0, 0));
  TestHero* killer = Hero("killer", 4, 3);
  Hero("bystander", 2, 3);
  auto* child = Place<FighterGrandmaChild>("child", 6, 6);
  Arm(*grandma, "umbrella", Melee(5, 80));
  EXPECT_EQ(Evaluate(*grandma, 3, 3), "value 0 score 0");

  child->lastAttacker = killer;
  child->Die();
  EXPECT_EQ(grandma->revengeTarget, killer);
  EXPECT_EQ(Evaluate(*grandma, 3, 3), "value 400 score 400 umbrella@2 on 4,3");

  // Deleting the killer leaves no dangling target.
  killer->to_kill = 1;
  grandma->ForgetKilledObjects();
  EXPECT_EQ(grandma->revengeTarget, nullptr);
}

// The child keeps within three steps of grandma: farther, each step costs aicGuardDist.
TEST_F(MonsterAiTest, GrandmaChildStaysNearGrandma) {
  struct Case {
    int32_t col;
    int32_t penalty;
  };
  const Case cases[] = {{3, 0}, {4, 0}, {5, 4 * 2}, {6, 5 * 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    ClearWorld(0);
    UseMap(9, 3);
    Place<FighterGrandma>("grandma", 0, 1);
    auto* child = Place<FighterGrandmaChild>("child", c.col, 1, Stats(2, 1, 0, 0));
    std::string text = Evaluate(*child, c.col, 1);
    EXPECT_EQ(text, "value 0 score " + std::to_string(-c.penalty));
  }
  // Without grandma nothing is taken.
  ClearWorld(0);
  UseMap(9, 3);
  auto* orphan = Place<FighterGrandmaChild>("child", 6, 1, Stats(2, 1, 0, 0));
  EXPECT_EQ(Evaluate(*orphan, 6, 1), "value 0 score 0");
}

// The guard's stun scores 1 for each hero not stunned, its club 100 for each stunned hero; no
// danger term, and the distance is not added after an attack.
TEST_F(MonsterAiTest, GuardStunsThenStrikes) {
  CombatMap& map = UseMap(8, 8);
  auto* guard = Place<FighterGuard>("guard", 3, 3, Stats(2, 3, 5, 7));
  TestHero* fresh = Hero("fresh", 4, 3);
  TestHero* dazed = Hero("dazed", 2, 3);
  Place("friend", 3, 4);
  map.MarkCell(map.GetLayer(fresh), 3, 3, 9);
  AiPattern wide = Melee(50, 10);
  Arm(*guard, "stun", wide, 0);
  Arm(*guard, "club", wide, 1);
  EXPECT_EQ(Evaluate(*guard, 3, 3), "value 3 score 3 stun@2 on 2,3");  // the first tile
  dazed->stunnedTurns = 1;
  EXPECT_EQ(Evaluate(*guard, 3, 3), "value 300 score 300 club@2 on 2,3");
  fresh->stunnedTurns = 0;
}

// The incubus values empty cells of the area: on its second action by their distance from it,
// on its first by 200 less how near the tile lies to a hero; occupied cells count against.
TEST_F(MonsterAiTest, IncubusValuesEmptyCells) {
  struct Case {
    int32_t actState;
    int32_t heroCol;  // -1: no hero
    const char* evaluation;
  };
  // The tile (5,3) at 50 percent, md 4; its area (5,3) and (6,3) (the hero's cell or empty).
  const Case cases[] = {
      // each empty cell: 4 x (2^2 + 0^2) x 50 / 100 = 8 (the distance of the tile from the
      // incubus); after an attack the missing hero adds 10000
      {1, -1, "value 16 score 10016 breath@2 on 5,3"},
      // hero on (6,3): 8 - 20 = -12, nothing planned
      {1, 6, "value 0 score -2"},
      // f = 1 (hero at (6,3) from the tile): 200 - 1 x 4 x 50 / 100 = 198, and -20 for the hero
      {2, 6, "value 178 score 180 breath@2 on 5,3"},
      // f = 100000 without a hero: 200 - 200000 = -199800 per cell
      {2, -1, "value 0 score -10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evaluation);
    ClearWorld(0);
    UseMap(9, 7);
    auto* incubus = Place<FighterIncubus>("incubus", 3, 3, Stats(2, 1, 0, 1));
    incubus->actState = c.actState;
    if (c.heroCol >= 0) Hero("hero", c.heroCol, 3);
    AiPattern breath = Reach(2, 0, 4, 50);
    breath.area = {{0, 0}, {1, 0}};
    Arm(*incubus, "breath", breath);
    EXPECT_EQ(Evaluate(*incubus, 3, 3), c.evaluation);
  }
}

// Messiah's weapons of classes 1019 and 1020 are shielded by obstacles on (10,19) and (10,17);
// on a grid without those cells nothing shields. Heroes count md each, others nothing.
TEST_F(MonsterAiTest, MessiahIsShieldedByObstacles) {
  struct Case {
    bool first, second, smallGrid;
    const char* evaluation;
  };
  const Case cases[] = {
      {false, false, false, "value 21 score 21 fire@2 on 4,3"},
      {true, false, false, "value 20 score 20 ice@2 on 4,3"},
      {true, true, false, "value 5 score 5 staff@2 on 4,3"},
      {false, true, false, "value 21 score 21 fire@2 on 4,3"},
      {false, false, true, "value 21 score 21 fire@2 on 4,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evaluation);
    ClearWorld(0);
    UseMap(c.smallGrid ? 8 : 12, c.smallGrid ? 8 : 21);
    auto* messiah = Place<FighterMessiah>("messiah", 3, 3, Stats(2, 1, 0, 0));
    Hero("hero", 4, 3);
    Place("friend", 2, 3);
    if (c.first) Place<TestObstacle>("pillar", 10, 19);
    if (c.second) Place<TestObstacle>("column", 10, 17);
    Arm(*messiah, "fire", Melee(21), 0, 1019);
    Arm(*messiah, "ice", Melee(20), 0, 1020);
    Arm(*messiah, "staff", Melee(5), 0, 7);
    EXPECT_EQ(Evaluate(*messiah, 3, 3), c.evaluation);
  }
}

// The schizo weighs its first weapon only, by heads: +10 a hero, -100 anyone else.
TEST_F(MonsterAiTest, SchizoCountsHeads) {
  UseMap(8, 8);
  auto* schizo = Place<FighterSchizo>("schizo", 3, 3, Stats(2, 2, 0, 0));
  Hero("hero", 4, 3);
  Hero("other", 4, 4);
  AiPattern fan = Reach(1, 0, 99, 1);
  fan.area = {{0, 0}, {0, 1}};
  Arm(*schizo, "better", Melee(90));
  Arm(*schizo, "fan", fan);  // at the world list's head: the first weapon
  EXPECT_EQ(Evaluate(*schizo, 3, 3), "value 40 score 40 fan@2 on 4,3");
  Place("friend", 4, 2);
  fan.area = {{0, 0}, {0, -1}};
  ApplyPattern(*TheAiContext.aiWeapons[0], fan);
  EXPECT_EQ(Evaluate(*schizo, 3, 3), "value 0 score 0");
}

// The smoke rider weighs attacks even when it may not attack, then only the tiles ahead of it;
// when it cannot move each tile starts at its squared distance.
TEST_F(MonsterAiTest, SmokeRiderChargesAhead) {
  struct Case {
    int32_t attackLock, moveLock;
    float facing;  // in steps of 45 degrees
    const char* evaluation;
  };
  // Heroes at (5,3) (right, two cells) and (3,1) (up, two cells); lance md 6 at 100 percent.
  const Case cases[] = {
      {0, 0, 0.0f, "value 6 score 7 lance@2 on 5,3"},
      {1, 0, 0.0f, "value 6 score 7 lance@2 on 5,3"},
      {1, 0, 6.0f, "value 6 score 7 lance@2 on 3,1"},    // facing -y
      {1, 0, 2.0f, "value 0 score -1"},                  // facing +y: no hero ahead
      {0, 1, 6.0f, "value 10 score 11 lance@2 on 5,3"},  // 4 + 6 on each; the first wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evaluation);
    ClearWorld(0);
    UseMap(8, 8);
    auto* rider = Place<FighterSmokeRider>(
        "rider", 3, 3,
        Stats(2, 1, 0, 1).Set("attackLock", c.attackLock).Set("moveLock", c.moveLock));
    rider->PlaceOnCell(3, 3, c.facing);
    Hero("right", 5, 3);
    Hero("up", 3, 1);
    AiPattern lance;
    lance.tiles = {{2, 0, 0, 100}, {0, -2, 0, 100}};
    lance.maxDamage = 6;
    Arm(*rider, "lance", lance);
    std::string text = Evaluate(*rider, 3, 3);
    EXPECT_EQ(text, c.evaluation);
  }
}

// The three turn overrides: Messiah faces its target from the attack cell and plays "atakB"
// behind both obstacles; Puppet ends facing -1.57; Schizo attacks twice, its weapons going
// round over four turns, and fails when its three weapons are not the expected ones.
TEST_F(MonsterAiTest, TurnOverrides) {
  UseMap(12, 21);
  auto* messiah = Place<FighterMessiah>("messiah", 3, 3, Stats(1, 1, 0, 0));
  Hero("hero", 5, 3);
  Place<TestObstacle>("pillar", 10, 19);
  Place<TestObstacle>("column", 10, 17);
  Arm(*messiah, "staff", Melee(5));
  StartFighterTurn(*messiah);
  EXPECT_EQ(
      QueueText(*messiah),
      "1 49 18(0.000) 17(4.500,3.500) 15 10(4,3) 50 51 5 18(0.000) 20:attack_rifle 22 31 6 52 "
      "19:atakB 10(4,3) 2");
  EXPECT_EQ(TheAiOverlay.targetCol, 5);

  ClearWorld(0);
  UseMap(8, 8);
  auto* puppet = Place<FighterPuppet>("puppet", 3, 3, Stats(1, 1, 0, 0));
  Hero("hero", 5, 3);
  Arm(*puppet, "strings", Melee(5));
  StartFighterTurn(*puppet);
  EXPECT_EQ(
      QueueText(*puppet),
      "1 49 18(0.000) 17(4.500,3.500) 50 51 5 18(0.000) 20:attack_rifle 22 31 6 18(-1.570) 2");
  EXPECT_EQ(puppet->mapx, 4);

  ClearWorld(0);
  UseMap(8, 8);
  auto* schizo = Place<FighterSchizo>("schizo", 3, 3, Stats(0, 1, 0, 0));
  Hero("hero", 4, 3);
  Arm(*schizo, "w1078", Melee(5), 0, 0, 1078);
  Arm(*schizo, "w1077", Melee(5), 0, 0, 1077);
  Arm(*schizo, "w1079", Melee(5), 0, 0, 1079);
  std::vector<std::string> turns;
  for (int32_t turn = 0; turn < 4; ++turn) {
    attacks_.ClearCalls();
    StartFighterTurn(*schizo);
    ASSERT_EQ(Attacks().size(), 2u);
    turns.push_back(Attacks()[0].substr(0, 5) + "+" + Attacks()[1].substr(0, 5));
  }
  // The plan uses the first weapon, w1079 (the world list's head).
  EXPECT_EQ(turns,
            (std::vector<std::string>{"w1077+w1078", "w1077+w1079", "w1078+w1079", "w1079+w1079"}));
  EXPECT_EQ(schizo->attackCycle, 4);
  schizo->Restore();
  EXPECT_EQ(schizo->attackCycle, 0);

  for (Weapon* w : TheAiContext.aiWeapons)
    if (w->nameID == 1079) w->nameID = 1080;
  EXPECT_EQ(RaisedErrorText([&] { StartFighterTurn(*schizo); }),
            "Assertion failed!\nmain/ai/ai_schizo(222) : wTab[0] != NULL && wTab[1] != NULL && "
            "wTab[2] != NULL");
}

// Facing: Messiah 3.14 at once whatever it is asked; Puppet -1.57, queued unless immediate.
TEST_F(MonsterAiTest, FixedFacings) {
  UseMap(8, 8);
  auto* messiah = Place<FighterMessiah>("messiah", 3, 3);
  Hero("hero", 5, 3);
  messiah->FaceNearestFighter(0);
  EXPECT_EQ(*messiah->angle, 3.14f);
  EXPECT_EQ(QueueText(*messiah), "");
  auto* puppet = Place<FighterPuppet>("puppet", 1, 1);
  puppet->FaceNearestFighter(0);
  EXPECT_EQ(QueueText(*puppet), "18(-1.570)");
  puppet->FaceNearestFighter(1);
  EXPECT_EQ(*puppet->angle, -1.57f);
}

// A puppet hit from the front takes 4 below 50 and a tenth from 50 on; from behind the whole
// damage (and the facing bonus of 4).
TEST_F(MonsterAiTest, PuppetShrugsOffFrontalHits) {
  struct Case {
    int32_t damage;
    float attackerX;  // the puppet faces +x
    int32_t lost;
  };
  const Case cases[] = {{60, 5.0f, 6}, {30, 5.0f, 4}, {49, 5.0f, 4}, {60, -5.0f, 64}, {0, 5.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    ClearWorld(0);
    auto* puppet = Make<FighterPuppet>("puppet", Fighters().Set("hp", 100).Set("max_hp", 100));
    Fighter* attacker = Make("attacker");
    *puppet->x = *puppet->y = *puppet->angle = 0.0f;
    *attacker->x = c.attackerX;
    *attacker->y = 0.0f;
    puppet->Hit(c.damage, nullptr, attacker, 1);
    EXPECT_EQ(100 - *puppet->hp, c.lost);
    EXPECT_EQ(puppet->lastAttacker, attacker);
  }
}

// The judge heals by what a child dealt, never above max_hp, with the blue "+N hp" after 30
// ticks; a dead judge does not heal.
TEST_F(MonsterAiTest, JudgeHealsFromChildren) {
  auto* judge = Make<FighterJudge>("01_judge", Fighters().Set("hp", 20).Set("max_hp", 30));
  auto* child = Make<FighterJudgeChild>("child", Fighters().Set("classType", 16));
  Fighter* victim = Make("victim", Fighters().Set("hp", 50).Set("max_hp", 50));
  StandInCalls().clear();
  victim->TakeDamage(15, nullptr, child);
  EXPECT_EQ(*judge->hp, 30);
  const std::string healed =
      "SpawnTextEffect(01_judge \"+10 hp\" scale 1.00 delay 30 colour 0.000 0.500 1.000)";
  EXPECT_EQ(CallsOf("SpawnTextEffect").substr(0, healed.size()), healed);
  StandInCalls().clear();
  victim->TakeDamage(5, nullptr, child);
  EXPECT_EQ(*judge->hp, 30);
  EXPECT_EQ(CallsOf("SpawnTextEffect").find("01_judge"), std::string::npos);
  *judge->hp = 10;
  judge->combat.dying = 1;
  FighterJudge::HealFromChild(*judge, 5);
  EXPECT_EQ(*judge->hp, 10);
}

}  // namespace
