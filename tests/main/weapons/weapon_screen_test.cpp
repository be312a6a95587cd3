// The sample arena on the screen: the champion fires its rifle (and its sample pistol) at the
// brute through the combat driver (as the combat screens will order it), the brute takes the hit
// and the damage text rises over it, drawn by the level render on GL (Mesa through SDL's
// offscreen driver) and on the software path. The frames go to the build's test-pictures/ as
// weapon_attack_<path>_<tick>.bmp (weapon_classes_<path>_<tick>.bmp for the pistol); the two
// paths agree in 8x8 block averages. Every sample weapon's seeded attack ends alike on every run,
// and so does a seeded fight of the champion's rocket and grenade and the brute's fireball.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/main_loop.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/text_effect.h"
#include "main/weapons/weapon.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "tests/main/weapons/arena_screen.h"
#include "tests/support/attack_watch.h"
#include "tests/support/combat_driver.h"
#include "tests/support/sample_game.h"
#include "tests/support/test_pictures.h"

namespace {

using arena_screen::Picture;
using arena_screen::Shown;
constexpr int32_t kPictureTicks[] = {1, 10, 24, 48};
constexpr int32_t kTicks = 48;

// What one run saw: the pictures, the brute's hit points, the rounds left, the damage text's
// screen heights while it lived.
struct AttackRun {
  std::vector<Picture> pictures;
  int32_t bruteHp = 0, rounds = 0;
  std::vector<int32_t> textHeights;
  std::string damageText;
};

class WeaponScreenTest : public sample_game::SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (IsSkipped()) return;
    sample_game::LoadTexts();
    // The texts' tunables as the sample's adjust.dat gives them.
    teff_height = 100;
    teff_m1_step = 0.1f;
    teff_m2_step = 0.08f;
    teff_m2_timelen = 25;
    teff_m3_step = 0.04f;
    teff_wait_a_little = 0;
    cfcHpLoss[0] = 255;
    cfcHpLoss[1] = 70;
    cfcHpLoss[2] = 50;
  }
  void TearDown() override {
    videoStarted_ = false;
    FreeStrArray();
    LanguageDataFile.Close();
    teff_height = teff_m2_timelen = 0;
    teff_m1_step = teff_m2_step = teff_m3_step = 0.0f;
    cfcHpLoss[0] = cfcHpLoss[1] = cfcHpLoss[2] = 0;
    SetGameRandomSource(nullptr);
    CommonDataFile.Close();
    SampleGameTest::TearDown();
  }

  // The arena on the chosen path: GL first, then the software path as a change of display mode
  // makes it.
  static void LoadArena(int32_t renderer) {
    RendererChoice = renderer;
    if (renderer == 1 || !videoStarted_) {
      sample_game::StartVideo();
      videoStarted_ = true;
    } else {
      sample_game::SwitchVideo();
    }
    OpenCommonSprites();  // the items' icons
    StartNewGame();
    ChangeLevel("02__arena", 0, 0);
    // Compared without the combat screen's markings (their alpha differs between the paths).
    Gui().DisableGui();
    ResetScriptlets();
  }

  // The champion's attack with the weapon on the brute, its ammunition the item of that name;
  // the pictures are written as PREFIX_PATH_TICK.
  static AttackRun Attack(const std::string& path, const char* weaponName = "champion_rifle",
                          const char* roundsName = "champion_rounds",
                          const std::string& prefix = "weapon_attack") {
    AttackRun run;
    Fighter* champion = AsFighter(FindActor("champion"));
    Fighter* brute = AsFighter(FindActor("brute"));
    auto* rifle = dynamic_cast<Weapon*>(FindObjectByName(weaponName));
    auto* rounds = dynamic_cast<Item*>(FindObjectByName(roundsName));
    EXPECT_NE(champion, nullptr);
    EXPECT_NE(brute, nullptr);
    EXPECT_NE(rifle, nullptr);
    EXPECT_NE(rounds, nullptr);
    if (champion == nullptr || brute == nullptr || rifle == nullptr || rounds == nullptr)
      return run;
    EXPECT_EQ(rifle->GetAmmoCount(), *rounds->counter);
    SeedGameRandom(38);
    SetGameRandomSource(nullptr);
    CombatDriver driver;
    EXPECT_EQ(driver.HeroAttack(*champion, *rifle, brute->mapx, brute->mapy), kAttackStarted);
    size_t next = 0;
    for (int32_t tick = 1; tick <= kTicks; ++tick) {
      driver.Tick();
      RenderLevel();
      ++GameClock.RenderedFrameCount;
      for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next)
        if (auto* text = dynamic_cast<TextEffect*>(o); text != nullptr && text->color.x > 0.9f) {
          run.textHeights.push_back(text->y);
          run.damageText = text->txt;
        }
      if (next < std::size(kPictureTicks) && tick == kPictureTicks[next]) {
        ++next;
        run.pictures.push_back(Shown());
        WriteTestPicture((prefix + "_").append(path).append("_").append(std::to_string(tick)),
                         run.pictures.back());
      }
    }
    run.bruteHp = *brute->hp;
    run.rounds = *rounds->counter;
    return run;
  }
  // The champion's attack with the weapon on GL and then on the software path: the brute is hit,
  // one round goes, the damage text rises, and the two paths agree.
  void ShootOnBothPaths(const char* weapon, const char* rounds, const std::string& prefix,
                        int32_t roundsLeft) {
    std::vector<AttackRun> runs;
    for (int32_t renderer : {1, 0}) {
      const std::string path = renderer == 0 ? "sw" : "gl";
      SCOPED_TRACE(path);
      LoadArena(renderer);
      if (renderer == 1 && IsSoftwareRenderer()) {
        const char* allow = getenv("QUARNEL_ALLOW_NO_GL");
        if (allow != nullptr && strcmp(allow, "1") == 0) GTEST_SKIP() << "no GL here";
        FAIL() << "the GL path did not start: " << KernelErrorText;
      }
      runs.push_back(Attack(path, weapon, rounds, prefix));
      const AttackRun& run = runs.back();
      ASSERT_EQ(run.pictures.size(), std::size(kPictureTicks));
      EXPECT_LT(run.bruteHp, 30);  // hit
      EXPECT_EQ(run.rounds, roundsLeft);
      // The text shows the loss, a bonus of the attack's direction after a "+".
      int32_t shown = 0;
      for (size_t at = 0; at < run.damageText.size();) {
        size_t plus = run.damageText.find('+', at);
        shown += std::atoi(run.damageText.substr(at, plus - at).c_str());
        at = plus == std::string::npos ? run.damageText.size() : plus + 1;
      }
      EXPECT_EQ(shown, 30 - run.bruteHp) << run.damageText;
      // The damage text rises while it lives.
      ASSERT_GE(run.textHeights.size(), 10u);
      EXPECT_LT(run.textHeights.back(), run.textHeights.front());
    }
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].bruteHp, runs[1].bruteHp);
    for (size_t i = 0; i < std::size(kPictureTicks); ++i)
      EXPECT_LE(DifferingBlocks(runs[0].pictures[i], runs[1].pictures[i], 24), 4800 / 200)
          << "tick " << kPictureTicks[i] << ", of 4,800 blocks";
  }

  static inline bool videoStarted_ = false;
};

