// One level frame of the sample location's kind on the software path, beside the same frame on
// the GL path through Mesa's llvmpipe in this process with LP_NUM_THREADS=0 (one thread, the
// calling one). The frame is what the level render draws: the background with its depth, the
// shadow record pass, ten lit, skinned models of 1,984 vertices each (two sub-meshes of 992,
// two bones, a walk of 16 frames) drawn with their projected shadows, and the shadow overlay on
// GL. Each side ends its frame as the main loop would before presenting it (GL: a one-pixel
// read, which waits for the pixels; software: the frame is in memory). The two sides are timed
// in alternating windows, switching the renderer between them as a display change does, and
// the times are reported in milliseconds per frame beside the 33 ms of one logic tick.
//
//   frame_bench [rounds [picture.bmp]]   (the picture: the last software frame)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/angles.h"
#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/stream.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/animation_player.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/draw_primitives.h"
#include "renderapi/pipeline.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/scene_lights.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gl_display.h"
#include "tests/support/model_writer.h"
#include "tests/support/tdf_writer.h"

namespace {

// Builds a figure, its walk and a background in a temp folder, then times the same level frame on
// GL and on software in turn. main converts and loads the background, fills a Scene with players,
// lights and floor depth, and calls UseRenderer before the frames of either side. Frame steps the
// walks, then runs DrawModels twice over the one ShadowBuffer, first to record shadows and then to
// draw with them; global pass flags tell the two runs apart.
constexpr int32_t kModels = 10;
constexpr int32_t kRings = 31, kSegments = 32;  // 992 vertices per sub-mesh
constexpr int32_t kFrames = 16;
constexpr double kWindowSeconds = 0.3;
constexpr double kTickMs = 1000.0 / 30.0;
constexpr float kTilt = kPiF / 4;
constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;

const Mat3 kView = {
    {1, 0, 0, 0, std::sin(kTilt), std::cos(kTilt), 0, -std::cos(kTilt), std::sin(kTilt)}};

// Keeps the top five bits of a channel and does not mask, so r, g and b must lie in 0 to 255.
// (150, 140, 120) becomes 18, 17 and 15, packed as 18991.
uint16_t Rgb555(int32_t r, int32_t g, int32_t b) {
  return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// Depth of the tilted floor at screen row py, from the 600 eye distance and 1200 range of
// PlaceCamera. Row 240 gives 0.998 * 600 / 1200 = 0.499; row 0, further away, gives 0.998 * 840 /
// 1200 = 0.699.
float FloorDepth(int32_t py) {
  float up = 240.0f - float(py);
  return 0.998f * (600.0f + up / std::tan(kTilt)) / 1200.0f;
}

// A closed tube around the y axis, y from y0 to y1, bulging in the middle, on bone `bone` with
// a quarter of its weight on the other bone near the joint.
ModelFileSubMesh Tube(const std::string& name, float y0, float y1, int32_t bone) {
  ModelFileSubMesh mesh;
  mesh.name = name;
  for (int32_t r = 0; r < kRings; ++r) {
    float t = float(r) / float(kRings - 1);
    float y = y0 + (y1 - y0) * t, radius = 9.0f + 5.0f * std::sin(t * kPiF);
    for (int32_t s = 0; s < kSegments; ++s) {
      float a = 2.0f * kPiF * float(s) / float(kSegments);
      mesh.vertices.push_back(
          {radius * std::cos(a), y, radius * std::sin(a), float(s) / kSegments, t});
      // Taken before the two influences are pushed, so it names this vertex's half-open range:
      // vertex 0 gets 0 to 2, vertex 5 gets 10 to 12.
      mesh.ranges.push_back(
          {uint32_t(mesh.influences.size()), uint32_t(mesh.influences.size() + 2)});
      // Runs from 0 at the tube's far end to 1 at y = 50, where the two tubes meet. The two
      // weights sum to 100: 100 and 0 at the far end, 75 and 25 at the joint.
      float near = bone == 0 ? t : 1.0f - t;  // closeness to the joint
      mesh.influences.push_back({bone, 100.0f - 25.0f * near});
      mesh.influences.push_back({1 - bone, 25.0f * near});
    }
  }
  for (int32_t r = 0; r + 1 < kRings; ++r)
    for (int32_t s = 0; s < kSegments; ++s) {
      // The modulo joins the last segment to the first: in ring 0, s = 31 gives a = 31, b = 0, c =
      // 63, d = 32. Both triangles below wind the same way, so keep their index order.
      uint16_t a = uint16_t(r * kSegments + s), b = uint16_t(r * kSegments + (s + 1) % kSegments);
      uint16_t c = uint16_t(a + kSegments), d = uint16_t(b + kSegments);
      mesh.triangles.push_back({a, c, b});
      mesh.triangles.push_back({b, c, d});
    }
  mesh.texture = "figure.3df";
  return mesh;
}

ModelFile Figure() {
  ModelFile model;
  model.bones = std::vector<ModelFileVec>{{0, 0, 0}, {0, 50, 0}};
  model.subMeshes = {Tube("legs", 0, 50, 0), Tube("body", 50, 100, 1)};
  model.animation = "figure.ani";
  return model;
}

// Bone 1 bends about the x axis through (0, 50, 0), there and back over the walk.
std::vector<float> WalkPoses() {
  std::vector<float> poses;
  for (int32_t f = 0; f < kFrames; ++f) {
    // One full sine over 16 frames: 0 at frame 0, 0.4 at frame 4, -0.4 at frame 12. Frame 16 would
    // equal frame 0, so the walk loops without a repeated pose.
    float angle = 0.4f * std::sin(2.0f * kPiF * float(f) / kFrames);
    float c = std::cos(angle), s = std::sin(angle);
    const float still[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Nine rotation numbers, then the translation that holds the joint still: (0, 50, 0) turns to
    // (0, 50c, 50s), and adding (0, 50 - 50c, -50s) brings it back.
    const float bent[12] = {1, 0, 0, 0, c, s, 0, -s, c, 0, 50 - c * 50, -s * 50};
    poses.insert(poses.end(), still, still + 12);
    poses.insert(poses.end(), bent, bent + 12);
  }
  return poses;
}

TdfTexture FigureTexture() {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = 64;
  t.palette.assign(256, 0xFF000000);
  t.palette[1] = 0xFFB07050;
  t.palette[2] = 0xFF5070B0;
  t.texels.resize(64 * 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) t.texels[size_t(y) * 64 + x] = (x / 8 + y / 8) % 2 ? 1 : 2;
  return t;
}

void WriteSources() {
  auto ground = [](int32_t x, int32_t y) {
    // Stays between 91 and 190, and the blue taken from it never falls below 61, so the channels
    // keep to the range Rgb555 needs.
    int32_t shade = 150 + ((x / 64 + y / 48) % 3) * 20 - y / 8;
    return Rgb555(shade, shade - 10, shade - 30);
  };
  WriteLocationSpriteData("yard", PictureOf(kScreenWidth, kScreenHeight, ground),
                          std::vector<uint16_t>(kPixels, 1000), kScreenWidth, kScreenHeight, 128);
  std::vector<float> boxes;
  // Six numbers a frame, the low corner and the high one. The 40 along z leaves room for the bend,
  // which moves the figure's top by 50 * sin(0.4), about 19.
  for (int32_t f = 0; f < kFrames; ++f) boxes.insert(boxes.end(), {-15, 0, -40, 15, 100, 40});
  WriteFixtureFile(
      "common.dat",
      DataFileImage({{"gfx_3d\\figure.msh", ModelFileBytes(Figure())},
                     {"gfx_3d\\figure.ani", AnimationFileBytes({{"walk", 0, kFrames - 1}})},
                     {"gfx_3d\\figure.bfr", KeyDataBytes(kFrames, WalkPoses(), boxes)},
                     {"gfx_3d\\textures\\figure.3df", TdfBytes(FigureTexture())}}));
}

struct Scene {
  ModelTemplate* model = nullptr;
  AnimationPlayer players[kModels];
  Vec3 positions[kModels];
  std::vector<uint16_t> depth = std::vector<uint16_t>(kPixels);
  std::vector<DepthRowSpan> spans = std::vector<DepthRowSpan>(kDepthRowCount, {0, kScreenWidth});
};

void PlaceCamera() {
  SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
  SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
  SceneCamera.view = kView;
  SceneCamera.inverseView = kView;
  Mat3Transpose(SceneCamera.inverseView);
  SceneCamera.perspective = 0;
  SceneCamera.mirror = 0;
}

// Called in every frame, since ClearScreenAndDepth wipes the depth written for the frame before.
void LoadFloorDepth(Scene& scene) { LoadTestBackgroundDepth(scene.depth, scene.spans.data()); }

// Draws the figures in the same order and places in both passes; Frame's flags decide what a pass
// does. Only the record pass moves on to the next shadow frame, once after each model.
void DrawModels(Scene& scene) {
  for (int32_t i = 0; i < kModels; ++i) {
    CurrentDrawnObject = &scene.players[i];
    PlaceModel(scene.positions[i], 0.3f * float(i), 1.0f);
    scene.model->Render(&scene.players[i], 0, 0, 0, scene.model->subMeshCount - 1);
    if (ShadowRecordPass != 0) NextShadowFrame(ShadowBuffer);
  }
}

// One level frame: logic first (a tick of every walk), then the drawing as the level render
// orders it.
uint32_t Frame(Scene& scene) {
  for (AnimationPlayer& player : scene.players) player.Update({0, 0, 0});
  BeginScene();
  ClearScreenAndDepth(0);
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);
  TheBitmapEngine.DrawBackgroundTiles();
  LoadFloorDepth(scene);
  ResetShadowBuffer(ShadowBuffer);
  // Places the light as a model would be, right before SetShadowLight. The figures' own PlaceModel
  // calls replace this placement, so the pair has to come before DrawModels.
  PlaceModel(SceneLights.shadowLightPosition, 0.0f, 1.0f);
  SetShadowLight(ShadowBuffer, nullptr);
  // The shadows of all ten figures are recorded before one is drawn with them, since a later
  // figure's shadow may fall on an earlier one. The flag must be back at 0 before the second run,
  // or that run would step through shadow frames again.
  ShadowRecordPass = 1;
  DrawModels(scene);
  ShadowRecordPass = 0;
  ClearShadowCells(ShadowBuffer);
  ShadowDrawPass = 1;
  DrawModels(scene);
  ShadowDrawPass = 0;
  DrawShadowOverlay(ShadowBuffer);
  UnlockFrameBuffer(&lock);
  EndScene();
  if (IsSoftwareRenderer()) return FrameBuffer[size_t(240) * kScreenWidth + 320];
  uint8_t pixel[4] = {};
  GLFunctionTable.glReadPixels(320, 240, 1, 1, kGlRgba, kGlUnsignedByte, pixel);
  return pixel[0];
}

// Restarts the video on software (0) or GL (1) and returns true only if that kind came up and its
// shadow texture could be made. The texture and the camera are set up anew after each restart.
bool UseRenderer(int32_t choice) {
  RendererChoice = choice;
  initVideo(0);
  if (CreateShadowTexture(256) == 0) return false;
  PlaceCamera();
  return IsSoftwareRenderer() == (choice == 0);
}

// Writes whatever FrameBuffer holds, at two bytes a pixel, so a row is 640 * 2 = 1280 bytes. main
// calls it after the last round, which ends on the software side.
void SavePicture(const std::string& path) {
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(FrameBuffer, kScreenWidth, kScreenHeight, kScreenWidth * 2, ScreenPixelFormat);
  DStream out;
  out.Open(path.c_str(), 'c', 1);
  SaveKanwaAsBmp(out, canvas);
  out.Close();
}

}  // namespace

int main(int argc, char** argv) {
  int32_t rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  // Made absolute before the current folder changes; a relative path would land in the temp
  // folder, which is deleted at the end.
  std::string picture = argc > 2 ? std::filesystem::absolute(argv[2]).string() : std::string();
  UseMesaInOneThread();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "quarnel_frame_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  WriteSources();
  // Two bytes a pixel: 5 bits of red from bit 11, 6 of green from bit 5, 5 of blue from bit 0. Set
  // ahead of the conversions below.
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
  if (ConvertGraphics(CommonSpriteDataFile, "dat\\Common\\sprite.kdt", "dat\\Common\\sprite.dat",
                      "dat\\Common\\Gfx", nullptr) != 1 ||
      ConvertLocationGraphics(LocationSpriteDataFile, "dat\\yard\\sprite.kdt",
                              "dat\\yard\\sprite.dat", "dat\\yard\\gfx", "background\\yard") != 1) {
    fprintf(stderr, "frame_bench: the background did not convert: %s\n", KernelErrorText);
    return 1;
  }
  if (!OpenBenchDisplay(1)) {
    fprintf(stderr, "frame_bench: the GL path did not start: %s\n", KernelErrorText);
    return 1;
  }
  const char* renderer =
      reinterpret_cast<const char*>(GLFunctionTable.glGetString(0x1F01 /* GL_RENDERER */));
  std::string rendererName = renderer != nullptr ? renderer : "?";
  TheBitmapEngine.Init();
  Scene scene;
  if (CommonDataFile.Open("common.dat", "", 0) != 1 || TheBitmapEngine.LoadBackground("yard") != 1)
    return 1;
  scene.model = ModelManager().Acquire("gfx_3d\\figure.msh");
  for (int32_t i = 0; i < kModels; ++i) {
    scene.players[i].SetTemplate(scene.model->animation);
    scene.players[i].Play("walk", 1, 1, 0, 0, 1);
    // Starts the walks one step apart, so that the ten figures show different poses in a frame.
    scene.players[i].Seek(i);
    scene.positions[i] = {float(i % 5) * 110.0f - 220.0f, float(i / 5) * 150.0f - 120.0f, 0.0f};
  }
  // One depth per row, the same across its width. The largest, at row 0, is about 0.6986 * 32000 =
  // 22355 and fits 16 bits.
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x)
      scene.depth[size_t(y) * kScreenWidth + x] = uint16_t(FloorDepth(y) * 32000.0f);
  SceneLights.count = 3;
  const Vec3 lamps[3] = {{-200, -100, 80}, {150, 50, 90}, {0, 200, 120}};
  for (int32_t i = 0; i < 3; ++i) {
    OmniLight& lamp = SceneLights.lights[i];
    lamp = {};
    lamp.worldPosition = lamps[i];
    lamp.radius = 250;
    lamp.colour[0] = 0.9f, lamp.colour[1] = 0.5f + 0.2f * float(i), lamp.colour[2] = 0.3f;
  }
  SceneLights.shadowLightPosition = {-250, -300, 400};
  ShadowIntensity = 0.5f;

