// A lit, textured, skinned model casting its projected shadow onto a tilted floor, with a fire
// billboard, over a location background like the sample's, drawn on the software path and on
// GL (Mesa through SDL's offscreen driver) as the level render draws it. Both pictures go to the
// build's test-pictures/ folder. Each path must darken the floor beside the model and never the
// model itself (the shadow hides behind it), and the two pictures must agree in 8x8 block
// averages (the software path shades with 16 levels and shadows through a screen door).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/animation_player.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/other/datafile_amiga/data_file.h"
#include "platform/intuition.h"
#include "platform/screen_readback.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/pipeline.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/scene_lights.h"
#include "renderapi/software_texture_table.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gl_display.h"
#include "tests/support/model_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

using Picture = std::vector<uint16_t>;
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;
constexpr float kTilt = kPiF / 4;  // the camera looks down at 45 degrees

uint16_t Rgb555(int32_t r, int32_t g, int32_t b) {
  return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// The floor as the background shows it: stone slabs of 64 pixels with darker joints.
uint16_t Floor(int32_t x, int32_t y) {
  bool joint = x % 64 < 3 || y % 48 < 3;
  int32_t shade = 150 + ((x / 64 + y / 48) % 3) * 20 - y / 8;
  if (joint) shade -= 60;
  return Rgb555(shade, shade - 10, shade - 30);
}

// View space of the scene camera: x right, y up the screen, z toward the viewer; world z up.
const Mat3 kView = {
    {1, 0, 0, 0, std::sin(kTilt), std::cos(kTilt), 0, -std::cos(kTilt), std::sin(kTilt)}};

// The floor's depth under a pixel, as the parallel projection of the camera below gives it.
float FloorDepth(int32_t py) {
  float up = 240.0f - float(py);  // view y of the floor point
  float viewZ = -up / std::tan(kTilt);
  return 0.998f * (600.0f - viewZ) / 1200.0f;
}

// A box on bone 0, each face wound counter-clockwise from outside, textured across its faces.
void AddBox(ModelFileSubMesh& mesh, ModelFileVec lo, ModelFileVec hi, float v0, float v1) {
  ModelFileVec centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      ModelFileVec corners[4];
      const int pattern[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      int a = (axis + 1) % 3, b = (axis + 2) % 3;
      for (int k = 0; k < 4; ++k) {
        float c[3];
        c[axis] = side ? (&hi.x)[axis] : (&lo.x)[axis];
        c[a] = pattern[k][0] ? (&hi.x)[a] : (&lo.x)[a];
        c[b] = pattern[k][1] ? (&hi.x)[b] : (&lo.x)[b];
        corners[k] = {c[0], c[1], c[2]};
      }
      auto sub = [](ModelFileVec p, ModelFileVec q) {
        return ModelFileVec{p.x - q.x, p.y - q.y, p.z - q.z};
      };
      ModelFileVec e1 = sub(corners[1], corners[0]), e2 = sub(corners[2], corners[0]);
      ModelFileVec n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                        e1.x * e2.y - e1.y * e2.x};
      ModelFileVec out = sub(corners[0], centre);
      if (n.x * out.x + n.y * out.y + n.z * out.z < 0) std::swap(corners[1], corners[3]);
      uint16_t first = uint16_t(mesh.vertices.size());
      const float uv[4][2] = {{0.05f, v0}, {0.95f, v0}, {0.95f, v1}, {0.05f, v1}};
      for (int k = 0; k < 4; ++k) {
        mesh.vertices.push_back({corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1]});
        mesh.ranges.push_back({uint32_t(mesh.ranges.size()), uint32_t(mesh.ranges.size() + 1)});
        mesh.influences.push_back({0, 100.0f});
      }
      mesh.triangles.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
      mesh.triangles.push_back({first, uint16_t(first + 2), uint16_t(first + 3)});
    }
}

// A crate on a plinth, 80 units tall, feet at y = 0, with one bone and a still animation.
ModelFile Crate() {
  ModelFile model;
  model.bones = std::vector<ModelFileVec>{{0, 0, 0}};
  ModelFileSubMesh body, lid;
  body.name = "body";
  AddBox(body, {-25, 0, -25}, {25, 10, 25}, 0.55f, 0.95f);
  AddBox(body, {-20, 10, -20}, {20, 70, 20}, 0.05f, 0.5f);
  body.texture = "crate.3df";
  lid.name = "lid";
  AddBox(lid, {-24, 70, -24}, {24, 80, 24}, 0.55f, 0.95f);
  lid.texture = "crate.3df";
  model.subMeshes = {body, lid};
  model.animation = "crate.ani";
  return model;
}