TEST_F(WeaponScreenTest, TheChampionShootsTheBruteAndTheDamageRises) {
  ShootOnBothPaths("champion_rifle", "champion_rounds", "weapon_attack", 11);
}

// The sample weapons of the weapon classes in the arena.
class WeaponClassScreenTest : public WeaponScreenTest {
 protected:
  // The fighters, their cells, hit points and conditions, the weapon's ammunition (or "spent"
  // when it has gone), the grid's occupants and fire, and the world's count of objects.
  static std::string StateText(const char* weaponName) {
    std::string text;
    char line[192];
    int32_t objects = 0;
    for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next, ++objects) {
      Fighter* f = dynamic_cast<Fighter*>(o);
      if (f == nullptr) continue;
      snprintf(line, sizeof line, "%s@%d,%d hp %d burn %d frozen %d gas %d stun %d doused %d|",
               o->GetName(), f->mapx, f->mapy, *f->hp, f->burningTurns, f->frozenTurns,
               f->gassedTurns, f->stunnedTurns, f->dousedTurns);
      text += line;
    }
    const CombatMap& map = *CurrentCombatMap();
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col) {
        const CombatMapCell& cell = map.CellOrEmpty(col, row);
        if (cell.occupant == nullptr && cell.burning == 0) continue;
        snprintf(line, sizeof line, "[%d,%d %s %d]", col, row,
                 cell.occupant != nullptr ? cell.occupant->GetName() : "-", cell.burning);
        text += line;
      }
    auto* weapon = dynamic_cast<Weapon*>(FindObjectByName(weaponName));
    return text + " ammo " +
           (weapon != nullptr ? std::to_string(weapon->GetAmmoCount()) : "spent") + " objects " +
           std::to_string(objects);
  }

  // A seeded attack of the weapon's owner on the other fighter, the two placed two cells apart,
  // played out over 150 ticks; the state afterwards.
  static std::string SeededAttack(const char* weaponName) {
    LoadArena(0);
    GridObjectCount = GridObjectCounters();  // the bombs' names count for the whole game
    auto* weapon = dynamic_cast<Weapon*>(FindObjectByName(weaponName));
    Fighter* champion = AsFighter(FindActor("champion"));
    Fighter* brute = AsFighter(FindActor("brute"));
    if (weapon == nullptr || champion == nullptr || brute == nullptr) return "missing";
    CurrentCombatMap()->SetOccupant(champion->mapx, champion->mapy, nullptr);
    champion->PlaceOnCell(4, 3, 0.0f);
    Fighter* attacker = strcmp(weapon->ownerName, "brute") == 0 ? brute : champion;
    Fighter* target = attacker == brute ? champion : brute;
    // The target's cell when the weapon reaches it, else the first cell it reaches.
    int32_t col = target->mapx, row = target->mapy;
    if (weapon->FindAttackTile(attacker->mapx, attacker->mapy, col, row, nullptr) < 0) {
      AttackTile tiles[kAttackTileCapacity];
      int32_t count = 0;
      weapon->GetAttackTiles(attacker->mapx, attacker->mapy, tiles, &count, 1, 0);
      if (count == 0) return "no tile";
      col = tiles[0].col;
      row = tiles[0].row;
    }
    SeedGameRandom(11);
    SetGameRandomSource(nullptr);
    CombatDriver driver;
    const int32_t result = driver.HeroAttack(*attacker, *weapon, col, row);
    for (int32_t tick = 0; tick < 150; ++tick) driver.Tick();
    return "attack " + std::to_string(result) + " on " + std::to_string(col) + "," +
           std::to_string(row) + ": " + StateText(weaponName);
  }
};

