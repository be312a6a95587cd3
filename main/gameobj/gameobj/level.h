// The level manager: the one object of every location (class Level, from its ".lev" script)
// that carries the location's camera, scales and script functions, and the view effects the
// game tick advances: zoom, view scroll and fade.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/game_object.h"

class Level : public GameObject {
 public:
  // Binds the script's camera variables; a missing one is fatal ("Variable %s not found").
  explicit Level(Scripter* script);
  ~Level() override;

  const char* GetClassName() override { return "Level"; }
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeLevel; }
  void PostInit() override;
  void PreRender() override;
  void DrawAfter3D() override;
  int32_t IsLevel() override { return 1; }
  void Restore() override;
  void ReloadGraphics() override;
  // Copies the camera variables into the view globals (level_view.h).
  virtual void ApplyCamera();
  // 0 here; a combat location's level manager answers 1.
  virtual int32_t IsCombatLevel() { return 0; }

  // Walk-map cell size: "grid", 8 when less than 1.
  int32_t GridSize() const;

  int32_t updateFunction = -1;  // name ID of "update", -1 when the script has none
  int32_t* perspective = nullptr;
  float* ctrlPoint[9] = {};  // ctrlPoint1X .. ctrlPoint3Z
  float* frontPlane = nullptr;
  float* backPlane = nullptr;
  float* cameraScale = nullptr;
  float* rotxy = nullptr;
  float* viewX = nullptr;
  float* viewY = nullptr;
  float* viewZ = nullptr;
  float* aimX = nullptr;
  float* aimY = nullptr;
  float* aimZ = nullptr;
  float* angle = nullptr;
  float* scale = nullptr;  // bound, not used
  float* actorScale = nullptr;
  float* speedScale = nullptr;
  float* aspectRatio = nullptr;
  float* camBan = nullptr;
  float* zLevel = nullptr;
  int32_t* grid = nullptr;
  int32_t* advVar = nullptr;
};

// The location's state (CurrentLevel, PreviousLevel and LocationLoaded are the world list's).
extern int32_t CombatMode;         // IsCombatLevel of the current level manager
extern uint8_t LevelLoading;       // set while ChangeLevel loads a location
extern int32_t LevelChangeActive;  // set from the start of ChangeLevel to its end

// The view effects. Zoom runs from 1.0 to 2.0.
extern float Zoom, ZoomTarget, ZoomSpeed;
extern int32_t ViewScrollActive;
// The view scroll advances only while this is set (actor camera commands, scriptlets).
extern uint8_t AutoCameraOff;
struct ViewScrollState {
  int32_t startX, startY, targetX, targetY;
  float progress, speed;
};
extern ViewScrollState ViewScroll;
// 0 no darkening, 1 black.
extern float FadeLevel, FadeTarget, FadeStep;

// The tunables declared beside the level code (their values come from the tunables file).
extern float zoom_speed;
extern int32_t flash0, flash1, flash2;
extern int32_t fps;
extern int32_t xx;
extern int32_t disable_shadows;
extern float flash_speed, flash_min, flash_range;

// Target clamped to 1.0 .. 2.0; speed per tick (0 holds the zoom).
void SetZoom(float target, float speed);
// Brings the background point (x, y) to the screen centre; speeds below 0.001 become 0.001.
void StartViewScroll(int32_t x, int32_t y, float speed);
// Target clamped to 0.0 .. 1.0; the step's sign gives the direction.
void StartFade(float target, float step);
// Once per tick (the game tick).
void UpdateZoomAndScroll();
void UpdateFade();
