// A frame of the arena's effects on the software path, beside the same frame on the GL path
// through Mesa's llvmpipe in this process with LP_NUM_THREADS=0 (one thread, the calling one):
// 20 explosion sprites, 10 trails of 32 points and 400 particles, drawn additively through the
// quad batch as the level render's after-3D pass draws them, then a full fire (every cell of a
// 32 x 32 grid burning) and a full flame jet (180 particles), over a cleared screen. Each side
// ends its frame as the main loop would before presenting it (GL: a one-pixel read, which waits
// for the pixels). The sides are timed in alternating windows, switching the renderer between
// them as a display change does; the times are printed in milliseconds per frame beside the
// 33 ms of one logic tick.
//
//   effects_bench [rounds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_placement.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/software_texture_table.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/effect_files.h"

namespace {

// Redraws one fixed scene of effects through the GL and the software renderer and prints the time
// a frame takes on either. WriteSources makes the textures, Build fills a Scene from them, and
// main then alternates UseRenderer with timed runs of Frame. The tunables, the combat map and the
// camera are globals, so they are set before the objects or frames that need them. Frame updates
// no effect.
constexpr int32_t kExplosions = 20;
constexpr int32_t kTrails = 10;
constexpr int32_t kParticles = 400;
// Has to divide kParticles: 400 / 4 = 100 per effect, and a remainder would be dropped while the
// printed total stayed at 400.
constexpr int32_t kParticleEffects = 4;
constexpr int32_t kFireSide = 32;
constexpr float kFireCell = 40.0f;  // the sample arena's cells
constexpr double kWindowSeconds = 0.3;
constexpr double kTickMs = 1000.0 / 30.0;
constexpr float kTilt = 0.7853982f;

// A 45 degree turn about x, with sin = cos = 0.7071. The three rows are orthonormal, which
// PlaceCamera relies on to get the inverse by transposing.
const Mat3 kView = {
    {1, 0, 0, 0, std::sin(kTilt), std::cos(kTilt), 0, -std::cos(kTilt), std::sin(kTilt)}};

void WriteSources() {
  std::vector<DataFileFixtureEntry> entries;
  std::string masked;
  for (const char* name : {"explosion1", "trail2", "RedCircle", "flame", "flame2"}) {
    for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 8, "[add]", true))
      entries.push_back(entry);
    for (int32_t i = 0; i < 8; ++i) masked += EffectFrameName(name, i) + " M_\n";
  }
  entries.push_back({"gfx_3d\\textures\\1.spt", masked});
  WriteFixtureFile("common.dat", DataFileImage(entries));
}

void PlaceCamera() {
  SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
  SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
  // Written after SetCamera, so the tilted view stands whatever that call left. Transposing the
  // copy equals inverting it only while kView is a pure rotation.
  SceneCamera.view = kView;
  SceneCamera.inverseView = kView;
  Mat3Transpose(SceneCamera.inverseView);
  SceneCamera.perspective = 0;
  SceneCamera.mirror = 0;
  SceneCamera.actorScale = 1.0f;
}

// Owns the effects but not the combat map under the fire, which hangs on TheCombatController; main
// destroys the Scene before it frees the map.
struct Scene {
  std::vector<std::unique_ptr<BitmapEffect>> explosions;
  std::vector<std::unique_ptr<Trail>> trails;
  std::vector<std::unique_ptr<ParticleEffect>> particles;
  std::unique_ptr<Napalm> fire;
  std::unique_ptr<Flame> jet;
};

// Every cell of a 32 x 32 grid around the origin burning, and the fire object following them.
void BuildFire(Scene& scene) {
  auto* map = new CombatMap;
  map->MakeDefault(kFireSide, kFireSide);
  map->xSize = map->ySize = kFireCell;
  // -32 * 40 / 2 = -640, minus half of the grid's 1280 side, to put the origin in its middle.
  map->centerX = map->centerY = -kFireSide * kFireCell / 2.0f;
  map->ApplyGeometry();
  TheCombatController.map = map;
  for (int32_t row = 0; row < kFireSide; ++row)
    for (int32_t col = 0; col < kFireSide; ++col) map->CellAt(col, row)->burning = 1;
  napalm_t = 3;
  // Napalm is given no map, so the map has to be in TheCombatController, with its cells lit,
  // before the object is made.
  scene.fire = std::make_unique<Napalm>();
  scene.fire->ForgetKilledObjects();
}

