// The sample location's walker on the screen: the location as the build makes it, loaded by a
// level change, the walker turning and then moving straight with its walk animation, drawn by
// the level render on the software path and on GL (Mesa through SDL's offscreen driver). The
// frames go to the build's test-pictures/ as actor_walk_<path>_<tick>.bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/main_loop.h"
#include "main/script/scriptlets/scriptlets.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "tests/support/sample_game.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();

using Picture = std::vector<uint16_t>;

void WritePicture(const std::string& name, const Picture& pixels) {
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(const_cast<uint16_t*>(pixels.data()), kScreenWidth, kScreenHeight, kScreenWidth * 2,
                format);
  std::filesystem::path folder = kBuild / "test-pictures";
  std::filesystem::create_directories(folder);
  DStream out;
  out.Open((folder / (name + ".bmp")).string().c_str(), 'c', 1);
  SaveKanwaAsBmp(out, canvas);
  out.Close();
}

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

// Pixels that differ between two pictures inside a rectangle.
int Differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, kScreenHeight); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, kScreenWidth); ++x)
      if (a[size_t(y) * kScreenWidth + x] != b[size_t(y) * kScreenWidth + x]) ++count;
  return count;
}

// Strongly blue pixels below the wall's foot (about row 155 with the view on the walker).
int JacketPixels(const Picture& picture) {
  int count = 0;
  for (int y = 170; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      uint16_t p = picture[size_t(y) * kScreenWidth + x];
      int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
      if (b > r + 40 && b > g + 40) ++count;
    }
  return count;
}

class ActorScreenTest : public sample_game::SampleGameTest {
 protected:
  // The walker after the sample location loaded on the chosen path: GL first, then the
  // software path as a change of display mode makes it.
  Actor* LoadSample(int32_t renderer) {
    RendererChoice = renderer;
    if (renderer == 1) {
      sample_game::StartVideo();
      OpenCommonSprites();
    } else {
      sample_game::SwitchVideo();
    }
    StartNewGame();
    ChangeLevel("01_port", 0, 0);
    // The location's entry scriptlet would take the walker over; these cases drive it alone.
    ResetScriptlets();
    Actor* walker = FindActor("walker");
    if (walker != nullptr) walker->StopQueue();
    return walker;
  }

  // Ticks, a picture after each of the chosen ones.
  std::vector<Picture> Walk(Actor& walker, const std::string& path) {
    Vec3 start = walker.Position();
    walker.QueueTurn(0.0f);
    walker.QueueStraightMove({start.x + 40.0f, start.y, start.z});
    std::vector<Picture> pictures;
    for (int tick = 1; tick <= 40; ++tick) {
      ++GameClock.LogicTickCount;
      GameTick();
      RenderLevel();
      ++GameClock.RenderedFrameCount;
      if (tick == 1 || tick == 8 || tick == 16 || tick == 40) {
        pictures.push_back(Shown());
        WritePicture("actor_walk_" + path + "_" + std::to_string(tick), pictures.back());
      }
    }
    return pictures;
  }
};

TEST_F(ActorScreenTest, TheWalkerTurnsAndWalksOnBothPaths) {
  for (int32_t renderer : {1, 0}) {
    std::string path = renderer == 0 ? "sw" : "gl";
    SCOPED_TRACE(path);
    Actor* walker = LoadSample(renderer);
    ASSERT_NE(walker, nullptr) << KernelErrorText;
    if (renderer == 1 && IsSoftwareRenderer()) {
      const char* allow = getenv("QUARNEL_ALLOW_NO_GL");
      if (allow != nullptr && strcmp(allow, "1") == 0) GTEST_SKIP() << "no GL here";
      FAIL() << "the GL path did not start: " << KernelErrorText;
    }
    ASSERT_NE(walker->model, nullptr);
    float startX = walker->Position().x;
    std::vector<Picture> pictures = Walk(*walker, path);
    EXPECT_TRUE(walker->IsIdle());
    EXPECT_FLOAT_EQ(walker->Position().x, startX + 40.0f);
    EXPECT_FLOAT_EQ(*walker->angle, 0.0f);
    // The walker's part of the screen changes as it turns and walks.
    float sx = 0.0f, sy = 0.0f;
    ProjectToScreen(walker->Position(), &sx, &sy);
    int x = int(sx) - TheBitmapEngine.scrollX, y = int(sy) - TheBitmapEngine.scrollY;
    EXPECT_GT(Differing(pictures[0], pictures[3], x - 80, y - 120, x + 80, y + 40), 20);
    // Every frame shows the walker's blue jacket on the floor (the sky is the only other blue).
    for (const Picture& picture : pictures) EXPECT_GT(JacketPixels(picture), 100);
  }
  CommonDataFile.Close();
}

}  // namespace
