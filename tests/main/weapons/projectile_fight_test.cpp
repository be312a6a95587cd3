// A seeded headless fight through the combat driver in which the hero's shots fly: a rocket
// launcher (its sequence raises the rocket's event) and a grenade (the throw's event) from
// weapon scripts, each at a monster three cells away. The projectiles carry the attack: the
// monsters are hurt only once they land, and the state after the fight hashes the same over
// repeated runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_driver.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr uint32_t kSeed = 4711;
constexpr int32_t kRocketLauncher = 1024;
constexpr int32_t kGrenade = 35;

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

class ProjectileFightTest : public FighterTest {
 protected:
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    rocket1_speed = attack_grenade_speed = gravity = attack_grenade_angle = 0.0f;
    FighterTest::TearDown();
  }

  // A weapon of the owner, of the nameID, striking the cell three to its right.
  Weapon* Launcher(Fighter& owner, const std::string& name, int32_t nameId) {
    auto* weapon = new Weapon(Script(
        name, WeaponScriptText({.maxDamage = 12, .nameId = nameId, .owner = owner.GetName()})));
    AddObject(weapon);
    weapon->nameID = nameId;
    WeaponPattern().Single(3, 0, 100).ApplyTo(*weapon);
    return weapon;
  }

  struct Outcome {
    std::string state;
    int32_t missilesSeen = 0;
    int32_t hpBeforeLanding = 0;
  };

  // The hero on (1, 3) fires the rocket, then throws the grenade, at the brute on (4, 3).
  Outcome Fight() {
    ClearWorld(0);
    UseMap(8, 8);
    level = std::make_unique<CombatLevel>(
        Script("arena" + std::to_string(++runs), CombatLevelScriptText()));
    *level->turnNo = 1;
    CurrentLevel = level.get();
    seam = std::make_unique<AttackWatch>();
    SeedGameRandom(kSeed);
    SetGameRandomSource(nullptr);
    rocket1_speed = 0.5f;
    attack_grenade_speed = 1.0f;
    gravity = 900.0f;
    attack_grenade_angle = 0.8f;

    auto* hero = Make<TestHero>("hero", Fighters().Set("hp", 100).Set("max_hp", 100));
    hero->PlaceOnCell(1, 3, 0.0f);
    Fighter* brute = Make("brute", Fighters().Set("hp", 60).Set("max_hp", 60));
    brute->PlaceOnCell(4, 3, 0.0f);
    Weapon* rocket = Launcher(*hero, "launcher", kRocketLauncher);
    Weapon* grenade = Launcher(*hero, "grenade", kGrenade);

    CombatDriver driver;
    Outcome outcome;
    outcome.hpBeforeLanding = -1;
    for (Weapon* weapon : {rocket, grenade}) {
      hero->carried.RHandItem = weapon;
      driver.HeroAttack(*hero, *weapon, 4, 3);
      for (int32_t tick = 0; tick < 2000; ++tick) {
        driver.Tick();
        bool flying = false;
        ForEachWorldObject([&](GameObject& o) { flying = flying || dynamic_cast<Missile*>(&o); });
        if (flying && outcome.hpBeforeLanding < 0) outcome.hpBeforeLanding = *brute->hp;
        outcome.missilesSeen += flying ? 1 : 0;
        if (!flying && hero->IsIdle() && hero->combat.fighting == 0 && tick > 10) break;
      }
    }
    char line[160];
    snprintf(line, sizeof line, "brute hp %d at %.3f %.3f hero hp %d fighting %d ticks %d",
             *brute->hp, double(*brute->x), double(*brute->y), *hero->hp, hero->combat.fighting,
             driver.ticks);
    outcome.state = line + std::string(" | ") + seam->CallText();
    return outcome;
  }

  std::unique_ptr<AttackWatch> seam;
  std::unique_ptr<CombatLevel> level;
  int32_t runs = 0;
};

TEST_F(ProjectileFightTest, ShotsThatFlyHurtOnLandingWithTheSameStateEveryRun) {
  const Outcome first = Fight();
  EXPECT_GT(first.missilesSeen, 0) << first.state;
  EXPECT_EQ(first.hpBeforeLanding, 60) << first.state;
  EXPECT_NE(first.state.find("SpawnRocket("), std::string::npos) << first.state;
  EXPECT_NE(first.state.find("SpawnGrenade("), std::string::npos) << first.state;
  EXPECT_NE(first.state.find("resolve launcher by hero 1,3->4,3 flag 1"), std::string::npos)
      << first.state;
  EXPECT_NE(first.state.find("resolve grenade by hero 1,3->4,3 flag 1"), std::string::npos)
      << first.state;
  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
}

}  // namespace