// A jet that has emitted all of its 180 particles, every one alive.
void BuildJet(Scene& scene) {
  attack_flame_tab = kFlameParticles;
  attack_flame_time = 2 * kFlameParticles;
  attack_flame_int = 1;
  attack_flame_life = 2 * kFlameParticles;
  attack_flame_speed = 0.5f;
  attack_flame_scale = 0.2f;
  attack_flame_add = 8;
  attack_flame_range = 48;
  attack_flame_col_a = 0.6f;
  const uint8_t old[3] = {255, 60, 0}, fresh[3] = {255, 230, 120};
  std::copy(old, old + 3, attack_flame_col);
  std::copy(fresh, fresh + 3, attack_flame_col2);
  scene.jet =
      std::make_unique<Flame>(Vec3{-200.0f, 0.0f, 40.0f}, AreaTile{}, AreaTile{}, nullptr, nullptr);
  scene.jet->emitDistance = 0.0f;
  // Runs 180 updates against a lifetime of 360, so the oldest particle is about halfway through
  // its life at the end. No update follows, so the jet stays this full in the timed windows.
  for (int32_t i = 0; i < kFlameParticles; ++i) scene.jet->Update();
}

void Build(Scene& scene) {
  for (int32_t i = 0; i < kExplosions; ++i) {
    const int32_t column = i % 5, row = i / 5;
    const Vec3 at = {float(column) * 120.0f - 240.0f, float(row) * 90.0f - 140.0f, 20.0f};
    scene.explosions.push_back(
        std::make_unique<BitmapEffect>(at, "explosion1", 40.0f, 0.5f, 1.0f, 1.0f, 1.0f));
    scene.explosions.back()->frame = i % 8;
  }
  for (int32_t t = 0; t < kTrails; ++t) {
    auto trail = std::make_unique<Trail>(32, "trail2");
    trail->size = 14.0f;
    trail->sizeFade = 0.02f;
    trail->fadeFactor = 0.97f;
    for (int32_t p = 0; p < 32; ++p) {
      // 31 steps of 0.15 radians make an arc of 4.65, about three quarters of a turn. Adding t
      // turns the trails against each other, and their radii run from 60 to 60 + 18 * 9 = 222.
      const float a = float(p) * 0.15f + float(t);
      trail->AddPoint({std::cos(a) * (60.0f + 18.0f * float(t)),
                       std::sin(a) * (60.0f + 18.0f * float(t)), 30.0f});
    }
    scene.trails.push_back(std::move(trail));
  }
  for (int32_t e = 0; e < kParticleEffects; ++e) {
    auto burst = std::make_unique<ParticleEffect>(kParticles / kParticleEffects, "RedCircle");
    for (size_t i = 0; i < burst->particles.size(); ++i) {
      Particle& p = burst->particles[i];
      const float a = float(i) * 0.37f + float(e);
      p.position = {std::cos(a) * float(20 + i % 200), std::sin(a) * float(20 + i % 150), 5.0f};
      p.size = 4.0f;
    }
    scene.particles.push_back(std::move(burst));
  }
  BuildFire(scene);
  BuildJet(scene);
}

// Draws the scene once and returns a value read from the middle of the finished picture, which
// main adds to its sink. The pixel is read only after the unlock and EndScene.
uint32_t Frame(Scene& scene) {
  BeginScene();
  ClearScreenAndDepth(0);
  FrameBufferLock lock;
  int32_t pitch = 0;
  LockFrameBuffer(&lock, &pitch, 1, 0);
  for (auto& e : scene.explosions) e->DrawAfter3D();
  for (auto& t : scene.trails) t->DrawAfter3D();
  for (auto& p : scene.particles) p->DrawAfter3D();
  // Sends out the quads gathered by the three loops above before the fire and the jet are drawn.
  DrawQuadBatch();
  scene.fire->DrawAfter3D();
  scene.jet->DrawAfter3D();
  UnlockFrameBuffer(&lock);
  EndScene();
  if (IsSoftwareRenderer()) return FrameBuffer[size_t(240) * kScreenWidth + 320];
  uint8_t pixel[4] = {};
  GLFunctionTable.glReadPixels(320, 240, 1, 1, kGlRgba, kGlUnsignedByte, pixel);
  return pixel[0];
}

