/*
 * Connects a location's script to the view. A Level binds pointers to its script's variables once,
 * at construction; Init and Restore then run the script's "initCamera" and copy the values into
 * the view globals through ApplyCamera, and Restore also brings back the background and, outside
 * combat, the walk data. Zoom, view scroll and fade are globals rather than members: SetZoom,
 * StartViewScroll and StartFade only set their goals, and UpdateZoomAndScroll and UpdateFade move
 * them one step per call.
 */
#include "main/gameobj/gameobj/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/light_icons.h"
#include "main/gameobj/actor/level_walk_maps.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/required_variable.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/utility/adjust/adjustable.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/render_system.h"

// These are set before any constructor runs, so the static tunables and reset entries below can
// refer to them whatever the order of construction.
constinit int32_t CombatMode = 0;
constinit uint8_t LevelLoading = 0;
constinit int32_t LevelChangeActive = 0;
constinit float Zoom = 1.0f;
constinit float ZoomTarget = 1.0f;
constinit float ZoomSpeed = 0.0f;
constinit int32_t ViewScrollActive = 0;
constinit uint8_t AutoCameraOff = 0;
constinit ViewScrollState ViewScroll = {};
constinit float FadeLevel = 0.0f;
constinit float FadeTarget = 0.0f;
constinit float FadeStep = 0.0f;

constinit float zoom_speed = 0.0f;
constinit int32_t flash0 = 0;
constinit int32_t flash1 = 0;
constinit int32_t flash2 = 0;
constinit int32_t fps = 0;
constinit int32_t xx = 0;
constinit int32_t disable_shadows = 0;
constinit float flash_speed = 0.0f;
constinit float flash_min = 0.0f;
constinit float flash_range = 0.0f;

namespace {

constexpr float kSmallestScrollSpeed = 0.001f;
constexpr int32_t kDefaultGrid = 8;

FloatAdjustable zoomSpeedTunable("zoom_speed", &zoom_speed);
IntAdjustable flash0Tunable("flash0", &flash0);
IntAdjustable flash1Tunable("flash1", &flash1);
IntAdjustable flash2Tunable("flash2", &flash2);
IntAdjustable fpsTunable("fps", &fps);
IntAdjustable xxTunable("xx", &xx);
IntAdjustable disableShadowsTunable("disable_shadows", &disable_shadows);
FloatAdjustable flashSpeedTunable("flash_speed", &flash_speed);
FloatAdjustable flashMinTunable("flash_min", &flash_min);
FloatAdjustable flashRangeTunable("flash_range", &flash_range);

// The level manager that loaded the background now held by the engine.
struct LevelRecord {
  const Level* backgroundOwner = nullptr;
};
constinit LevelRecord Levels;

// The view effects a game's scripts and scriptlets start (zoom, camera scroll, fade) end with
// the game: a new game or a load starts with none, as the program does.
void ResetViewEffects() {
  // Value and target are set together; with Zoom alone at 1.0 the next update would move it toward
  // the old target again.
  Zoom = ZoomTarget = 1.0f;
  ZoomSpeed = 0.0f;
  ViewScrollActive = 0;
  AutoCameraOff = 0;
  ViewScroll = {};
  FadeLevel = FadeTarget = FadeStep = 0.0f;
}
std::string DescribeViewEffects() {
  char text[256];
  snprintf(text, sizeof text,
           "zoom=%g->%g at %g scroll=%d auto-camera-off=%d %d,%d->%d,%d at %g/%g fade=%g->%g by %g",
           double(Zoom), double(ZoomTarget), double(ZoomSpeed), ViewScrollActive, AutoCameraOff,
           ViewScroll.startX, ViewScroll.startY, ViewScroll.targetX, ViewScroll.targetY,
           double(ViewScroll.progress), double(ViewScroll.speed), double(FadeLevel),
           double(FadeTarget), double(FadeStep));
  return text;
}
const StateReset viewEffectsReset(ResetLifetime::kGame, ResetLayer::kGame, "view effects",
                                  ResetViewEffects, DescribeViewEffects);

// The tunables keep their values (the tunables layer resets them).
void ResetLevelState() {
  CombatMode = 0;
  LevelLoading = 0;
  LevelChangeActive = 0;
  ResetViewEffects();
  // Forgetting the owner makes the next ReloadGraphics load its background even if the same object
  // asks.
  Levels = LevelRecord();
}
const StateReset levelReset(ResetLayer::kGame, ResetLevelState);

struct IntBinding {
  const char* name;
  int32_t* Level::*field;
};
struct FloatBinding {
  const char* name;
  float* Level::*field;
};

// Each row ties a script variable to the field that receives its address. A float that ApplyCamera
// reads needs its row here, otherwise the field stays null when it is dereferenced.
constexpr FloatBinding kFloatBindings[] = {
    {"frontPlane", &Level::frontPlane},
    {"backPlane", &Level::backPlane},
    {"cameraScale", &Level::cameraScale},
    {"rotxy", &Level::rotxy},
    {"viewX", &Level::viewX},
    {"viewY", &Level::viewY},
    {"viewZ", &Level::viewZ},
    {"aimX", &Level::aimX},
    {"aimY", &Level::aimY},
    {"aimZ", &Level::aimZ},
    {"angle", &Level::angle},
    {"scale", &Level::scale},
    {"actorScale", &Level::actorScale},
    {"speedScale", &Level::speedScale},
    {"aspectRatio", &Level::aspectRatio},
    {"camBan", &Level::camBan},
    {"zLevel", &Level::zLevel},
};
constexpr const char* kControlPoints[9] = {"ctrlPoint1X", "ctrlPoint1Y", "ctrlPoint1Z",
                                           "ctrlPoint2X", "ctrlPoint2Y", "ctrlPoint2Z",
                                           "ctrlPoint3X", "ctrlPoint3Y", "ctrlPoint3Z"};

// Moves value toward target by step, stopping at the target.
float Approach(float value, float target, float step) {
  // The step is a distance, not a signed direction: from 1.9 toward 2.0 by 0.25 gives 2.0, and
  // from 1.1 toward 1.0 gives 1.0.
  if (value < target) return std::min(value + step, target);
  if (value > target) return std::max(value - step, target);
  return value;
}

}  // namespace

