/*
 * Runs one logic tick and draws one frame of the loaded level. The tick passes over the world's
 * objects in stages, with camera, interface and scriptlets between them, and deletes marked
 * objects last; the frame goes from shadow recording through background depth, colour and the 3D
 * scene to the overlay. The passes share the scroll and zoom, the shadow buffer, and DirtyRows,
 * which AddDirtyRect fills from the rectangles that objects and shadows cover. Tick and frame each
 * take a WorldWatch and skip their remaining object stages once a level change has replaced the
 * world.
 */
#include "main/gameobj/gameobj/game_tick.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "core/random_source.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/light_icons.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_render.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/stats_overlay.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/cutscene/cutscene.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/user_settings.h"
#include "renderapi/background_depth.h"
#include "renderapi/projected_shadows.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/scene_lights.h"
#include "renderapi/screen_rects.h"

constinit int32_t ScreenShakeFrames = 0;
constinit uint8_t FreeScrollFlag = 0;
constinit BackgroundRowLimit DirtyRows[kDirtyRowCount] = {};
constinit uint8_t ShadowsAvailable = 0;

namespace {

constexpr int32_t kViewKeyStep = 10;
constexpr float kDebugZoomStep = 0.1f;
// Wider than the largest jitter of StartShake, which is 5 pixels.
constexpr int32_t kShakeBar = 10;
// Left lies beyond the last column and right before the first, so min and max in AddDirtyRect take
// the first span over unchanged.
constexpr BackgroundRowLimit kEmptyRow = {640, -1};

// The frame's own state: the view before the shake's jitter, the scroll of the last frame,
// and the row spans the renderer's depth lines read (one past the right edge).
struct LevelFrameState {
  int32_t savedScrollX = 0, savedScrollY = 0;
  uint8_t savedFreeScroll = 0;
  int32_t previousScrollX = 0, previousScrollY = 0;
  uint8_t cutsceneActive = 0;
  DepthRowSpan depthRows[kDirtyRowCount] = {};
};
constinit LevelFrameState Frame;

void ResetLevelFrame() {
  // Unhooked only when the renderer still reads these rows, and before they are reset; spans set
  // by others stay.
  if (BackgroundDepth.rowSpans == Frame.depthRows) SetLevelRowSpans(nullptr);
  ScreenShakeFrames = 0;
  FreeScrollFlag = 0;
  std::fill(std::begin(DirtyRows), std::end(DirtyRows), kEmptyRow);
  Frame = LevelFrameState();
}
const StateReset levelFrameReset(ResetLayer::kGame, ResetLevelFrame);
// A game's screen shake ends with it: a new game or a load starts still.
const StateReset gameShakeReset(
    ResetLifetime::kGame, ResetLayer::kGame, "screen shake", [] { ScreenShakeFrames = 0; },
    [] { return "shake=" + std::to_string(ScreenShakeFrames); });

bool ProjectLevelPoint(const float position[3], float* x, float* y) {
  ProjectToScreen({position[0], position[1], position[2]}, x, y);
  return true;
}
void ProjectBillboardCorner(float* x, float* y, const Vec3& position) {
  ProjectToScreen(position, x, y);
}

// What the background engine (a lower library) reads of the level and the interface: the
// free-scroll flag, the camera that follows every scroll, the projection of world points and
// the interface's bottom panel; the billboards' screen rectangles project with the same camera.
// Installed before main, so the engine's reset keeps it.
struct InstallBitmapEngineServices {
  InstallBitmapEngineServices() {
    BitmapEngineServices services;
    services.freeScroll = &FreeScrollFlag;
    services.bottomPanelShown = &GameBoxScrollRoom;
    services.bottomPanelHeight = &BottomPanelHeight;
    services.followScroll = SetupLevelCamera;
    services.projectToScreen = ProjectLevelPoint;
    SetBitmapEngineServices(services);
    SetScreenProjector(ProjectBillboardCorner);
  }
};
const InstallBitmapEngineServices installBitmapEngineServices;

// A pass over the enabled objects.
template <class Visit>
void ForEachEnabled(Visit&& visit) {
  // The flag is read as the pass reaches the object, so one that an earlier object switched off in
  // the same pass is skipped.
  ForEachWorldObject([&](GameObject& object) {
    if (object.enabled != 0) visit(object);
  });
}
// A pass over the enabled objects not marked for deletion.
template <class Visit>
void ForEachLiving(Visit&& visit) {
  ForEachWorldObject([&](GameObject& object) {
    if (object.enabled != 0 && object.to_kill == 0) visit(object);
  });
}

// A tick or frame stops where a level change replaced its world.
class WorldWatch {
 public:
  WorldWatch() : changes_(LevelChangeCount) {}
  bool Replaced() const { return LevelChangeCount != changes_; }

