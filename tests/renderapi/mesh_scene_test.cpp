// The 3D pipeline end to end: a cube in both mesh forms through the menu's perspective camera on
// both paths (the software renderer, and GL on Mesa through SDL's offscreen driver), and cubes
// that reach through the near plane or around the eye on the software path, where the rasteriser
// rejects any triangle with a vertex off the screen. Every picture goes to the build's
// test-pictures/ folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/block_mesh.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_system.h"
#include "renderapi/soft_raster.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "tests/renderapi/pipeline_fixture.h"
#include "tests/renderapi/texture_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;

// A smooth picture in steps of 4 texels, so that the two paths' texel mappings differ little.
TdfTexture Gradient() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 64;
  t.palette.resize(256);
  for (uint32_t i = 0; i < 256; ++i)
    t.palette[i] = 0xFF000000 | (0x40 + (i >> 4) * 12) << 16 | (0x40 + (i & 15) * 12) << 8 | 0xC0;
  t.texels.resize(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) t.texels[size_t(y) * 64 + x] = uint8_t((x / 4) * 16 + y / 4);
  return t;
}

int32_t Brightness(uint16_t p) { return ((p >> 11) & 31) * 8 + ((p >> 5) & 63) * 4 + (p & 31) * 8; }

// Blocks of 8x8 whose average brightness differs by more than the tolerance (0..765).
int32_t DifferingBlocks(const Picture& a, const Picture& b, int32_t tolerance) {
  int32_t differing = 0;
  for (int32_t by = 0; by < kScreenHeight; by += 8)
    for (int32_t bx = 0; bx < kScreenWidth; bx += 8) {
      int32_t sum = 0;
      for (int32_t y = by; y < by + 8; ++y)
        for (int32_t x = bx; x < bx + 8; ++x) {
          size_t i = size_t(y) * kScreenWidth + size_t(x);
          sum += Brightness(a[i]) - Brightness(b[i]);
        }
      differing += std::abs(sum) / 64 > tolerance;
    }
  return differing;
}

int32_t Covered(const Picture& p) {
  int32_t n = 0;
  for (uint16_t v : p) n += v != 0;
  return n;
}

Mat3 Turn() {
  Mat3 a, b, turn;
  Mat3FromAxisAngle(a, {0, 1, 0}, 0.65f);
  Mat3FromAxisAngle(b, {1, 0, 0}, 0.45f);
  Mat3Multiply(turn, b, a);
  return turn;
}

// Where a model point lands on the screen (the software mapping of the perspective emitters).
void ScreenPoint(const Vec3& p, int32_t* x, int32_t* y) {
  Vec3 c = TransformToCanonical(p);
  *x = int32_t(320.0f + 318.72f * c.x / c.z);
  *y = int32_t(240.0f - 239.04f * c.y / c.z);
}

class MeshSceneTest : public TextureFilesTest {
 protected:
  void SetUp() override {
    TextureFilesTest::SetUp();
    UseTestWindow();
    OfferOneDisplayMode();
    UseFiles({{"g\\gradient.3df", TdfBytes(Gradient())}});
  }
  void TearDown() override {
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    TextureFilesTest::TearDown();
  }
  static void Start(int32_t choice) {
    OpenDisplay(choice);
    CreateTextureFromFile(0, "g\\gradient.3df", 0);
    InitPipeline(256);
  }
  static void Restart(int32_t choice) {
    RendererChoice = choice;
    initVideo(0);
  }

  static Picture Frame(void (*draw)()) {
    EXPECT_EQ(BeginScene(), 1);
    ClearScreenAndDepth(0);
    BindTexture(0);
    draw();
    EndScene();
    return PresentedFrame();
  }
};

// The face-list cube on the left, the block cube on the right, both turned so that three sides
// face the eye.
constexpr float kCubeHalf = 80, kCubeOffset = 160;
struct DrawnCubes {
  int32_t faceListIndices = -1, blockRecords = -1;
};
DrawnCubes drawn;

void DrawBothCubes() {
  UseMenuPerspective();
  FaceListCube left({0, 0, 0}, kCubeHalf);
  BlockCube right({0, 0, 0}, kCubeHalf, 0);
  SetModelTransform(Turn(), {-kCubeOffset, 0, 0}, 0);
  DrawMeshFacesClipped(left.faces, left.faceCount, CubeSideColour);
  drawn.faceListIndices = Batch.indexCount;
  FlushTriangles();
  SetModelTransform(Turn(), {kCubeOffset, 0, 0}, 0);
  DrawIndexedTrianglesClipped(6, right.groups.data(), nullptr);
  drawn.blockRecords = Batch.records.recordCount;
  FlushTexturedTriangles();
}

