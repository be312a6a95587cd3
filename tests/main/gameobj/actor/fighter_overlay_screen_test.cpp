// The sample's hero burning and stunned on the sample location, drawn by the level
// render on GL with a "Flame" texture built here: flames over its screen rectangle and the
// caption above it in the sample's 3D message font; the flames also on the software path,
// their frames keyed by the software texture table. The pictures go to test-pictures/ as
// fighter_burning_<case>.bmp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/scriptlets/scriptlets.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/texture_slots.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gl_display.h"
#include "tests/support/sample_game.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/test_pictures.h"

namespace {

// A round orange glow, a little larger in each frame.
TdfTexture FlameFrame(int32_t frame) {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 32;
  t.palette.resize(256);
  for (int32_t i = 0; i < 256; ++i)
    t.palette[size_t(i)] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(i * 3 / 5) << 8;
  t.texels.resize(32 * 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / (13.0f + float(frame));
      t.texels[size_t(y) * 32 + x] = uint16_t(d < 1.0f ? 255.0f * (1.0f - d) : 0.0f);
    }
  return t;
}

// Strongly orange pixels (red well above blue) inside the rectangle.
int OrangePixels(const std::vector<uint16_t>& p, const ObjectRect& r) {
  int count = 0;
  for (int y = std::max(r.top - 40, 0); y < std::min(r.bottom, 480); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, 640); ++x) {
      uint16_t c = p[size_t(y) * 640 + x];
      int red = (c >> 11) << 3, green = ((c >> 5) & 63) << 2, blue = (c & 31) << 3;
      if (red > blue + 80 && red > green + 20) ++count;
    }
  return count;
}

// Caption pixels in the band above the rectangle's top: the yellow letters are added to the
// picture, so red and green rose well over the calm picture there while blue did not.
int CaptionPixels(const std::vector<uint16_t>& p, const std::vector<uint16_t>& calm,
                  const ObjectRect& r) {
  int count = 0;
  for (int y = std::max(r.top - 24, 0); y < std::max(r.top, 0); ++y)
    for (int x = std::max(r.left - 60, 0); x < std::min(r.right + 60, 640); ++x) {
      const uint16_t c = p[size_t(y) * 640 + x], b = calm[size_t(y) * 640 + x];
      const int dr = (c >> 11) - (b >> 11), dg = ((c >> 5) & 63) - ((b >> 5) & 63);
      const int db = (c & 31) - (b & 31);
      if (dr >= 8 && dg >= 16 && db <= 2) ++count;
    }
  return count;
}

class FighterOverlayScreenTest : public sample_game::SampleGameTest {
 protected:
  void Run();
  void RunSoftware();
};

TEST_F(FighterOverlayScreenTest, ABurningStunnedFighterShowsFlamesAndItsCaption) {
  try {
    Run();
  } catch (...) {
    FAIL() << KernelErrorText;
  }
}

// The software path draws the additive flame only where its black is keyed: the frames are
// masked ("M_") in the software texture table.
TEST_F(FighterOverlayScreenTest, ABurningFighterShowsFlamesOnTheSoftwarePath) {
  try {
    RunSoftware();
  } catch (...) {
    FAIL() << KernelErrorText;
  }
  ResetSoftwareTextureTable();
}

void FighterOverlayScreenTest::RunSoftware() {
  RendererChoice = 0;
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
  TheBitmapEngine.Init();
  ASSERT_TRUE(IsSoftwareRenderer());
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  OpenCommonSprites();
  StartNewGame();
  ChangeLevel("01_port", 0, 0);
  ResetScriptlets();
  Fighter* fighter = AsFighter(FindActor("walker"));
  ASSERT_NE(fighter, nullptr) << KernelErrorText;
  fighter->StopQueue();
  GameTick();
  RenderLevel();
  CommonDataFile.Close();
  std::vector<DataFileFixtureEntry> entries = {
      {"gfx_3d\\effects\\flame\\flame.dsc", "[add]\r\nf0.3df\r\nf1.3df\r\nf2.3df\r\n"},
      {"gfx_3d\\textures\\1.spt", "f0.3df M_\nf1.3df M_\nf2.3df M_\n"}};
  for (int32_t i = 0; i < 3; ++i)
    entries.push_back(
        {"gfx_3d\\effects\\flame\\f" + std::to_string(i) + ".3df", TdfBytes(FlameFrame(i))});
  WriteFixtureFile("flame.dat", DataFileImage(entries));
  ASSERT_EQ(CommonDataFile.Open("flame.dat", "", 0), 1);
  ReadSoftwareTextureTable(SoftwareTextures, "gfx_3d\\textures\\1.spt");
  fighter_fire_intensity = 1.0f;
  std::vector<uint16_t> calm;
  ObjectRect r{};
  for (int32_t burning : {0, 3}) {
    fighter->burningTurns = burning;
    ++GameClock.LogicTickCount;
    GameTick();
    RenderLevel();
    ++GameClock.RenderedFrameCount;
    std::vector<uint16_t> picture = PresentedFrame();
    if (calm.empty()) {
      calm = picture;
      r = fighter->boundingRect;
      ASSERT_GT(r.right - r.left, 10);
      continue;
    }
    WriteTestPicture("fighter_burning_sw", picture);
    EXPECT_GT(OrangePixels(picture, r) - OrangePixels(calm, r), 200);
  }
  CommonDataFile.Close();
}