Level::Level(Scripter* script) : GameObject(script) {
  updateFunction = -1;
  if (script != nullptr) {
    // The name is looked up once here, and Update passes the stored ID on.
    int32_t update = InternName("update");
    if (script->FindFunction(update) != nullptr) updateFunction = update;
  }
  perspective = RequireIntVariable(script, "perspective");
  // The order of the names sets the layout: axis a (0 to 2) of point n (0 to 2) is at index 3 * n
  // + a, which DrawAfter3D relies on.
  for (int i = 0; i < 9; ++i) ctrlPoint[i] = RequireFloatVariable(script, kControlPoints[i]);
  for (const FloatBinding& binding : kFloatBindings)
    this->*binding.field = RequireFloatVariable(script, binding.name);
  grid = RequireIntVariable(script, "grid");
  advVar = RequireIntVariable(script, "advVar");
}

Level::~Level() {
  // Cleared so that no pointer to a destroyed object is kept; a later Level at the same address
  // would otherwise pass for the owner and skip its own background.
  if (Levels.backgroundOwner == this) Levels.backgroundOwner = nullptr;
}

void Level::Init() {
  GameObject::Init();
  // Set before the script functions run, so they already see this location's mode. The call is
  // virtual, so a derived level manager's answer counts.
  CombatMode = CombatLevelFlag = IsCombatLevel();
  CallDeclaredFunction(*this, "initCamera");
  // Has to follow "initCamera", because it copies what the variables hold at this moment.
  ApplyCamera();
  CallDeclaredFunction(*this, "init");
}

void Level::Update() { CallDeclaredFunction(*this, updateFunction); }

void Level::PostInit() { CallDeclaredFunction(*this, "post_init"); }

void Level::PreRender() { ResetExtraViewTransform(); }

// The scene-light editor's display (the tunable display_dynamic_omnis) also shows the three
// control points.
void Level::DrawAfter3D() {
  if (DisplayDynamicOmnis == 0) return;
  BeginDebugLines();
  SetDebugLineColor(1.0f, 1.0f, 0.0f);
  for (int corner = 0; corner < 3; ++corner) {
    float* const* a = ctrlPoint + 3 * corner;
    // The remainder closes the triangle: corner 2 joins fields 6 to 8 with fields 0 to 2.
    float* const* b = ctrlPoint + 3 * ((corner + 1) % 3);
    DrawDebugLine(*a[0], *a[1], *a[2], *b[0], *b[1], *b[2]);
  }
  EndDebugLines();
}

void Level::Restore() {
  CurrentLevel = this;
  CombatMode = CombatLevelFlag = IsCombatLevel();
  CallDeclaredFunction(*this, "initCamera");
  ApplyCamera();
  ReloadGraphics();
  SetupLevelCamera();
  if (IsCombatLevel() == 0) {
    SetWalkMapCellSize(GridSize());
    LoadLevelWalkData(GetName());
  }
  // Runs once the camera, the background and any walk data are in place, so the script's "restore"
  // can build on them.
  CallDeclaredFunction(*this, "restore");
  RefreshHeroList();
}

