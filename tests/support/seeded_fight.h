// What the seeded headless fights through the combat driver share: a combat level of their own
// on an 8 x 8 grid (the current one), the attacks watched, the game's random numbers seeded,
// weapons from scripts striking the cell three ahead, each attack played out tick by tick, and
// the hash of the state a fight ends in. A layer over the fighter fixture, which gives the grid,
// the scripts and the fighters. Header only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/weapon.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_driver.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/weapon_script.h"

inline uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

template <class FighterFixture>
class SeededFightTest : public FighterFixture {
 protected:
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    FighterFixture::TearDown();
  }

  // An empty world with a new 8 x 8 combat level, a new watch and the game's draws seeded.
  void StartLevel(uint32_t seed) {
    ClearWorld(0);
    FighterFixture::UseMap(8, 8);
    level = std::make_unique<CombatLevel>(
        this->Script("arena" + std::to_string(++runs), CombatLevelScriptText()));
    *level->turnNo = 1;
    CurrentLevel = level.get();
    seam = std::make_unique<AttackWatch>();
    SeedGameRandom(seed);
    SetGameRandomSource(nullptr);
  }

  // A weapon of the owner, of the nameID, striking the cell three to its right.
  Weapon* Launcher(Fighter& owner, const std::string& name, int32_t nameId, int32_t maxDamage) {
    auto* weapon = new Weapon(this->Script(
        name,
        WeaponScriptText({.maxDamage = maxDamage, .nameId = nameId, .owner = owner.GetName()})));
    AddObject(weapon);
    weapon->nameID = nameId;
    WeaponPattern().Single(3, 0, 100).ApplyTo(*weapon);
    return weapon;
  }

  // The fighter's attack with the weapon in hand at the cell, ticked until, after ten ticks at
  // least, `afterTick` (called after every tick) says nothing of it is left in the world and the
  // fighter is idle and done fighting; at most `limit` ticks.
  static void PlayAttack(CombatDriver& driver, Fighter& by, Weapon& weapon, int32_t col,
                         int32_t row, int32_t limit, const std::function<bool()>& afterTick) {
    by.carried.RHandItem = &weapon;
    driver.HeroAttack(by, weapon, col, row);
    for (int32_t tick = 0; tick < limit; ++tick) {
      driver.Tick();
      const bool left = afterTick();
      if (!left && by.IsIdle() && by.combat.fighting == 0 && tick > 10) return;
    }
  }

  std::unique_ptr<AttackWatch> seam;
  std::unique_ptr<CombatLevel> level;
  int32_t runs = 0;
};
