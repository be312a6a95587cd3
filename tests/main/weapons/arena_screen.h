// What the arena's screen tests share: the arena loaded on either path, the picture shown, and
// the ticks with the pictures kept at chosen ones.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/compositor.h"
#include "renderapi/software_texture_table.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/test_pictures.h"

namespace arena_screen {

using Picture = std::vector<uint16_t>;

inline Picture Shown() {
  Picture pixels(size_t(kScreenWidth) * kScreenHeight);
  if (IsSoftwareRenderer()) {
    memcpy(pixels.data(), FrameBuffer, pixels.size() * 2);
  } else {
    PresentFrame();
    EXPECT_TRUE(ReadShownPixels(GameWindow(), pixels.data(), kScreenWidth, kScreenHeight));
  }
  return pixels;
}

// The arena on the chosen path (GL first, then the software path as a change of display mode
// makes it), one frame with the sample's data so its textures are in place; from then on the
// common data is the test's own file. The items' icons come from the sample's common sprites.
inline void LoadArena(int32_t renderer, const char* commonData) {
  RendererChoice = renderer;
  EXPECT_EQ(ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                            "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr),
            1);
  CommonDataFile.Close();
  EXPECT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  if (renderer == 1) {
    ChooseScreenModes();
    CreateRenderSystem();
    initVideo(0);
    TheBitmapEngine.Init();
  } else {
    ClearWorld(0);
    TxtMan::Cleanup();
    initVideo(0);
  }
  StartNewGame();
  ChangeLevel("02__arena", 0, 0);
  // Compared without the combat screen's markings (their alpha differs between the paths).
  Gui().DisableGui();
  ResetScriptlets();
  GameTick();
  RenderLevel();
  CommonDataFile.Close();
  EXPECT_EQ(CommonDataFile.Open(commonData, "", 0), 1);
  ReadSoftwareTextureTable(SoftwareTextures, "gfx_3d\\textures\\1.spt");
}

// Ticks 1..ticks, each with its frame (beforeTick first, when given); the pictures at
// pictureTicks, also written as NAME_TICK.
inline std::vector<Picture> RunTicks(int32_t ticks, std::span<const int32_t> pictureTicks,
                                     const std::string& name,
                                     const std::function<void(int32_t)>& beforeTick = {}) {
  std::vector<Picture> pictures;
  size_t next = 0;
  for (int32_t tick = 1; tick <= ticks; ++tick) {
    if (beforeTick) beforeTick(tick);
    GameTick();
    ++GameClock.LogicTickCount;
    RenderLevel();
    ++GameClock.RenderedFrameCount;
    if (next < pictureTicks.size() && tick == pictureTicks[next]) {
      ++next;
      pictures.push_back(Shown());
      WriteTestPicture(name + "_" + std::to_string(tick), pictures.back());
    }
  }
  return pictures;
}

}  // namespace arena_screen
