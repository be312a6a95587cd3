// A seeded headless fight through the combat driver with the beams and the fire: the hero's
// flame thrower (its jet), ion rifle (its ray) and napalm launcher (the can that sets the
// area burning) from weapon scripts, each at the brute three cells away, the jets and the ray
// started by their attack sequences' events, the can thrown. Each resolves its attack on the
// brute; the state after the fight (hit points, burning turns, the grid's burning cells, the
// attacks' calls) hashes the same over repeated runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/random_source.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_driver.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr uint32_t kSeed = 1848;
constexpr int32_t kFlameThrower = 1026, kIonRifle = 1029, kNapalmLauncher = 1028;

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The beams' tunables for the fight, given back afterwards.
struct Tunings {
  int32_t flameTime = attack_flame_time, flameInterval = attack_flame_int,
          flameCapacity = attack_flame_tab, flameLife = attack_flame_life, napalmFrame = napalm_t;
  float flameSpeed = attack_flame_speed, ionLife = attack_ion_life,
        canSpeed = attack_napalmth_speed, fall = gravity, angle = attack_grenade_angle;
  Tunings() {
    attack_flame_time = 40;
    attack_flame_int = 1;
    attack_flame_tab = 60;
    attack_flame_life = 24;
    napalm_t = 4;
    attack_flame_speed = 9.0f;
    attack_ion_life = 30.0f;
    attack_napalmth_speed = 10.0f;
    gravity = 900.0f;
    attack_grenade_angle = 0.8f;
  }
  ~Tunings() {
    attack_flame_time = flameTime;
    attack_flame_int = flameInterval;
    attack_flame_tab = flameCapacity;
    attack_flame_life = flameLife;
    napalm_t = napalmFrame;
    attack_flame_speed = flameSpeed;
    attack_ion_life = ionLife;
    attack_napalmth_speed = canSpeed;
    gravity = fall;
    attack_grenade_angle = angle;
  }
  Tunings(const Tunings&) = delete;
  Tunings& operator=(const Tunings&) = delete;
};

class BeamFightTest : public FighterTest {
 protected:
  void TearDown() override {
    CurrentLevel = nullptr;
    level.reset();
    FighterTest::TearDown();
  }

  // A weapon of the owner, of the nameID, striking the cell three to its right.
  Weapon* Launcher(Fighter& owner, const std::string& name, int32_t nameId) {
    auto* weapon = new Weapon(Script(
        name, WeaponScriptText({.maxDamage = 9, .nameId = nameId, .owner = owner.GetName()})));
    AddObject(weapon);
    weapon->nameID = nameId;
    WeaponPattern().Single(3, 0, 100).ApplyTo(*weapon);
    return weapon;
  }

  struct Outcome {
    std::string state;
    int32_t flameTicks = 0, ionTicks = 0;  // ticks with a flame jet, an ion ray in the world
  };

  // The hero on (1, 3) burns, rays and sets alight the brute on (4, 3), one attack after another.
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
    Tunings tunings;

    auto* hero = Make<TestHero>("hero", Fighters().Set("hp", 100).Set("max_hp", 100));
    hero->PlaceOnCell(1, 3, 0.0f);
    Fighter* brute = Make("brute", Fighters().Set("hp", 60).Set("max_hp", 60));
    brute->PlaceOnCell(4, 3, 0.0f);
    Weapon* weapons[] = {Launcher(*hero, "flame", kFlameThrower), Launcher(*hero, "ion", kIonRifle),
                         Launcher(*hero, "napalm", kNapalmLauncher)};

    CombatDriver driver;
    Outcome outcome;
    for (Weapon* weapon : weapons) {
      hero->carried.RHandItem = weapon;
      driver.HeroAttack(*hero, *weapon, 4, 3);
      for (int32_t tick = 0; tick < 600; ++tick) {
        driver.Tick();
        bool flame = false, ion = false, napalm = false;
        ForEachWorldObject([&](GameObject& o) {
          flame = flame || dynamic_cast<Flame*>(&o) != nullptr;
          ion = ion || dynamic_cast<Ion*>(&o) != nullptr;
          napalm = napalm || dynamic_cast<Napalm*>(&o) != nullptr;
        });
        outcome.flameTicks += flame ? 1 : 0;
        outcome.ionTicks += ion ? 1 : 0;
        const bool beaming = flame || ion || napalm;
        if (!beaming && hero->IsIdle() && hero->combat.fighting == 0 && tick > 10) break;
      }
    }
    std::string burning;
    for (int32_t row = 0; row < 8; ++row)
      for (int32_t col = 0; col < 8; ++col)
        if (CurrentCombatMap()->CellAt(col, row)->burning != 0)
          burning += std::to_string(col) + "," + std::to_string(row) + " ";
    char line[160];
    snprintf(line, sizeof line, "brute hp %d burning %d hero hp %d fighting %d ticks %d",
             *brute->hp, brute->burningTurns, *hero->hp, hero->combat.fighting, driver.ticks);
    outcome.state = line + std::string(" cells ") + burning + "| " + seam->CallText();
    return outcome;
  }

  std::unique_ptr<AttackWatch> seam;
  std::unique_ptr<CombatLevel> level;
  int32_t runs = 0;
};

TEST_F(BeamFightTest, FlameIonAndNapalmGiveTheSameStateEveryRun) {
  const Outcome first = Fight();
  EXPECT_GT(first.flameTicks, 0) << first.state;
  EXPECT_GT(first.ionTicks, 0) << first.state;
  EXPECT_NE(first.state.find("SpawnPuszka("), std::string::npos) << first.state;
  EXPECT_NE(first.state.find("brute hp 30 "), std::string::npos) << first.state;
  for (const char* resolve : {"resolve flame by hero 1,3->4,3", "resolve ion by hero 1,3->4,3",
                              "resolve napalm by hero 1,3->4,3"})
    EXPECT_NE(first.state.find(resolve), std::string::npos) << resolve << ": " << first.state;
  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
}

}  // namespace