  uint32_t sink = 0;
  std::vector<double> software, gl, ratios;
  int32_t triangles = 0, shadowed = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    if (!UseRenderer(1)) {
      fprintf(stderr, "frame_bench: GL did not restart: %s\n", KernelErrorText);
      return 1;
    }
    Frame(scene);  // textures upload at their first bind
    TimedWindow g = TimeWindow(kWindowSeconds, [&] { sink += Frame(scene); });
    if (!UseRenderer(0)) return 1;
    Frame(scene);
    // Reset after the untimed frame, so the count covers the timed window alone and divides by its
    // frames.
    ResetTrianglesDrawn();
    TimedWindow s = TimeWindow(kWindowSeconds, [&] { sink += Frame(scene); });
    triangles = TrianglesDrawn() / s.frames;
    shadowed = ShadowBuffer.count;
    software.push_back(s.Ms());
    gl.push_back(g.Ms());
    ratios.push_back(g.Ms() / s.Ms());
  }
  if (!picture.empty()) SavePicture(picture);
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  printf("GL: %s (LP_NUM_THREADS=0, this process)\n", rendererName.c_str());
  printf(
      "frame: background with depth, %d models of %d vertices (%d sub-meshes, 2 bones), "
      "%d omni lights, %d shadow records; %d triangles a software frame\n",
      kModels, scene.model->subMeshCount * kRings * kSegments, scene.model->subMeshCount, 3,
      shadowed, triangles);
  printf("%d pairs of %.0f ms windows\n\n", rounds, kWindowSeconds * 1000);
  printf("%-28s %10s %14s\n", "", "ms/frame", "share of tick");
  printf("%-28s %10.2f %13.0f%%\n", "software (median)", Median(software),
         100.0 * Median(software) / kTickMs);
  printf("%-28s %10.2f %13.0f%%\n", "GL llvmpipe 1 thread", Median(gl),
         100.0 * Median(gl) / kTickMs);
  printf("%-28s %10.2f\n", "logic tick", kTickMs);
  printf("GL / software per pair: median %.2f [%.2f-%.2f]\n", Median(ratios), *low, *high);
  ModelManager().FreeAll();
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  CommonDataFile.Close();
  // Leaves the folder before deleting it, as some systems refuse to remove the current directory.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(folder);
  return sink == 0xFFFFFFFF ? 2 : 0;
}
