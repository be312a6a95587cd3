// The sample arena on the screen: the champion fires its rifle at the brute through the combat
// driver (as the combat screens will order it), the brute takes the hit and the damage text
// rises over it, drawn by the level render on GL (Mesa through SDL's offscreen driver) and on the
// software path. The frames go to the build's test-pictures/ as weapon_attack_<path>_<tick>.bmp;
// the two paths agree in 8x8 block averages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/strarray/str_array.h"
#include "main/main_loop.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/script_functions.h"
#include "main/weapons/text_effect.h"
#include "main/weapons/weapon.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/combat_driver.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();

using Picture = std::vector<uint16_t>;
constexpr int32_t kPictureTicks[] = {1, 10, 24, 48};
constexpr int32_t kTicks = 48;

Picture Shown() {
  Picture pixels(size_t(kScreenWidth) * kScreenHeight);
  if (IsSoftwareRenderer()) {
    memcpy(pixels.data(), FrameBuffer, pixels.size() * 2);
  } else {
    PresentFrame();
    EXPECT_TRUE(ReadShownPixels(GameWindow(), pixels.data(), kScreenWidth, kScreenHeight));
  }
  return pixels;
}

// What one run saw: the pictures, the brute's hit points, the rounds left, the damage text's
// screen heights while it lived.
struct AttackRun {
  std::vector<Picture> pictures;
  int32_t bruteHp = 0, rounds = 0;
  std::vector<int32_t> textHeights;
  std::string damageText;
};

class WeaponScreenTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    if (!std::filesystem::exists(kBuild / "sample-data" / ".built"))
      GTEST_SKIP() << "build the sample data first";
    std::filesystem::copy(kBuild / "sample-data", ".",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    SetObjectFileCreator(".act", CreateActor);
    SetObjectFileCreator(".hro", [](Scripter* script) { return CreateFighter(script, 1); });
    RegisterScriptFunctions();
    LoadTexts();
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
    FreeStrArray();
    LanguageDataFile.Close();
    teff_height = teff_m2_timelen = 0;
    teff_m1_step = teff_m2_step = teff_m3_step = 0.0f;
    cfcHpLoss[0] = cfcHpLoss[1] = cfcHpLoss[2] = 0;
    SetGameRandomSource(nullptr);
    CommonDataFile.Close();
    LevelTest::TearDown();
  }

  // The arena on the chosen path: GL first, then the software path as a change of display mode
  // makes it.
  static void LoadArena(int32_t renderer) {
    RendererChoice = renderer;
    if (renderer == 1) {
      ChooseScreenModes();
      CreateRenderSystem();
      initVideo(0);
      TheBitmapEngine.Init();
      EXPECT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    } else {
      ClearWorld(0);
      TxtMan::Cleanup();
      initVideo(0);
    }
    StartNewGame();
    ChangeLevel("arena", 0, 0);
    ResetScriptlets();
  }
  // The sample's texts, as the start-up loads them.
  static void LoadTexts() {
    ASSERT_EQ(LanguageDataFile.Open("dat\\common\\lang.dat", "dat\\common\\lang", 0), 1);
    LoadStrArray("string.tab");
  }

  static AttackRun Attack(const std::string& path) {
    AttackRun run;
    Fighter* champion = AsFighter(FindActor("champion"));
    Fighter* brute = AsFighter(FindActor("brute"));
    auto* rifle = dynamic_cast<Weapon*>(FindObjectByName("champion_rifle"));
    auto* rounds = dynamic_cast<Item*>(FindObjectByName("champion_rounds"));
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
        WriteTestPicture("weapon_attack_" + path + "_" + std::to_string(tick), run.pictures.back());
      }
    }
    run.bruteHp = *brute->hp;
    run.rounds = *rounds->counter;
    return run;
  }
};

TEST_F(WeaponScreenTest, TheChampionShootsTheBruteAndTheDamageRises) {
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
    runs.push_back(Attack(path));
    const AttackRun& run = runs.back();
    ASSERT_EQ(run.pictures.size(), std::size(kPictureTicks));
    EXPECT_LT(run.bruteHp, 30);  // hit
    EXPECT_EQ(run.rounds, 11);   // one round spent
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

}  // namespace