 private:
  uint32_t changes_;
};

void ScrollBy(int32_t dx, int32_t dy) {
  TheBitmapEngine.SetScroll(TheBitmapEngine.scrollX + dx, TheBitmapEngine.scrollY + dy);
}

void HandleViewKeys() {
  if (ScriptletRunning() != 0 || KeyDown(kKeyLShift)) return;
  int32_t step = KeyDown(kKeyCtrl) ? 1 : kViewKeyStep;
  if (KeyDown(142)) ScrollBy(-step, 0);
  if (KeyDown(143)) ScrollBy(step, 0);
  if (KeyDown(140)) ScrollBy(0, -step);
  if (KeyDown(141)) ScrollBy(0, step);
}

void HandleDebugZoomKeys() {
  if (KeyDown(15)) Zoom = std::max(1.0f, Zoom - kDebugZoomStep);
  if (KeyDown(16)) Zoom = std::min(2.0f, Zoom + kDebugZoomStep);
  if (KeyPressed(17)) DebugKeyStubA();
  if (KeyPressed(92)) DebugKeyStubB(0);
}

void HandleTickDebugKeys() {
  if (KeyPressed('s') && KeyDown(kKeyCtrl)) SaveGame("game1.sav", "xxx");
  // This can replace the world, hence the check in GameTick right after the debug keys.
  if (KeyPressed('l') && KeyDown(kKeyCtrl)) LoadGame("game1.sav");
  if (KeyPressed('h')) SetZoom(1.0f, zoom_speed);
  if (KeyPressed('j')) SetZoom(2.0f, zoom_speed);
}

// Both settings switch shadows off when non-zero, while ShadowsAvailable has to be set.
bool ShadowsOn() { return disable_shadows == 0 && ShadowOption == 0 && ShadowsAvailable != 0; }

// The lock comes by reference, so its pixels are read after the lock call in the other argument
// has filled them in.
bool Locked(FrameBufferLock& lock, int32_t result) { return result != 0 && lock.pixels != nullptr; }

void StartShake() {
  if (ScreenShakeFrames == 0) return;
  Frame.savedScrollX = TheBitmapEngine.scrollX;
  Frame.savedScrollY = TheBitmapEngine.scrollY;
  Frame.savedFreeScroll = FreeScrollFlag;
  // Set before the jitter is applied: with the clamp on, a view at the background's edge could not
  // move past it.
  FreeScrollFlag = 1;
  // Above 10 remaining frames the offsets reach up to 5 pixels, from 10 down only up to 3, so the
  // shake weakens as it ends.
  int32_t range = ScreenShakeFrames > 10 ? 6 : 4;
  int32_t dx = GameRandom() % range;
  int32_t dy = GameRandom() % range;
  ScrollBy(dx, dy);
}

void EndShake() {
  if (ScreenShakeFrames == 0) return;
  --ScreenShakeFrames;
  FreeScrollFlag = Frame.savedFreeScroll;
  TheBitmapEngine.SetScroll(Frame.savedScrollX, Frame.savedScrollY);
}

void ShadowPass() {
  ResetShadowBuffer(ShadowBuffer);
  ShadowRecordPass = 1;
  PlaceModel(SceneLights.shadowLightPosition, 0.0f, 1.0f);
  SetShadowLight(ShadowBuffer, nullptr);
  ForEachEnabled([](GameObject& object) {
    if (object.IsActor() == 0) return;
    CurrentDrawnObject = &object;
    object.Draw3D();
    NextShadowFrame(ShadowBuffer);
  });
  CurrentDrawnObject = nullptr;
  ShadowRecordPass = 0;
  ClearShadowCells(ShadowBuffer);
}

// The renderer's depth lines take the rows' one-past-right ends.
void PublishDepthRows() {
  // An inclusive span {12, 40} becomes {12, 41}; the empty row {640, -1} becomes {640, 0} and
  // still covers nothing.
  for (int32_t row = 0; row < kDirtyRowCount; ++row)
    Frame.depthRows[row] = {DirtyRows[row].left, DirtyRows[row].right + 1};
  SetLevelRowSpans(Frame.depthRows);
}

void RebuildDirtyRows(bool shadows) {
  std::fill(std::begin(DirtyRows), std::end(DirtyRows), kEmptyRow);
  ForEachEnabled([](GameObject& object) {
    const ObjectRect& r = object.boundingRect;
    // A rectangle of -1 in all four adds nothing, as AddDirtyRect rejects a negative right edge.
    AddDirtyRect(r.left, r.top, r.right, r.bottom);
    object.MarkDirty();
  });
  if (shadows) {
    int32_t closed = std::clamp(ShadowBuffer.rectangleIndex, 0, kShadowRectangleCapacity);
    for (int32_t i = 0; i < closed; ++i) {
      const ShadowRectangle& r = ShadowBuffer.rectangles[i];
      AddDirtyRect(r.x0, r.y0, r.x1, r.y1);
    }
  }
  PublishDepthRows();
}

void BackgroundViewPass(bool shadows) {
  // In frames without a refresh, DirtyRows and the published depth rows keep their last contents.
  bool refresh = BackgroundDepth.rebuildCounter == 0;
  if (refresh) RebuildDirtyRows(shadows);
  if (!IsSoftwareRenderer()) SetDepthLineExactCompare(1);
  FrameBufferLock lock{};
  int32_t pitch = 0;
  if (!Locked(lock, LockDepthBuffer(&lock, &pitch))) return;
  if (refresh) {
    TheBitmapEngine.rowLimits = DirtyRows;
    TheBitmapEngine.CopyDepthTiles();
  }
  ForEachEnabled([](GameObject& object) { object.Draw2DPartial(); });
  // The limits serve the depth tiles and the partial 2D pass; they end here so that the zoomed
  // blit and later drawing are not cut to the dirty rows.
  TheBitmapEngine.rowLimits = nullptr;
  TheBitmapEngine.BlitZoomed();
  LoadBackgroundDepth();
  UnlockFrameBuffer(&lock);
}

void ColourPass() {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  if (!Locked(lock, LockFrameBuffer(&lock, &pitch, 1, Zoom > 1.0f ? 1 : 0))) return;
  TheBitmapEngine.DrawBackgroundTiles();
  ForEachEnabled([](GameObject& object) { object.Draw2D(); });
  // GL composes the zoomed view itself.
  if (IsSoftwareRenderer()) TheBitmapEngine.BlitZoomed();
  UnlockFrameBuffer(&lock);
}

void ScenePass(bool shadows) {
  if (!BeginScene()) return;
  ApplyTextureFilter();
  Gui().GuiDrawScene();
  ForEachEnabled([](GameObject& object) { object.PreDraw3D(); });
  // Origin, no turn and unit scale replace whatever placement PreDraw3D left, before the icons,
  // cutscene devices and grid are drawn.
  PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
  DrawLightIcons();
  AdvanceCutsceneDevices();
  if (CombatGridShown() != 0) DrawCombatGrid();
  // The model renderer hands the drawn object to the shadow buffer.
  if (shadows) ShadowDrawPass = 1;
  ForEachEnabled([](GameObject& object) {
    CurrentDrawnObject = &object;
    object.Draw3D();
  });
  CurrentDrawnObject = nullptr;
  // The overlay comes after the models have been drawn and before DrawAfter3D, which thus draws on
  // top of the shadows.
  if (shadows) {
    ShadowDrawPass = 0;
    DrawShadowOverlay(ShadowBuffer);
  }
  ForEachEnabled([](GameObject& object) { object.DrawAfter3D(); });
  Gui().GuiDrawOverScene();
  DrawQuadBatch();
  EndScene();
}

void ShakeBars() {
  // On a 640-pixel screen with a background 1000 wide, a jitter to scroll 363 puts the
  // background's end at column 637; the bar from there covers the three bare columns.
  int32_t right = TheBitmapEngine.backgroundWidth - TheBitmapEngine.scrollX;
  int32_t bottom = TheBitmapEngine.backgroundHeight - TheBitmapEngine.scrollY;
  int32_t left = -TheBitmapEngine.scrollX, top = -TheBitmapEngine.scrollY;
  int32_t tall = TheBitmapEngine.backgroundHeight + kShakeBar;
  int32_t wide = TheBitmapEngine.backgroundWidth + kShakeBar;
  if (IsSoftwareRenderer()) {
    Kanwa* canvas = GetScreenCanvas();
    canvas->FillRect(right, top, kShakeBar, tall, 0);
    canvas->FillRect(left, bottom, wide, kShakeBar, 0);
  } else {
    DrawScreenQuadIfGL(right, top, kShakeBar, tall, 0.0f, 0.0f, 0.0f, 1.0f);
    DrawScreenQuadIfGL(left, bottom, wide, kShakeBar, 0.0f, 0.0f, 0.0f, 1.0f);
  }
}

void OverlayPass() {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  if (!Locked(lock, LockFrameBuffer(&lock, &pitch, 1, 0))) return;
  // The overlay is drawn unzoomed, and the level's zoom goes back on at the end. A failed lock
  // returns before either call, so the two stay paired.
  BackgroundEngineSetZoom(1.0f, false);
  ForEachEnabled([](GameObject& object) { object.DrawOverlay2D(); });
  if (AreaDisplayShown() != 0) DrawAreaPolygons();
  if (AniPathDisplayShown()) DrawAniPaths();
  if (ScreenShakeFrames != 0) ShakeBars();
  Gui().GuiDraw();
  if (fps != 0) DrawStatsOverlay();
  UnlockFrameBuffer(&lock);
  BackgroundEngineSetZoom(Zoom, true);
}

}  // namespace