TEST_F(WeaponClassScreenTest, TheSamplePistolHitsTheBruteOnBothPaths) {
  ShootOnBothPaths("champion_pistol", "champion_pistol_rounds", "weapon_classes", 14);
}

// Every sample weapon, the hero's fourteen and the brute's three, attacks alike on every run.
TEST_F(WeaponClassScreenTest, EverySampleWeaponAttacksAlikeOnEveryRun) {
  for (const char* name :
       {"champion_pistol", "champion_rifle", "champion_shotgun", "champion_grenade",
        "champion_time_bomb", "champion_flame_thrower", "champion_rocket_launcher",
        "champion_ion_rifle", "champion_energy_blaster", "champion_satellite", "champion_molotov",
        "champion_nitrogen", "champion_knife", "champion_napalm_launcher", "brute_claws",
        "brute_spit", "brute_stomp"}) {
    SCOPED_TRACE(name);
    const std::string first = SeededAttack(name);
    EXPECT_EQ(SeededAttack(name), first);
    EXPECT_EQ(first.rfind("attack 0 ", 0), 0u) << first;  // started
  }
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The flying shots' tunables as the sample's adjust.dat gives them, given back afterwards.
class ShotTunings {
 public:
  ShotTunings() {
    for (const Float& t : kFloats) floats_.push_back(std::exchange(*t.variable, t.value));
    for (const Int& t : kInts) ints_.push_back(std::exchange(*t.variable, t.value));
  }
  ~ShotTunings() {
    for (size_t i = 0; i < floats_.size(); ++i) *kFloats[i].variable = floats_[i];
    for (size_t i = 0; i < ints_.size(); ++i) *kInts[i].variable = ints_[i];
  }
  ShotTunings(const ShotTunings&) = delete;
  ShotTunings& operator=(const ShotTunings&) = delete;

 private:
  struct Float {
    float* variable;
    float value;
  };
  struct Int {
    int32_t* variable;
    int32_t value;
  };
  static constexpr Float kFloats[] = {
      {&rocket1_speed, 6.0f},          {&rocket1_maxspeed, 14.0f},
      {&rocket1_acceleration, 1.0f},   {&gravity, 900.0f},
      {&air_resistance, 10.0f},        {&attack_grenade_angle, 0.9f},
      {&attack_grenade_speed, 10.0f},  {&attack_grenade_start_level, 360.0f},
      {&attack_ball_ds, 0.08f},        {&attack_ball_ms, 1.0f},
      {&attack_stinger_ball_ms, 0.2f}, {&attack_rocketl_start_level, 300.0f},
  };
  static constexpr Int kInts[] = {
      {&rocket1_accel_timeout, 2},       {&attack_rocketl_shot_delay, 12},
      {&attack_grenade_start_delay, 10}, {&attack_stinger_l_delay, 10},
      {&attack_stinger_l_delay2, 20},    {&attack_stinger_ball_life, 40},
      {&attack_stinger_ball_speed, 54},
  };
  std::vector<float> floats_;
  std::vector<int32_t> ints_;
};

// The champion's rocket and grenade at the brute two cells away, then the brute's attack back:
// being of the stinger's kind, it holds a fireball between its hands and throws it. Each shot
// is seeded and played out through the combat driver until nothing flies and its thrower rests.
class ArenaShotsTest : public WeaponClassScreenTest {
 protected:
  struct Outcome {
    std::string state;
    int32_t ballTicks = 0, heldTicks = 0;  // ticks with a fireball, of them held in the hands
    int32_t championHpBefore = -1;         // the champion's hit points as the brute attacks
    int32_t championHpWhileFlying = -1;    // and in the ball's last tick
    Vec3 heldOff = {};                     // the held ball from the brute's feet
  };

  // The arena as a new game enters it, the game's random numbers seeded.
  static void SeededArena() {
    // What the player has seen of the protections stays over new games: each fight reveals the
    // brute's armour afresh.
    Protections = InitialProtectionTable();
    SeedGameRandom(47);  // the fighters' first idle sequences are drawn as the arena loads
    LoadArena(0);
    SeedGameRandom(47);
    SetGameRandomSource(nullptr);
  }

  static Outcome Fight() {
    ShotTunings tunings;
    SeededArena();
    Fighter* champion = AsFighter(FindActor("champion"));
    Fighter* brute = AsFighter(FindActor("brute"));
    if (champion == nullptr || brute == nullptr) return {"missing"};
    CurrentCombatMap()->SetOccupant(champion->mapx, champion->mapy, nullptr);
    champion->PlaceOnCell(4, 3, 0.0f);
    CombatDriver driver;
    Outcome outcome;
    const struct {
      Fighter* by;
      Fighter* at;
      const char* weapon;
    } shots[] = {{champion, brute, "champion_rocket_launcher"},
                 {champion, brute, "champion_grenade"},
                 {brute, champion, "brute_spit"}};
    for (const auto& shot : shots) {
      auto* weapon = dynamic_cast<Weapon*>(FindObjectByName(shot.weapon));
      if (weapon == nullptr) return {std::string("no ") + shot.weapon};
      if (shot.by == brute) outcome.championHpBefore = *champion->hp;
      outcome.state +=
          std::to_string(driver.HeroAttack(*shot.by, *weapon, shot.at->mapx, shot.at->mapy)) + " ";
      for (int32_t tick = 0; tick < 1000; ++tick) {
        driver.Tick();
        bool flying = false;
        for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next) {
          flying = flying || dynamic_cast<Missile*>(o) != nullptr;
          auto* ball = dynamic_cast<Kula*>(o);
          if (ball == nullptr || ball->to_kill != 0) continue;
          ++outcome.ballTicks;
          if (ball->holdCount > 0) {
            ++outcome.heldTicks;
            outcome.heldOff = {ball->ballPos.x - *brute->x, ball->ballPos.y - *brute->y,
                               ball->ballPos.z - *brute->z};
          }
          outcome.championHpWhileFlying = *champion->hp;
        }
        if (!flying && shot.by->IsIdle() && shot.by->combat.fighting == 0 && tick > 10) break;
      }
    }
    outcome.state += StateText("brute_spit") + " ticks " + std::to_string(driver.ticks);
    return outcome;
  }
};