// 64 x 64 paletted: planks in the top half, a frame colour in the bottom half.
TdfTexture CrateTexture() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 64;
  t.palette.assign(256, 0xFF000000);
  t.palette[1] = 0xFFC08040;
  t.palette[2] = 0xFF905828;
  t.palette[3] = 0xFF6070A0;
  t.texels.resize(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      t.texels[size_t(y) * 64 + x] = y >= 32 ? 3 : (x / 8) % 2 ? 1 : 2;
  return t;
}

// A round flame, brighter in the middle, for each frame a little larger.
TdfTexture FlameTexture(int32_t frame) {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 32;
  t.palette.resize(256);
  for (int32_t i = 0; i < 256; ++i)
    t.palette[size_t(i)] =
        0xFF000000u | uint32_t(i) << 16 | uint32_t(i * 3 / 5) << 8 | uint32_t(i / 5);
  t.texels.resize(32 * 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / (12.0f + 2.0f * float(frame));
      t.texels[size_t(y) * 32 + x] = uint16_t(d < 1.0f ? 255.0f * (1.0f - d) : 0.0f);
    }
  return t;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

int32_t Brightness(uint16_t p) { return ((p >> 11) & 31) * 2 + ((p >> 5) & 63) + (p & 31) * 2; }

struct Frames {
  Picture background, model, shadowed;
};

// What each path must show: the model, its shadow darkening the floor beside it and never the
// model itself (inside it, two pixels from its outline: its base stands on the floor, so its
// lowest edge may take the contact shadow).
void ExpectShadowedModel(const Frames& f, const char* side, int32_t modelPixelsAtLeast,
                         int32_t shadowPixelsAtLeast) {
  auto model = [&](int32_t x, int32_t y) {
    x = std::clamp(x, 0, kScreenWidth - 1), y = std::clamp(y, 0, kScreenHeight - 1);
    size_t i = size_t(y) * kScreenWidth + size_t(x);
    return f.model[i] != f.background[i];
  };
  auto inside = [&](int32_t x, int32_t y) {
    for (int32_t dy = -2; dy <= 2; ++dy)
      for (int32_t dx = -2; dx <= 2; ++dx)
        if (!model(x + dx, y + dy)) return false;
    return true;
  };
  int32_t modelPixels = 0, shadowPixels = 0, onModel = 0, brighter = 0;
  for (size_t i = 0; i < kPixels; ++i) {
    int32_t x = int32_t(i % kScreenWidth), y = int32_t(i / kScreenWidth);
    bool isModel = model(x, y);
    bool shaded = f.shadowed[i] != f.model[i];
    modelPixels += isModel;
    if (!shaded) continue;
    if (isModel) {
      onModel += inside(x, y);
    } else {
      ++shadowPixels;
      brighter += Brightness(f.shadowed[i]) > Brightness(f.model[i]);
    }
  }
  EXPECT_GT(modelPixels, modelPixelsAtLeast) << side << ": the model shows";
  EXPECT_GT(shadowPixels, shadowPixelsAtLeast) << side << ": the shadow darkens the floor";
  EXPECT_EQ(brighter, 0) << side << ": a shadow only darkens";
  EXPECT_EQ(onModel, 0) << side << ": the shadow stays behind the model";
}

class LitSceneTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    UseTestWindow();
    OfferOneDisplayMode();
    WriteSources();
    spans_.assign(kDepthRowCount, DepthRowSpan{0, kScreenWidth});
  }
  void TearDown() override {
    player_.Free();
    AnimatedTextureList().FreeAll();
    ModelManager().FreeAll();
    SetLevelRowSpans(nullptr);
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    CommonDataFile.Close();
    LevelDataFile.Close();
    InTempDirTest::TearDown();
  }

  static void WriteSources() {
    WriteLocationSpriteData("yard", PictureOf(kScreenWidth, kScreenHeight, Floor),
                            std::vector<uint16_t>(kPixels, 1000), kScreenWidth, kScreenHeight, 128);
    std::vector<float> box = {-30, 0, -30, 30, 80, 30};
    std::vector<float> boxes;
    for (int32_t f = 0; f < 2; ++f) boxes.insert(boxes.end(), box.begin(), box.end());
    WriteFixtureFile(
        "common.dat",
        DataFileImage({{"gfx_3d\\crate.msh", ModelFileBytes(Crate())},
                       {"gfx_3d\\crate.ani", AnimationFileBytes({{"still", 0, 1}})},
                       {"gfx_3d\\crate.bfr", KeyDataBytes(2, NumberedPoses(2, 1, 0.0f), boxes)},
                       {"gfx_3d\\textures\\crate.3df", TdfBytes(CrateTexture())},
                       {"gfx_3d\\fx\\fire.lst", Lines({"[add]", "f0.3df", "f1.3df", "f2.3df"})},
                       // The software renderer draws the flames keyed (black hidden), as the
                       // additive mode asks.
                       {"gfx_3d\\textures\\1.spt", Lines({"f0.3df M_", "f1.3df M_", "f2.3df M_"})},
                       {"gfx_3d\\fx\\f0.3df", TdfBytes(FlameTexture(0))},
                       {"gfx_3d\\fx\\f1.3df", TdfBytes(FlameTexture(1))},
                       {"gfx_3d\\fx\\f2.3df", TdfBytes(FlameTexture(2))}}));
  }

  // What a case draws: the location, its model and sequence, its fire; the lights are the
  // location's file when it has one.
  struct Source {
    const char* location;
    const char* model;
    const char* sequence;
    const char* fire;
    bool lightsFile;
    Vec3 at;  // where the model stands; the fire burns beside it
    float scale;
  };

  static bool Convert(const char* location) {
    std::string name = location;
    return ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt",
                           "dat\\Common\\sprite.dat", "dat\\Common\\Gfx", nullptr) == 1 &&
           ConvertLocationGraphics(
               LocationSpriteDataFile, ("dat\\" + name + "\\sprite.kdt").c_str(),
               ("dat\\" + name + "\\sprite.dat").c_str(), ("dat\\" + name + "\\gfx").c_str(),
               ("background\\" + name).c_str()) == 1;
  }

  void Start(const Source& source) {
    source_ = source;
    OpenDisplay(1);
    TheBitmapEngine.Init();
    ASSERT_EQ(CreateShadowTexture(256), 1);  // as the main loop makes it
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
    LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
    ASSERT_EQ(TheBitmapEngine.LoadBackground(source.location), 1) << KernelErrorText;
    model_ = ModelManager().Acquire(source.model);
    fire_ = AnimatedTextureList().Acquire(source.fire);
    player_.SetTemplate(model_->animation);
    ASSERT_EQ(player_.Play(source.sequence, 1, 1, 0, 0, 1), 1);
    if (source.lightsFile) {
      std::string level = std::string("dat/") + source.location + "/other.dat";
      ASSERT_EQ(LevelDataFile.Open(level.c_str(), "", 0), 1);
      LoadLights(source.location);
    }
    PlaceCamera();
  }

  // Draws the frames on GL, then on the software renderer after a display change.
  void DrawBothPaths(Frames* gl, Frames* software, const std::string& name) {
    REQUIRE_GL_PATH();
    *gl = DrawFrames();
    WriteTestPicture(name + "_gl", gl->shadowed);
    RendererChoice = 0;
    initVideo(0);
    ASSERT_TRUE(IsSoftwareRenderer());
    ASSERT_EQ(CreateShadowTexture(256), 1);
    PlaceCamera();
    *software = DrawFrames();
    WriteTestPicture(name + "_software", software->shadowed);
  }

  // The level's fixed projection and camera; the lights when the location has no file.
  void PlaceCamera() {
    SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
    SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
    SceneCamera.view = kView;
    SceneCamera.inverseView = kView;
    Mat3Transpose(SceneCamera.inverseView);
    SceneCamera.offset = {0, 0, 0};
    SceneCamera.perspective = 0;
    SceneCamera.mirror = 0;
    SceneCamera.right = {1, 0, 0};
    SceneCamera.up = {0, std::sin(kTilt), std::cos(kTilt)};
    if (source_.lightsFile) return;
    SceneLights.count = 1;
    OmniLight& lamp = SceneLights.lights[0];
    lamp = {};
    lamp.worldPosition = {90, -110, 70};
    lamp.radius = 220;
    lamp.colour[0] = 1.0f, lamp.colour[1] = 0.55f, lamp.colour[2] = 0.2f;
    SceneLights.shadowLightPosition = {-180, -200, 330};
    ShadowIntensity = 0.5f;
  }

  // The background's depth picture: the floor's depth under every pixel.
  void LoadFloorDepth() {
    Picture depth(kPixels);
    for (int32_t y = 0; y < kScreenHeight; ++y)
      for (int32_t x = 0; x < kScreenWidth; ++x)
        depth[size_t(y) * kScreenWidth + x] = uint16_t(FloorDepth(y) * 32000.0f);
    LoadTestBackgroundDepth(depth, spans_.data());
  }

  void DrawModel() {
    PlaceModel(source_.at, 0.5f, source_.scale);
    model_->Render(&player_, 0, 0, 0, model_->subMeshCount - 1);
  }

  // One frame as the level render draws it; the model, its shadow and the fire as asked.
  Picture DrawFrame(bool model, bool shadows) {
    EXPECT_EQ(BeginScene(), 1);
    ClearScreenAndDepth(0);
    FrameBufferLock lock;
    int32_t pitch = 0;
    EXPECT_EQ(LockFrameBuffer(&lock, &pitch, 1, 0), 1);
    TheBitmapEngine.DrawBackgroundTiles();
    LoadFloorDepth();
    if (model && shadows) {
      ResetShadowBuffer(ShadowBuffer);
      PlaceModel(SceneLights.shadowLightPosition, 0.0f, 1.0f);
      SetShadowLight(ShadowBuffer, nullptr);
      ShadowRecordPass = 1;
      CurrentDrawnObject = &model_;
      DrawModel();
      NextShadowFrame(ShadowBuffer);
      ShadowRecordPass = 0;
      ClearShadowCells(ShadowBuffer);
      ShadowDrawPass = 1;
    }
    if (model) {
      DrawModel();
      const Vec3& at = source_.at;
      fire_->DrawFrame(at.x - 20, at.y - 20, at.z + 130, 4, 120.0f, 1.0f, 1.0f, 1.0f, 1.0f);
      DrawQuadBatch();
    }
    ShadowDrawPass = 0;
    if (model && shadows) DrawShadowOverlay(ShadowBuffer);
    UnlockFrameBuffer(&lock);
    EndScene();
    return PresentedFrame();
  }

  Frames DrawFrames() {
    return {DrawFrame(false, false), DrawFrame(true, false), DrawFrame(true, true)};
  }

  Source source_ = {};
  ModelTemplate* model_ = nullptr;
  AnimatedTexture* fire_ = nullptr;
  AnimationPlayer player_;
  std::vector<DepthRowSpan> spans_;
};

}  // namespace