void SetScreenShake(int32_t frames) { ScreenShakeFrames = std::max(frames, 0); }

void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right < 0 || bottom < 0 || left > 639 || top > 479) return;
  int32_t last = std::min(bottom, 479);
  int32_t first = std::max(top, 0);
  // The sums are made in 64 bits, because an edge near the int32 limits would overflow with the 8
  // pixels added. Columns 100 to 120 become 92 to 128, and a right edge of 635 stops at 639.
  int32_t from = int32_t(std::max<int64_t>(int64_t(left) - 8, 0));
  int32_t to = int32_t(std::min<int64_t>(int64_t(right) + 8, 639));
  for (int32_t row = first; row <= last; ++row) {
    DirtyRows[row].left = std::min(DirtyRows[row].left, from);
    DirtyRows[row].right = std::max(DirtyRows[row].right, to);
  }
}

void LevelLogicStep() {
  HandleViewKeys();
  if (DebugMode) HandleDebugZoomKeys();
  WorldWatch watch;
  GameTick();
  if (watch.Replaced()) return;
  if (DebugMode && KeyPressed('5')) ToggleAniPathDisplay();
}

void GameTick() {
  WorldWatch watch;
  if (DebugMode) HandleTickDebugKeys();
  if (watch.Replaced()) return;
  ForEachLiving([](GameObject& object) { object.PreUpdate(); });
  if (watch.Replaced()) return;
  UpdateZoomAndScroll();
  Gui().GuiFollowCamera();
  // Zoom and scroll are settled before the camera is set, and the rectangles are reset after it,
  // because Item::ResetScreenRect takes the screen bounds of its model.
  SetupLevelCamera();
  UpdateFade();
  ForEachWorldObject([](GameObject& object) { object.ResetScreenRect(); });
  Gui().GuiHandleInput();
  if (watch.Replaced()) return;
  CombatControllerBeginFrame();
  UpdateScriptlets();
  if (watch.Replaced()) return;
  ForEachLiving([](GameObject& object) { object.Update(); });
  if (watch.Replaced()) return;
  ActorsEndFrame();
  // Every object is asked, disabled and marked ones included, since any of them may hold a pointer
  // to something DeleteKilledObjects is about to free.
  ForEachWorldObject([](GameObject& object) { object.ForgetKilledObjects(); });
  CombatControllerEndFrame();
  Gui().GuiTick();
  if (watch.Replaced()) return;
  // Last in the tick, so that the stages before can still refer to objects marked during it; a
  // tick cut short by a level change does not get here.
  DeleteKilledObjects();
}