void Level::ReloadGraphics() {
  // A repeated call by the same object keeps the loaded background; once another Level has loaded
  // its own, the owner differs and this one loads again.
  if (Levels.backgroundOwner == this) return;
  TheBitmapEngine.LoadBackground(GetName());
  Levels.backgroundOwner = this;
}

// The values are copied, not linked: a script's later change to a camera variable reaches the view
// globals only through another call.
void Level::ApplyCamera() {
  LevelCameraValues values;
  values.perspective = *perspective;
  values.cameraScale = *cameraScale;
  values.aspectRatio = *aspectRatio;
  values.frontPlane = *frontPlane;
  values.backPlane = *backPlane;
  values.rotxy = *rotxy;
  values.view = {*viewX, *viewY, *viewZ};
  values.aim = {*aimX, *aimY, *aimZ};
  values.angle = *angle;
  values.camBan = *camBan;
  values.zLevel = *zLevel;
  values.actorScale = *actorScale;
  values.speedScale = *speedScale;
  ApplyLevelCamera(values);
  SetSoundProjection(LevelSoundView);
}

int32_t Level::GridSize() const { return *grid < 1 ? kDefaultGrid : *grid; }

void SetZoom(float target, float speed) {
  ZoomTarget = std::clamp(target, 1.0f, 2.0f);
  // A NaN passes through the clamp, since its comparisons are false; only a NaN differs from
  // itself, and it becomes 1.0.
  if (target != target) ZoomTarget = 1.0f;
  ZoomSpeed = speed;
}

void StartViewScroll(int32_t x, int32_t y, float speed) {
  // The lower limit keeps the progress growing, so a scroll ends after about 1,000 steps at most;
  // a NaN speed gets it too.
  ViewScroll.speed = speed < kSmallestScrollSpeed || speed != speed ? kSmallestScrollSpeed : speed;
  ViewScroll.startX = TheBitmapEngine.scrollX;
  ViewScroll.startY = TheBitmapEngine.scrollY;
  // The scroll position is the view's top left corner, so half the screen is taken off: on a
  // screen 640 wide, x = 1000 gives 680. Working in double keeps the subtraction from overflowing
  // before the result is saturated.
  ViewScroll.targetX = SaturateToInt(double(x) - ScreenWidth / 2);
  ViewScroll.targetY = SaturateToInt(double(y) - ScreenHeight / 2);
  ViewScroll.progress = 0.0f;
  ViewScrollActive = 1;
}

void StartFade(float target, float step) {
  FadeTarget = target != target ? 0.0f : std::clamp(target, 0.0f, 1.0f);
  // Unlike the zoom's speed, the step is added as it is, so fading back toward 0 needs a negative
  // one.
  FadeStep = step;
}

void UpdateZoomAndScroll() {
  Zoom = Approach(Zoom, ZoomTarget, ZoomSpeed);
  BackgroundEngineSetZoom(Zoom, true);
  // While AutoCameraOff is 0 a started scroll waits with its progress kept, and goes on from there
  // once the flag is set. The zoom above advances either way.
  if (ViewScrollActive == 0 || AutoCameraOff == 0) return;
  ViewScroll.progress += ViewScroll.speed;
  // At speed 0.5 the progress goes 0.5, 1.0, then 1.5, which is cut to 1.0 and ends the scroll:
  // the target is reached on the second step and the third clears the flag.
  if (ViewScroll.progress > 1.0f) {
    ViewScroll.progress = 1.0f;
    ViewScrollActive = 0;
  }
  float p = ViewScroll.progress;
  // A weighted mean of start and target: from 100 to 300 at p = 0.25 it gives 75 + 75 = 150.
  int32_t x = SaturateToInt(ViewScroll.startX * (1.0f - p) + ViewScroll.targetX * p);
  int32_t y = SaturateToInt(ViewScroll.startY * (1.0f - p) + ViewScroll.targetY * p);
  TheBitmapEngine.SetScroll(x, y);
  SetupLevelCamera();
}

void UpdateFade() {
  if (FadeLevel == FadeTarget) return;
  FadeLevel += FadeStep;
  // Passing a limit sets level and target alike, so the next call returns at once. From 0 toward 1
  // by 0.3 the level runs 0.3, 0.6, 0.9, and then 1.2 is cut to 1.0.
  if (FadeLevel > 1.0f) FadeLevel = FadeTarget = 1.0f;
  if (FadeLevel < 0.0f) FadeLevel = FadeTarget = 0.0f;
}