TEST_F(ArenaShotsTest, TheRocketTheGrenadeAndTheBrutesFireballEndAlikeOnEveryRun) {
  const Outcome first = Fight();
  EXPECT_EQ(first.state.rfind("0 0 0 ", 0), 0u) << first.state;  // each attack started
  // Held for the ball's life (the spawn runs the first of its 40 ticks), then thrown: it hurts
  // only once it has landed.
  EXPECT_EQ(first.heldTicks, 39) << first.state;
  EXPECT_GT(first.ballTicks, first.heldTicks) << first.state;
  EXPECT_EQ(first.championHpWhileFlying, first.championHpBefore) << first.state;
  // Between the hands (the bones "kula1" and "kula2", 264 model units up and 96 before the
  // body, at the arena's scale 0.15).
  EXPECT_NEAR(first.heldOff.z, 39.6f, 0.5f);
  EXPECT_NEAR(std::hypot(first.heldOff.x, first.heldOff.y), 14.4f, 0.5f);
  const Outcome second = Fight();
  EXPECT_EQ(Fnv1a(second.state), Fnv1a(first.state));
  EXPECT_EQ(second.state, first.state);
  EXPECT_EQ(second.ballTicks, first.ballTicks);
}

// Left to the monsters' turn, the brute chooses its attack on the champion itself, and that
// attack is a fireball, which resolves the attack where it lands.
TEST_F(ArenaShotsTest, InItsOwnTurnTheBruteThrowsAFireballAtTheChampion) {
  ShotTunings tunings;
  SeededArena();
  AttackWatch watch;
  CombatDriver driver;
  EXPECT_GE(driver.EndPlayerTurn(), 0);
  // The throw names the brute as its thrower; the resolution on the champion's cell (1, 3)
  // follows it, made by the ball on landing.
  const std::string calls = watch.CallText();
  const size_t thrown = calls.find("SpawnKulaWithParams(");
  ASSERT_NE(thrown, std::string::npos) << calls;
  EXPECT_NE(calls.find(" by brute weapon brute_", thrown), std::string::npos) << calls;
  const size_t resolved = calls.find("; resolve brute_", thrown);
  ASSERT_NE(resolved, std::string::npos) << calls;
  EXPECT_NE(calls.find("->1,3 flag 1", resolved), std::string::npos) << calls;
  EXPECT_EQ(calls.find("resolve "), resolved + 2) << calls;  // nothing resolved before the throw
}

}  // namespace