TEST_F(MeshSceneTest, CubeInBothFormsAgreesOnBothPaths) {
  Start(1);
  REQUIRE_GL_PATH();
  Picture gl = Frame(DrawBothCubes);
  WriteTestPicture("mesh_scene_gl", gl);
  EXPECT_EQ(drawn.faceListIndices, 18) << "three sides of two triangles";
  EXPECT_EQ(drawn.blockRecords, 3);
  Restart(0);
  ASSERT_TRUE(IsSoftwareRenderer());
  uint32_t rejected = RasterRejectedCount();
  Picture software = Frame(DrawBothCubes);
  WriteTestPicture("mesh_scene_software", software);
  EXPECT_EQ(RasterRejectedCount(), rejected);
  EXPECT_EQ(drawn.faceListIndices, 18);
  EXPECT_EQ(drawn.blockRecords, 3);

  // The sides that face the eye show on both paths, each in its own shade; the others are
  // hidden behind them.
  UseMenuPerspective();
  for (float offset : {-kCubeOffset, kCubeOffset}) {
    SetModelTransform(Turn(), {offset, 0, 0}, 0);
    UpdatePipeline();
    int32_t shown = 0;
    for (int32_t side = 0; side < 6; ++side) {
      Vec3 n = CubeSideNormal(side);
      Vec3 centre = {kCubeHalf * n.x, kCubeHalf * n.y, kCubeHalf * n.z};
      const Vec3& e = Pipeline.modelEye;
      if (n.x * (e.x - centre.x) + n.y * (e.y - centre.y) + n.z * (e.z - centre.z) <= 0) continue;
      ++shown;
      int32_t x, y;
      ScreenPoint(centre, &x, &y);
      for (const Picture* p : {&gl, &software})
        EXPECT_NE((*p)[size_t(y) * kScreenWidth + size_t(x)], 0)
            << (p == &gl ? "GL" : "software") << " side " << side << " at " << x << "," << y;
    }
    EXPECT_EQ(shown, 3);
  }
  int32_t glCovered = Covered(gl), softwareCovered = Covered(software);
  EXPECT_GT(glCovered, 30000);
  EXPECT_NEAR(double(softwareCovered), double(glCovered), 0.02 * glCovered);
  // Measured: about 20 blocks beyond 40, along the cubes' edges (GL's edges are antialiased by
  // nothing but land a pixel apart at the 0.996 scale of the software mapping) and where the
  // software path shades in 16 levels.
  int32_t differing = DifferingBlocks(gl, software, 40);
  EXPECT_LE(differing, 60) << "of 4,800 blocks";
}

// Cubes through the near plane and around the eye, in both forms, on the software path: every
// triangle that reaches the rasteriser lies on the screen (none is rejected), and ASan sees no
// write outside a buffer.
struct EdgeCase {
  const char* name;
  void (*camera)();
  Vec3 centre;
  float half;
  bool visible;
};
const EdgeCase* edgeCase = nullptr;

void DrawEdgeCube() {
  edgeCase->camera();
  FaceListCube faceList(edgeCase->centre, edgeCase->half);
  BlockCube block(edgeCase->centre, edgeCase->half, 0);
  Mat3 turn = Turn();
  SetModelTransform(turn, {-0.25f * edgeCase->half, 0, 0}, 0);
  DrawMeshFacesClipped(faceList.faces, faceList.faceCount, CubeSideColour);
  FlushTriangles();
  SetModelTransform(turn, {0.25f * edgeCase->half, 0, 0}, 0);
  DrawIndexedTrianglesClipped(6, block.groups.data(), nullptr);
  FlushTexturedTriangles();
}

TEST_F(MeshSceneTest, CubesThroughTheNearPlaneAndAroundTheEyeStayOnTheScreen) {
  Start(0);
  ASSERT_TRUE(IsSoftwareRenderer());
  const EdgeCase cases[] = {
      {"near_plane", UseMenuPerspective, {0, 0, 300}, 120, true},
      {"around_eye", UseMenuPerspective, {0, 0, 800}, 120, false},
      {"behind_eye", UseMenuPerspective, {0, 0, 1200}, 120, false},
      {"level_around_eye", UseLevelPerspective, {0, 0, 0}, 50, true},
      {"level_near_eye", UseLevelPerspective, {0, 0, -40}, 50, true},
  };
  for (const EdgeCase& c : cases) {
    edgeCase = &c;
    int32_t free = PoolFreeVertices();
    uint32_t rejected = RasterRejectedCount();
    Picture picture = Frame(DrawEdgeCube);
    WriteTestPicture(std::string("mesh_scene_") + c.name, picture);
    EXPECT_EQ(RasterRejectedCount(), rejected) << c.name;
    EXPECT_EQ(PoolFreeVertices(), free) << c.name;
    if (c.visible)
      EXPECT_GT(Covered(picture), 20000) << c.name;
    else
      EXPECT_EQ(Covered(picture), 0) << c.name;
  }
}

}  // namespace