// Restarts the video on software (0) or GL (1) and tells whether that kind came up: a request for
// 1 that ends on software returns false. The camera is placed again after the restart, so both
// sides share one view.
bool UseRenderer(int32_t choice) {
  RendererChoice = choice;
  initVideo(0);
  PlaceCamera();
  return IsSoftwareRenderer() == (choice == 0);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number; max turns that or a negative count into 1, so the
  // medians and the minimum have a value to work on.
  const int32_t rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  // Comes before the display opens, because llvmpipe takes its thread count when it starts.
  UseMesaInOneThread();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "quarnel_effects_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  WriteSources();
  if (!OpenBenchDisplay(1)) {
    fprintf(stderr, "effects_bench: the GL path did not start: %s\n", KernelErrorText);
    return 1;
  }
  const char* renderer =
      reinterpret_cast<const char*>(GLFunctionTable.glGetString(0x1F01 /* GL_RENDERER */));
  // Copied because glGetString's text belongs to the GL context, and the loop below restarts the
  // video.
  const std::string rendererName = renderer != nullptr ? renderer : "?";
  TheBitmapEngine.Init();
  if (CommonDataFile.Open("common.dat", "", 0) != 1) return 1;
  ReadSoftwareTextureTable(SoftwareTextures, "gfx_3d\\textures\\1.spt");
  ActorScale = 1.0f;
  auto scene = std::make_unique<Scene>();
  Build(*scene);
  int32_t quads = 0;
  for (const auto& t : scene->trails) quads += int32_t(t->Quads().size());

  uint32_t sink = 0;
  std::vector<double> software, gl, ratios;
  for (int32_t round = 0; round < rounds; ++round) {
    if (!UseRenderer(1)) {
      fprintf(stderr, "effects_bench: GL did not restart: %s\n", KernelErrorText);
      return 1;
    }
    Frame(*scene);  // textures upload at their first bind
    const TimedWindow g = TimeWindow(kWindowSeconds, [&] { sink += Frame(*scene); });
    if (!UseRenderer(0)) return 1;
    Frame(*scene);
    const TimedWindow s = TimeWindow(kWindowSeconds, [&] { sink += Frame(*scene); });
    software.push_back(s.Ms());
    gl.push_back(g.Ms());
    // The ratio of neighbouring windows, 12 ms against 8 ms giving 1.5, so slow drift in the
    // machine's load largely cancels out.
    ratios.push_back(g.Ms() / s.Ms());
  }
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  printf("GL: %s (LP_NUM_THREADS=0, this process)\n", rendererName.c_str());
  printf(
      "frame: %d explosion sprites, %d trails (%d quads), %d particles, a fire of %d cells, a jet "
      "of %d particles; additive\n",
      kExplosions, kTrails, quads, kParticles, kFireSide * kFireSide, kFlameParticles);
  printf("%d pairs of %.0f ms windows\n\n", rounds, kWindowSeconds * 1000);
  printf("%-28s %10s %14s\n", "", "ms/frame", "share of tick");
  printf("%-28s %10.2f %13.0f%%\n", "software (median)", Median(software),
         100.0 * Median(software) / kTickMs);
  printf("%-28s %10.2f %13.0f%%\n", "GL llvmpipe 1 thread", Median(gl),
         100.0 * Median(gl) / kTickMs);
  printf("%-28s %10.2f\n", "logic tick", kTickMs);
  printf("GL / software per pair: median %.2f [%.2f-%.2f]\n", Median(ratios), *low, *high);
  // The effects go first, while the map, the renderer and the data file they were built on are
  // still there.
  scene.reset();
  FreeCombatMap();
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  CommonDataFile.Close();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(folder);
  return sink == 0xFFFFFFFF ? 2 : 0;
}