void FighterOverlayScreenTest::Run() {
  RendererChoice = 1;
  ChooseScreenModes();
  CreateRenderSystem();
  initVideo(0);
  TheBitmapEngine.Init();
  REQUIRE_GL_PATH();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  OpenCommonSprites();
  StartNewGame();
  ChangeLevel("01_port", 0, 0);
  ResetScriptlets();
  Actor* walker = FindActor("walker");
  ASSERT_NE(walker, nullptr) << KernelErrorText;
  walker->StopQueue();
  // The sample's walker is a hero made by the fighter factory.
  Fighter* fighter = AsFighter(walker);
  ASSERT_NE(fighter, nullptr);
  ASSERT_NE(fighter->model, nullptr);
  // The caption's font: the sample's "3d_msg", its texture uploaded while the sample data is
  // open.
  Font3D font;
  font.Load("3d_msg", 256, 256, 0);
  UploadTexture(font.primaryTexture);
  GameFont3D = &font;
  // One frame with the sample data, so the walker's textures are in place.
  GameTick();
  RenderLevel();

  // From here the common data is the built flame: "Flame" of resource kind 7.
  CommonDataFile.Close();
  std::vector<DataFileFixtureEntry> entries = {
      {"gfx_3d\\effects\\flame\\flame.dsc", "[add]\r\nf0.3df\r\nf1.3df\r\nf2.3df\r\n"}};
  for (int32_t i = 0; i < 3; ++i)
    entries.push_back(
        {"gfx_3d\\effects\\flame\\f" + std::to_string(i) + ".3df", TdfBytes(FlameFrame(i))});
  WriteFixtureFile("flame.dat", DataFileImage(entries));
  // Without the flame the fighter burns unseen; the load is tried again only after the next
  // level change, not every frame.
  WriteFixtureFile("none.dat", DataFileImage({{"readme.txt", "no flames"}}));
  fighter->burningTurns = 1;
  ASSERT_EQ(CommonDataFile.Open("none.dat", "", 0), 1);
  RenderLevel();
  CommonDataFile.Close();
  ASSERT_EQ(CommonDataFile.Open("flame.dat", "", 0), 1);
  RenderLevel();
  EXPECT_EQ(AnimatedTextureList().Count(), 0) << "tried again before a level change";
  ++LevelChangeCount;
  fighter_fire_intensity = 1.0f;
  fighter_stunned_level = -14;
  fighter_stunned_color[0] = fighter_stunned_color[1] = 255;
  fighter_stunned_color[2] = 0;

  struct Case {
    const char* name;
    int32_t burning, stunned;
    bool flames, caption;
  };
  const Case cases[] = {{"calm", 0, 0, false, false}, {"burning_stunned", 3, 2, true, true}};
  std::vector<uint16_t> calm;
  ObjectRect r{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fighter->burningTurns = c.burning;
    fighter->stunnedTurns = c.stunned;
    ++GameClock.LogicTickCount;
    GameTick();
    RenderLevel();
    ++GameClock.RenderedFrameCount;
    std::vector<uint16_t> picture = PresentedFrame();
    WriteTestPicture(std::string("fighter_burning_") + c.name, picture);
    if (calm.empty()) {
      calm = picture;
      r = fighter->boundingRect;
      ASSERT_GT(r.right - r.left, 10);
    }
    int orange = OrangePixels(picture, r) - OrangePixels(calm, r);
    if (c.flames)
      EXPECT_GT(orange, 200);
    else
      EXPECT_LT(orange, 20);
    if (c.caption)
      EXPECT_GT(CaptionPixels(picture, calm, r), 20);
    else
      EXPECT_EQ(CaptionPixels(picture, calm, r), 0);
  }
  EXPECT_EQ(AnimatedTextureList().Count(), 1) << "the flame was loaded once";

  // A flame list without frames draws no flames; the list emptied under the shared pointer
  // makes it load again.
  AnimatedTextureList().FreeAll();
  CommonDataFile.Close();
  WriteFixtureFile("empty.dat",
                   DataFileImage({{"gfx_3d\\effects\\flame\\flame.dsc", "[add]\r\n"}}));
  ASSERT_EQ(CommonDataFile.Open("empty.dat", "", 0), 1);
  fighter->stunnedTurns = 0;
  RenderLevel();
  EXPECT_EQ(AnimatedTextureList().Count(), 1);
  EXPECT_LT(OrangePixels(PresentedFrame(), r) - OrangePixels(calm, r), 20);
  CommonDataFile.Close();
  GameFont3D = nullptr;
}

}  // namespace
