// The seeded battle that the headless fights play, on a built grid: a hero with a rifle and a
// gas cloud on it, two monsters (a brute that walks to it, a stinger that acts twice and
// burns) and the hero's time bomb beside the stinger; the state after a fight as text (cells,
// positions, hit points, conditions, queues, the turn and the enemy turn's own state). The
// combat driver's fight (tests/main/gameobj/actor/combat_fight_test.cpp) and the same fight
// through the combat screens (tests/main/gui/combat_fight_screens_test.cpp) share it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/enemy_turn.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/weapon_script.h"

namespace seeded_battle {

constexpr uint32_t kSeed = 20261227;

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

inline uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

class SeededBattleTest : public FighterTest {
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
  // first enemy turn. Prepare makes the grid (its cells `cell` units square), the level (the
  // current one) and the weapons' seam; Place seeds the random source and places the fighters.
  struct Battle {
    TestHero* hero = nullptr;
    Weapon* gun = nullptr;
  };
  void Prepare(float cell = 1.0f) {
    ClearWorld(0);
    UseMap(8, 8, 0.0f, cell, cell);
    level = std::make_unique<CombatLevel>(
        Script("arena" + std::to_string(++runs), CombatLevelScriptText()));
    *level->turnNo = 1;
    CurrentLevel = level.get();
    seam = std::make_unique<FightSeam>();
  }
  Battle Place() {
    SeedGameRandom(kSeed);
    SetGameRandomSource(nullptr);

    Battle battle;
    battle.hero = Make<TestHero>(
        "hero", Fighters().Set("hp", 200).Set("max_hp", 200).Set("counterAttack", 100.0));
    battle.hero->PlaceOnCell(2, 3, 2.0f);
    battle.hero->gassedTurns = 2;
    battle.gun = WeaponOf(*battle.hero, "rifle", 80, 15);
    battle.hero->carried.RHandItem = battle.gun;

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
    PlaceTimeBomb(3, 7, battle.hero);
    TimeBomb* bomb = dynamic_cast<TimeBomb*>(FindObjectByType(kTypeTimeBomb));
    if (bomb != nullptr) bomb->countdown = 1;
    return battle;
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

}  // namespace seeded_battle