TEST_F(LitSceneTest, ShadowedLitModelOverTheBackgroundAgreesOnBothPaths) {
  ASSERT_TRUE(Convert("yard")) << KernelErrorText;
  Start({"yard", "gfx_3d\\crate.msh", "still", "gfx_3d\\fx\\fire.lst", false, {0, -30, 0}, 1.5f});
  Frames gl, software;
  DrawBothPaths(&gl, &software, "lit_scene");
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectShadowedModel(gl, "GL", 4000, 1500);
  ExpectShadowedModel(software, "software", 4000, 1500);
  // Measured: 7 blocks beyond 24, at the model's outline and the shadow's edge.
  int32_t differing = DifferingBlocks(gl.shadowed, software.shadowed, 24);
  EXPECT_LE(differing, 4800 / 100) << "of 4,800 blocks";
}

// The sample data as the build makes it: its location's background, its lights file, its
// walker and its fire, drawn the same way.
TEST_F(LitSceneTest, TheSampleLocationsModelIsLitAndCastsItsShadow) {
  std::filesystem::path samples =
      std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-data" / "dat";
  for (const char* file :
       {"common/sprite.dat", "common/other.dat", "01_port/sprite.dat", "01_port/other.dat"}) {
    ASSERT_TRUE(std::filesystem::exists(samples / file)) << "build the sample data first";
    std::filesystem::path copy = std::filesystem::path("dat") / file;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(samples / file, copy,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::copy_file("dat/common/other.dat", "common.dat",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(Convert("01_port")) << KernelErrorText;
  // On the floor of the picture, in front of the wall.
  Start(
      {"01_port", "gfx_3d\\walker.msh", "walk", "gfx_3d\\fx\\fire.lst", true, {0, -226, 0}, 1.5f});
  ASSERT_EQ(SceneLights.count, 2);
  EXPECT_FLOAT_EQ(SceneLights.shadowLightPosition.z, 600.0f);
  EXPECT_FLOAT_EQ(ShadowIntensity, 0.45f);
  EXPECT_EQ(fire_->frameCount, 4);
  EXPECT_EQ(fire_->drawMode, kBlendAdditive);
  Frames gl, software;
  DrawBothPaths(&gl, &software, "sample_scene");
  if (HasFatalFailure() || IsSkipped()) return;
  ExpectShadowedModel(gl, "GL", 3000, 800);
  ExpectShadowedModel(software, "software", 3000, 800);
  EXPECT_LE(DifferingBlocks(gl.shadowed, software.shadowed, 24), 4800 / 100) << "of 4,800 blocks";
}
