// Placing models for drawing: the 3D pipeline's model transform from an object's world position,
// orientation and scale, in the level camera's space. Locations drawn with a fixed projection
// over a pre-rendered background also lift the model onto the background's floor, so the models
// agree with its depth picture. Also the screen rectangle of a model's box.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class ModelTemplate;

// The level camera, written by the level's camera set-up before each level frame and read by
// the placement and the model lighting.
struct SceneCameraRecord {
  Mat3 view = IdentityMat3;         // world to view
  Mat3 inverseView = IdentityMat3;  // view to world
  Vec3 offset = ZeroVec3;           // added after the view rotation
  uint8_t mirror = 0;               // 0 before the first level camera set-up, 1 afterwards
  uint8_t perspective = 0;          // 0: the fixed projection of a pre-rendered background
  int32_t viewportWidth = 640;
  int32_t viewportHeight = 480;
  float cameraScale = 0.0057f;
  float actorScale = 0.15f;
  // The fixed projection's right and up unit vectors.
  Vec3 right = {1.0f, 0.0f, 0.0f};
  Vec3 up = {0.0f, 1.0f, 0.0f};
};
extern SceneCameraRecord SceneCamera;
// Every placement scales the model's vertical axis by it; 1.0 at start.
extern float ModelVerticalScale;

// The single-precision-looking constant is the double cosine of a quarter turn, as the
// placement has always used it.
constexpr float kQuarterCosine = 6.123234e-17f;

// Rz(h), Ry(b), Rx(a), Swap(g) and Quarter as the placements compose them.
Mat3 RotationZ(float h);
Mat3 RotationY(float b);
Mat3 RotationX(float a);
Mat3 SwapAxes(float g);
Mat3 QuarterTurn();

// Quarter (s Rz(h) Swap(g)), g = ModelVerticalScale.
Mat3 MakeModelRotation(float heading, float scale);

// A model transform as SetModelTransform takes it.
struct ModelPlacement {
  Mat3 matrix;
  Vec3 translation;
  int32_t mirror;
};
// The placements without setting them: what each Place* below hands SetModelTransform.
ModelPlacement ComputePlaceModel(const Vec3& position, float heading, float scale);
ModelPlacement ComputePlaceModelTilted(const Vec3& position, const Mat3& rotation, float scale);
ModelPlacement ComputePlaceModelEuler(const Vec3& position, const Vec3& angles, float scale);
ModelPlacement ComputePlaceModelScaled(const Vec3& position, float heading, float scale);
// V position + C, lifted by the background's floor offset under the fixed projection.
Vec3 PlacementTranslation(const Vec3& position);

// Actors, level objects, weapons.
void PlaceModel(const Vec3& position, float heading, float scale);
// Attached parts and effects: a full rotation instead of a heading.
void PlaceModelTilted(const Vec3& position, const Mat3& rotation, float scale);
// The textured squares of effects.
void PlaceModelEuler(const Vec3& position, const Vec3& angles, float scale);
// Geometry authored with its vertical axis already in place (no axis swap, other handedness).
void PlaceModelScaled(const Vec3& position, float heading, float scale);

// The model's own transform pushed on the pipeline's stack (mirror increment 0); pop it with
// PopTransform.
void PushModelLocalTransform(const ModelTemplate& model);
