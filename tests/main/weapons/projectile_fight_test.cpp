// A seeded headless fight through the combat driver in which the shots fly: the hero's rocket
// launcher (its sequence raises the rocket's event) and grenade (the throw's event) from weapon
// scripts, each at a monster three cells away, and the stinger's fireball (its long attack) back
// at the hero. The projectiles carry the attack: the
// monsters are hurt only once they land, and the state after the fight hashes the same over
// repeated runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/gameobj/actor/attack_tunables.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/seeded_fight.h"

namespace {

constexpr uint32_t kSeed = 4711;
constexpr int32_t kRocketLauncher = 1024;
constexpr int32_t kGrenade = 35;
constexpr int32_t kStinger = 127;

class ProjectileFightTest : public SeededFightTest<FighterTest> {
 protected:
  void TearDown() override {
    rocket1_speed = attack_grenade_speed = gravity = attack_grenade_angle = 0.0f;
    SeededFightTest::TearDown();
  }

  struct Outcome {
    std::string state;
    int32_t missilesSeen = 0;
    int32_t hpBeforeLanding = 0;
  };

  // The hero on (1, 3) fires the rocket, then throws the grenade, at the brute on (4, 3).
  Outcome Fight() {
    StartLevel(kSeed);
    rocket1_speed = 0.5f;
    attack_grenade_speed = 1.0f;
    gravity = 900.0f;
    attack_grenade_angle = 0.8f;

    auto* hero = Make<TestHero>("hero", Fighters().Set("hp", 100).Set("max_hp", 100));
    hero->PlaceOnCell(1, 3, 0.0f);
    Fighter* brute = Make("brute", Fighters().Set("hp", 60).Set("max_hp", 60));
    brute->PlaceOnCell(4, 3, 0.0f);
    FighterScriptBuilder stingerScript = Fighters().Set("hp", 50).Set("max_hp", 50);
    stingerScript.Actor().NameID(kStinger);
    Fighter* stinger = Make("stinger", stingerScript);
    stinger->PlaceOnCell(4, 5, 0.0f);
    Weapon* rocket = Launcher(*hero, "launcher", kRocketLauncher, 12);
    Weapon* grenade = Launcher(*hero, "grenade", kGrenade, 12);
    Weapon* ball = Launcher(*stinger, "ball", 1001, 12);
    WeaponPattern().Single(-3, -2, 100).ApplyTo(*ball);

    CombatDriver driver;
    Outcome outcome;
    outcome.hpBeforeLanding = -1;
    const struct {
      Fighter* by;
      Weapon* weapon;
      int32_t col, row;
    } shots[] = {{hero, rocket, 4, 3}, {hero, grenade, 4, 3}, {stinger, ball, 1, 3}};
    for (const auto& shot : shots)
      PlayAttack(driver, *shot.by, *shot.weapon, shot.col, shot.row, 2000, [&] {
        bool flying = false;
        ForEachWorldObject([&](GameObject& o) { flying = flying || dynamic_cast<Missile*>(&o); });
        if (flying && outcome.hpBeforeLanding < 0) outcome.hpBeforeLanding = *brute->hp;
        outcome.missilesSeen += flying ? 1 : 0;
        return flying;
      });
    char line[160];
    snprintf(line, sizeof line,
             "brute hp %d at %.3f %.3f hero hp %d fighting %d stinger fighting %d ticks %d",
             *brute->hp, double(*brute->x), double(*brute->y), *hero->hp, hero->combat.fighting,
             stinger->combat.fighting, driver.ticks);
    outcome.state = line + std::string(" | ") + seam->CallText();
    return outcome;
  }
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
  EXPECT_NE(first.state.find("SpawnKulaWithParams("), std::string::npos) << first.state;
  EXPECT_NE(first.state.find("resolve ball by stinger 4,5->1,3 flag 1"), std::string::npos)
      << first.state;
  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
}

// The stinger's fireball on its way to the hero when the stinger is deleted: the game ticks
// forget the thrower, the ball lands without an attack (nobody to credit it) and ends; the
// hero is unhurt and nothing is left of the throw. Run under the sanitizer build, a ball that
// still used its thrower would read freed memory.
TEST_F(ProjectileFightTest, AFireballWhoseThrowerIsDeletedInFlightEndsWithoutItsAttack) {
  StartLevel(kSeed);
  // The stinger's ball: held 4 ticks, then 9 a tick.
  const int32_t speed = attack_stinger_ball_speed, life = attack_stinger_ball_life;
  const float size = attack_stinger_ball_ms;
  attack_stinger_ball_speed = 9;
  attack_stinger_ball_life = 4;
  attack_stinger_ball_ms = 1.0f;
  auto* hero = Make<TestHero>("hero", Fighters().Set("hp", 100).Set("max_hp", 100));
  hero->PlaceOnCell(1, 3, 0.0f);
  FighterScriptBuilder stingerScript = Fighters().Set("hp", 50).Set("max_hp", 50);
  stingerScript.Actor().NameID(kStinger);
  Fighter* stinger = Make("stinger", stingerScript);
  stinger->PlaceOnCell(4, 5, 0.0f);
  Weapon* ball = Launcher(*stinger, "ball", 1001, 12);
  WeaponPattern().Single(-3, -2, 100).ApplyTo(*ball);
  stinger->carried.RHandItem = ball;

  CombatDriver driver;
  driver.HeroAttack(*stinger, *ball, 1, 3);
  const auto flying = [] {
    Kula* found = nullptr;
    ForEachWorldObject([&](GameObject& o) {
      if (auto* kula = dynamic_cast<Kula*>(&o); kula != nullptr && kula->to_kill == 0) found = kula;
    });
    return found;
  };
  int32_t tick = 0;
  // Thrown: its hold is over and it flies on.
  for (; tick < 400 && (flying() == nullptr || flying()->holdCount >= 0); ++tick) driver.Tick();
  Kula* thrown = flying();
  ASSERT_NE(thrown, nullptr) << seam->CallText();
  stinger->to_kill = 1;
  driver.Tick();
  EXPECT_EQ(FindObjectByName("stinger"), nullptr);
  EXPECT_EQ(thrown->attacker, nullptr);
  for (; tick < 2000 && flying() != nullptr; ++tick) driver.Tick();
  EXPECT_EQ(flying(), nullptr);
  EXPECT_EQ(*hero->hp, 100);
  EXPECT_EQ(seam->CallText().find("resolve ball"), std::string::npos) << seam->CallText();
  attack_stinger_ball_speed = speed;
  attack_stinger_ball_life = life;
  attack_stinger_ball_ms = size;
}

}  // namespace
