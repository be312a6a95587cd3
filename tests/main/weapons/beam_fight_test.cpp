// A seeded headless fight through the combat driver with the beams and the fire: the hero's
// flame thrower (its jet), ion rifle (its ray) and napalm launcher (the can that sets the
// area burning) from weapon scripts, each at the brute three cells away, the jets and the ray
// started by their attack sequences' events, the can thrown. Each resolves its attack on the
// brute; the state after the fight (hit points, burning turns, the grid's burning cells, the
// attacks' calls) hashes the same over repeated runs, and with one or three frames drawn a tick
// (the jets' flicker draws from the cosmetic stream, not the game's).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/effect_files.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/seeded_fight.h"

namespace {

constexpr uint32_t kSeed = 1848;
constexpr int32_t kFlameThrower = 1026, kIonRifle = 1029, kNapalmLauncher = 1028;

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

class BeamFightTest : public SeededFightTest<FighterTest> {
 protected:
  // The jets' and the fire's textures, so that drawing them runs their whole drawing.
  std::vector<DataFileFixtureEntry> CommonEntries() const override {
    std::vector<DataFileFixtureEntry> entries = FighterTest::CommonEntries();
    for (const char* name : {"flame2", "flame", "ion"})
      for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 2))
        entries.push_back(entry);
    return entries;
  }

  struct Outcome {
    std::string state;
    // Ticks with a flame jet, an ion ray, the fire object in the world.
    int32_t flameTicks = 0, ionTicks = 0, fireTicks = 0;
  };

  // Every effect of the world drawn `frames` times, as the level render draws a frame; the
  // fighters and their weapons draw nothing headless.
  void DrawFrames(int32_t frames) {
    for (int32_t frame = 0; frame < frames; ++frame)
      ForEachWorldObject([](GameObject& o) {
        if (dynamic_cast<Actor*>(&o) != nullptr || dynamic_cast<Item*>(&o) != nullptr) return;
        o.Draw3D();
        o.DrawAfter3D();
      });
  }

  // The hero on (1, 3) burns, rays and sets alight the brute on (4, 3), one attack after another,
  // with `frames` frames drawn after every tick.
  Outcome Fight(int32_t frames = 0) {
    StartLevel(kSeed);
    Tunings tunings;

    auto* hero = Make<TestHero>("hero", Fighters().Set("hp", 100).Set("max_hp", 100));
    hero->PlaceOnCell(1, 3, 0.0f);
    Fighter* brute = Make("brute", Fighters().Set("hp", 60).Set("max_hp", 60));
    brute->PlaceOnCell(4, 3, 0.0f);
    // A fire in the grid's far corner, for the fire object the can starts to draw.
    CurrentCombatMap()->CellAt(7, 7)->burning = 3;
    Weapon* weapons[] = {Launcher(*hero, "flame", kFlameThrower, 9),
                         Launcher(*hero, "ion", kIonRifle, 9),
                         Launcher(*hero, "napalm", kNapalmLauncher, 9)};

    CombatDriver driver;
    Outcome outcome;
    for (Weapon* weapon : weapons)
      PlayAttack(driver, *hero, *weapon, 4, 3, 600, [&] {
        DrawFrames(frames);
        bool flame = false, ion = false, can = false;
        ForEachWorldObject([&](GameObject& o) {
          flame = flame || dynamic_cast<Flame*>(&o) != nullptr;
          ion = ion || dynamic_cast<Ion*>(&o) != nullptr;
          can = can || dynamic_cast<Puszka*>(&o) != nullptr;
          outcome.fireTicks += dynamic_cast<Napalm*>(&o) != nullptr ? 1 : 0;
        });
        outcome.flameTicks += flame ? 1 : 0;
        outcome.ionTicks += ion ? 1 : 0;
        return flame || ion || can;
      });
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
};

TEST_F(BeamFightTest, FlameIonAndNapalmGiveTheSameStateEveryRun) {
  const Outcome first = Fight();
  EXPECT_GT(first.flameTicks, 0) << first.state;
  EXPECT_GT(first.ionTicks, 0) << first.state;
  EXPECT_GT(first.fireTicks, 0) << first.state;
  EXPECT_NE(first.state.find("SpawnPuszka("), std::string::npos) << first.state;
  EXPECT_NE(first.state.find("brute hp 30 "), std::string::npos) << first.state;
  for (const char* resolve : {"resolve flame by hero 1,3->4,3", "resolve ion by hero 1,3->4,3",
                              "resolve napalm by hero 1,3->4,3"})
    EXPECT_NE(first.state.find(resolve), std::string::npos) << resolve << ": " << first.state;
  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(first.state), Fnv1a(second.state));
  EXPECT_EQ(first.state, second.state);
}

// Drawn once or three times a tick, the jets, the ray and the fire leave the fight as it was:
// their flicker draws from the cosmetic stream.
TEST_F(BeamFightTest, FramesDrawnATickLeaveTheFightAsItWas) {
  RecordingCanvas canvas;
  const Outcome once = Fight(1);
  const size_t drawnOnce = canvas.rects.size();
  EXPECT_GT(drawnOnce, 0u) << "no jet drawn";
  EXPECT_NE(canvas.Calls().find("frame"), std::string::npos) << "no fire drawn";
  const Outcome thrice = Fight(3);
  EXPECT_GT(canvas.rects.size(), drawnOnce * 3);
  EXPECT_EQ(Fnv1a(once.state), Fnv1a(thrice.state));
  EXPECT_EQ(once.state, thrice.state);
  EXPECT_EQ(once.state, Fight().state);
}

}  // namespace
