// The combat grid on screen: a turned grid with a hole in it, loaded as a location's ".cm",
// drawn with growing lines over a location background on GL (Mesa through SDL's offscreen
// driver) and on the software renderer, as the level render draws it. The pictures go to the
// build's test-pictures/ folder. On each path the lines only brighten the background, grow out
// from the cell nearest the grid's corner and leave the cells' insides alone; the two paths
// agree in 8x8 block averages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/debug_flags.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/other/datafile_amiga/data_file.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "tests/support/background_writer.h"
#include "tests/support/combat_map_text.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gl_display.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;
constexpr float kTilt = kPiF / 4;  // the camera looks down at 45 degrees
const Mat3 kView = {
    {1, 0, 0, 0, std::sin(kTilt), std::cos(kTilt), 0, -std::cos(kTilt), std::sin(kTilt)}};

constexpr int32_t kColumns = 8, kRows = 6;
constexpr float kCell = 40.0f;
constexpr float kTurn = 0.3f;
const Vec3 kCorner = {-120.0f, -160.0f, 0.0f};

// The background's pixels are 5-5-5; the screen's 5-6-5.
uint16_t Rgb555(int32_t r, int32_t g, int32_t b) {
  return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}
int32_t Red(uint16_t p) { return (p >> 11) & 31; }
int32_t Green(uint16_t p) { return (p >> 5) & 63; }
int32_t Blue(uint16_t p) { return p & 31; }

// Dark flagstones with lighter joints, so the additive lines show and the joints do not look
// like them.
uint16_t Floor(int32_t x, int32_t y) {
  bool joint = x % 80 < 2 || y % 56 < 2;
  int32_t shade = 70 + ((x / 80 + y / 56) % 3) * 12;
  if (joint) shade += 25;
  return Rgb555(shade, shade - 8, shade - 20);
}

// A soft line across u: dark at both edges, bright along the middle.
TdfTexture GridTexture() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 32;
  t.palette.resize(256);
  for (int32_t i = 0; i < 256; ++i)
    t.palette[size_t(i)] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(i) << 8 | uint32_t(i);
  t.texels.resize(32 * 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      float u = (float(x) + 0.5f) / 32.0f;
      t.texels[size_t(y) * 32 + x] = uint16_t(255.0f * (1.0f - std::fabs(2.0f * u - 1.0f)));
    }
  return t;
}

struct GridFrames {
  Picture background, early, grown;
};

class CombatGridScreenTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    UseTestWindow();
    OfferOneDisplayMode();
    WriteSources();
    grid_width = 0.08f;
    grid_mode = 0;
    grid_color[0] = 110;
    grid_color[1] = 255;
    grid_color[2] = 150;
  }
  void TearDown() override {
    FreeCombatMap();
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    CommonDataFile.Close();
    trybBD = 0;
    InTempDirTest::TearDown();
  }

  static void WriteSources() {
    WriteLocationSpriteData("arena", PictureOf(kScreenWidth, kScreenHeight, Floor),
                            std::vector<uint16_t>(kPixels, 1000), kScreenWidth, kScreenHeight, 128);
    std::filesystem::create_directories("dat/arena/other");
    // The software renderer adds only keyed textures, as the game's texture table marks the
    // grid's.
    WriteFixtureFile("common.dat",
                     DataFileImage({{"gfx_3d\\textures\\combatgrid.3df", TdfBytes(GridTexture())},
                                    {"gfx_3d\\textures\\1.spt", "combatGrid.3df M_\r\n"}}));
    // A turned grid with a hole of three cells and one blocked corner.
    CombatMapText map = CombatMapOfRows({
        ".......O",
        "........",
        "...OO...",
        "...O....",
        "........",
        "........",
    });
    map.centerX = kCorner.x;
    map.centerY = kCorner.y;
    map.centerZ = kCorner.z;
    map.rotation = kTurn;
    map.xSize = map.ySize = kCell;
    WriteFixtureFile("dat/arena/other/arena.cm", CombatMapFileText(map));
  }

  static bool Convert() {
    return ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                           "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr) == 1 &&
           ConvertLocationGraphics(LocationSpriteDataFile, "dat\\arena\\sprite.kdt",
                                   "dat\\arena\\sprite.dat", "dat\\arena\\gfx",
                                   "background\\arena") == 1;
  }

  void Start() {
    OpenDisplay(1);
    TheBitmapEngine.Init();
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
    LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
    ASSERT_EQ(TheBitmapEngine.LoadBackground("arena"), 1) << KernelErrorText;
    trybBD = 1;
    LoadCombatMap("arena");
    trybBD = 0;
    ASSERT_NE(CurrentCombatMap(), nullptr);
    ASSERT_EQ(CurrentCombatMap()->width, kColumns);
    PlaceCamera();
  }

  // The level's fixed projection, looking down at the floor.
  static void PlaceCamera() {
    SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
    SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
    SceneCamera.view = kView;
    SceneCamera.inverseView = kView;
    Mat3Transpose(SceneCamera.inverseView);
    SceneCamera.offset = {0, 0, 0};
    SceneCamera.perspective = 0;
    SceneCamera.mirror = 0;
  }

  // The screen pixel of a point given in fractional cells, through the pipeline's transform.
  static void CellPixel(float col, float row, int32_t* x, int32_t* y) {
    Vec3 world;
    CellToWorld(col, row, &world);
    PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
    Vec3 c = TransformToCanonical(world);
    *x = int32_t(std::lround((c.x + 1.0f) * 0.5f * float(kScreenWidth)));
    *y = int32_t(std::lround((1.0f - c.y) * 0.5f * float(kScreenHeight)));
  }

  // One frame as the level render draws it, with the grid when it is shown.
  static Picture DrawFrame() {
    EXPECT_EQ(BeginScene(), 1);
    ClearScreenAndDepth(0);
    FrameBufferLock lock;
    int32_t pitch = 0;
    EXPECT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
    TheBitmapEngine.DrawBackgroundTiles();
    if (CombatGridShown() != 0) DrawCombatGrid();
    UnlockFrameBuffer(&lock);
    EndScene();
    return PresentedFrame();
  }

  // The background, the grid three ticks after it was shown, and the grid fully grown.
  static GridFrames DrawGrowth() {
    GridFrames frames;
    for (CombatMapEdge& edge : CurrentCombatMap()->edges) edge.growth = 0;
    gridDisplayState = 0;
    frames.background = DrawFrame();
    ToggleCombatGridDisplay();
    for (int32_t tick = 1; tick < 3; ++tick) CurrentCombatMap()->AnimateGrid();
    frames.early = DrawFrame();
    for (int32_t tick = 0; tick < 60; ++tick) CurrentCombatMap()->AnimateGrid();
    frames.grown = DrawFrame();
    return frames;
  }

  void DrawBothPaths(GridFrames* gl, GridFrames* software) {
    REQUIRE_GL_PATH();
    *gl = DrawGrowth();
    WriteTestPicture("combat_grid_early_gl", gl->early);
    WriteTestPicture("combat_grid_grown_gl", gl->grown);
    RendererChoice = 0;
    initVideo(0);
    ASSERT_TRUE(IsSoftwareRenderer());
    PlaceCamera();
    *software = DrawGrowth();
    WriteTestPicture("combat_grid_early_software", software->early);
    WriteTestPicture("combat_grid_grown_software", software->grown);
  }

  // Pixels within the radius of the point that differ from the background.
  static int32_t ChangedNear(const Picture& p, const Picture& background, int32_t x, int32_t y,
                             int32_t radius) {
    int32_t changed = 0;
    for (int32_t dy = -radius; dy <= radius; ++dy)
      for (int32_t dx = -radius; dx <= radius; ++dx) {
        size_t i = size_t(y + dy) * kScreenWidth + size_t(x + dx);
        changed += p[i] != background[i];
      }
    return changed;
  }

  static void ExpectGrid(const GridFrames& f, const std::string& path) {
    int32_t early = 0, grown = 0, darker = 0;
    for (size_t i = 0; i < kPixels; ++i) {
      early += f.early[i] != f.background[i];
      grown += f.grown[i] != f.background[i];
      uint16_t a = f.grown[i], b = f.background[i];
      darker += Red(a) < Red(b) || Green(a) < Green(b) || Blue(a) < Blue(b);
    }
    // Additive lines only brighten.
    EXPECT_EQ(darker, 0) << path;
    EXPECT_GT(early, 300) << path;
    EXPECT_GT(grown, 2 * early) << path;
    int32_t x = 0, y = 0;
    // The side between cells (0, 0) and (1, 0), first in the walk, shows early; the far
    // corner's side only once grown.
    CellPixel(1.0f, 0.5f, &x, &y);
    EXPECT_GT(ChangedNear(f.early, f.background, x, y, 2), 4) << path;
    CellPixel(8.0f, 5.5f, &x, &y);
    EXPECT_EQ(ChangedNear(f.early, f.background, x, y, 2), 0) << path;
    EXPECT_GT(ChangedNear(f.grown, f.background, x, y, 2), 4) << path;
    // The hole's border is drawn; the insides of cells, of the hole's cells too, are not.
    CellPixel(3.0f, 3.5f, &x, &y);
    EXPECT_GT(ChangedNear(f.grown, f.background, x, y, 2), 4) << path;
    for (CellPoint cell : {CellPoint{1, 1}, CellPoint{3, 2}, CellPoint{3, 3}, CellPoint{6, 4}}) {
      CellPixel(float(cell.col) + 0.5f, float(cell.row) + 0.5f, &x, &y);
      EXPECT_EQ(ChangedNear(f.grown, f.background, x, y, 6), 0) << path << " " << cell.col;
    }
    // The blocked corner cell (7, 0) has lines only where it meets its usable neighbours.
    CellPixel(7.5f, 0.0f, &x, &y);
    EXPECT_EQ(ChangedNear(f.grown, f.background, x, y, 2), 0) << path;
    CellPixel(7.0f, 0.5f, &x, &y);
    EXPECT_GT(ChangedNear(f.grown, f.background, x, y, 2), 4) << path;
  }
};

TEST_F(CombatGridScreenTest, GrowingGridLinesOverTheBackgroundAgreeOnBothPaths) {
  ASSERT_TRUE(Convert()) << KernelErrorText;
  Start();
  if (HasFatalFailure()) return;
  GridFrames gl, software;
  DrawBothPaths(&gl, &software);
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectGrid(gl, "GL");
  ExpectGrid(software, "software");
  // Measured: no block beyond 24 (63 of the grown frame's beyond 8, along the lines' edges).
  EXPECT_LE(DifferingBlocks(gl.grown, software.grown, 24), 10) << "of 4,800 blocks";
  EXPECT_LE(DifferingBlocks(gl.early, software.early, 24), 10) << "of 4,800 blocks";
}

}  // namespace