void LevelRenderStep() { RenderLevel(); }

void RenderLevel() {
  // The level change draws its transitions headless too; without a display there is no frame.
  if (!IsDisplayOpen()) return;
  WorldWatch watch;
  StartShake();
  Frame.cutsceneActive = Gui().IsCutsceneActive() != 0 ? 1 : 0;
  // Compared with the jitter already added, so a view moved by the shake counts as scrolled, and
  // so does its return once the shake is over.
  if (TheBitmapEngine.scrollX != Frame.previousScrollX ||
      TheBitmapEngine.scrollY != Frame.previousScrollY)
    ResetDepthLineRebuild();
  Frame.previousScrollX = TheBitmapEngine.scrollX;
  Frame.previousScrollY = TheBitmapEngine.scrollY;
  ForEachEnabled([](GameObject& object) { object.PreRender(); });
  BackgroundEngineSetZoom(Zoom, true);
  SetupLevelCamera();
  // Decided once, so that recording, dirty rows and scene agree for the whole frame.
  bool shadows = ShadowsOn();
  if (shadows) ShadowPass();
  if (!watch.Replaced()) BackgroundViewPass(shadows);
  if (!watch.Replaced()) ColourPass();
  if (!watch.Replaced()) ScenePass(shadows);
  if (!watch.Replaced()) OverlayPass();
  if (!watch.Replaced() && FadeLevel > 0.0f && BeginScene()) {
    DarkenRect(0, 0, ScreenWidth, ScreenHeight, FadeLevel);
    EndScene();
  }
  // Not tied to the watch: the jittered scroll and the free-scroll flag have to be taken back even
  // when passes were skipped.
  EndShake();
  // Drawn after the fade, so it is not darkened.
  if (GuiFinalPass != 0 && BeginScene()) {
    Gui().GuiDrawFinal();
    EndScene();
  }
}

float LevelZoomValue() { return Zoom; }
