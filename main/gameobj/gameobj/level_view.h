// The view of a location: the camera values its level script gives, the renderer's camera set
// up for the background's scroll and zoom, and the conversions between world points,
// background pixels and screen pixels that actors, items, areas and the interface use.
//
// Background coordinates are pixels of the whole background picture, independent of scroll and
// zoom; screen coordinates are pixels of the 640x480 screen. The camera is either the fixed
// parallel projection the picture was rendered with or a perspective camera.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/sound/sound_channel.h"

// The view globals, set by ApplyLevelCamera (defaults applied) and read everywhere.
extern uint8_t PerspectiveMode;  // 0 fixed projection, else perspective
extern float CameraScale;        // 0.0057 when the level gives 0 or less
extern float AspectRatio;        // 1.0 when the level gives 0 or less
extern float FrontPlane, BackPlane;
extern float RotXY;  // radians
extern Vec3 ViewPos, AimPos;
extern float FieldOfView;  // degrees
extern float CameraRoll;   // degrees
extern float FloorHeight;  // zLevel / CameraScale
extern float ActorScale;   // 0.15 by default
extern float SpeedScale;   // 1.0 by default
// World to the pipeline's world (row-major) and its inverse; recomputed by SetupLevelCamera.
extern Mat3 FixedMatrix, FixedMatrixInverse;
// The perspective camera's extra turn and shift; the level's pre-render step clears them.
extern Mat3 ExtraViewRotation;
extern Vec3 ExtraViewOffset;
// Fixed projection only: the floor directions of 10 pixels right and 10 pixels down.
extern Vec3 ScreenAxes[2];
// 1 once SetupLevelCamera ran for the current camera values.
extern uint8_t LevelCameraValid;
// Multiplies the perspective window's aspect when not 0 (a tunable).
extern float aspect_multiplier;

// The camera variables of a level script, as they stand (before the defaults).
struct LevelCameraValues {
  int32_t perspective = 0;  // only the lowest byte counts
  float cameraScale = 0.0f;
  float aspectRatio = 0.0f;
  float frontPlane = 0.0f, backPlane = 0.0f;
  float rotxy = 0.0f;
  Vec3 view = ZeroVec3, aim = ZeroVec3;
  float angle = 0.0f;
  float camBan = 0.0f;
  float zLevel = 0.0f;
  float actorScale = 0.0f;
  float speedScale = 0.0f;
};

// Copies the values into the view globals with their defaults and, for the fixed projection,
// computes ScreenAxes; also the scene camera's scales, flags and axes for the model code.
void ApplyLevelCamera(const LevelCameraValues& values);
// The renderer's frustum and camera for the current scroll and zoom, FixedMatrix and its
// inverse, the scene camera record, then a reset of the transform stack.
void SetupLevelCamera();
// The level's pre-render step: identity turn, zero shift.
void ResetExtraViewTransform();

// World point to background coordinates (subtract the scroll for the view). Points on the
// perspective camera's plane count as just in front of it.
void ProjectToScreen(const Vec3& point, float* x, float* y);
// Where the sound's listener sees a world point: its background point and the background
// view's scroll (the level installs it for the sound's volume and pan).
SoundViewPoint LevelSoundView(const Vec3& point);
// Screen pixels to background pixels through the zoom, and back (truncated, saturating).
void ScreenToLevel(int32_t* x, int32_t* y);
void LevelToScreen(int32_t* x, int32_t* y);
// A background point to the world point on the plane z = height (x, y in, x, y, z out).
void ScreenToFloor(float* x, float* y, float* z, float height);
// The world point where the view ray through a screen pixel meets the plane z = height.
void ScreenToWorldAtHeight(Vec3* out, int32_t x, int32_t y, float height);
// The same for the plane a x + b y + c z + d = 0; a ray parallel to it gives the ray's start.
void RayPlaneIntersect(Vec3* out, int32_t x, int32_t y, const float plane[4]);

// Float to int32, truncating toward zero; beyond the range it saturates, NaN gives 0.
int32_t SaturateToInt(double value);
