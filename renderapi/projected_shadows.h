// Projected shadows: the models of a location cast hard shadows from the shadow light onto
// their floor. Each shadow-casting sub-mesh records itself in the shadow buffer during the
// level render's record pass (its screen rectangle and the 80 x 60 tiles it reaches), then
// draws its light-facing faces flattened onto the floor plane after itself: black through the
// screen-door pattern into the frame (software), or into the shadow cell buffer (GL), which the
// overlay turns into a coverage texture drawn over the frame at the floor's depth.
#pragma once

#include <cstdint>

#include "core/mat3.h"

struct MeshFace;

constexpr int32_t kShadowRecordCapacity = 256;
constexpr int32_t kShadowRectangleCapacity = 64;

// Inclusive screen bounds; the empty rectangle is (642, 482, 0, 0).
struct ShadowRectangle {
  int32_t x0, y0, x1, y1;
};

// One shadow-casting sub-mesh of the frame. Owner and model are only compared.
struct ShadowRecord {
  const MeshFace* faces;  // not copied
  int32_t faceCount;
  float floorHeight;   // the floor plane y = floorHeight in the model's own space
  Vec3 lightPosition;  // the shadow light in view space
  const void* owner;   // the game object being drawn
  const void* model;   // the model being drawn
};

struct ShadowBufferState {
  ShadowRecord records[kShadowRecordCapacity];
  int32_t count;
  int32_t countAtMark;  // count when the current rectangle was last closed
  ShadowRectangle rectangles[kShadowRectangleCapacity];
  // The rectangle being filled, = rectangles closed (0..64). Once all 64 are closed, further
  // objects merge into the last one, which stays closed.
  int32_t rectangleIndex;
  Vec3 lightPosition;  // the shadow light in view space
};

// The frame's shadow buffer and the shadow switches. Reset to the program-start values, with
// the intensity 1.0.
extern ShadowBufferState ShadowBuffer;
extern float ShadowIntensity;     // darkening of a fully covered texel (GL overlay)
extern uint8_t ShadowRecordPass;  // set by the level render around its two model passes
extern uint8_t ShadowDrawPass;

// The current model's rotation and translation into canonical view space, captured by each
// AddModelShadow.
struct ShadowObjectTransformState {
  Mat3 rotation;
  Vec3 translation;
};
extern ShadowObjectTransformState ShadowObjectTransform;

void ResetShadowBuffer(ShadowBufferState& buffer);
// With no point the light is the current model transform's translation; with a point, that
// point through the current model transform.
void SetShadowLight(ShadowBufferState& buffer, const Vec3* point);
// Records one sub-mesh (box in model space) while the record pass runs; nothing when the
// buffer is full, there are no faces, or the shadow's rectangle lies off screen.
void AddModelShadow(ShadowBufferState& buffer, const MeshFace* faces, int32_t faceCount,
                    const Vec3& boxMin, const Vec3& boxMax, const void* owner, const void* model,
                    float floorHeight);
// After each object of the record pass: closes the current rectangle when the object added
// records.
void NextShadowFrame(ShadowBufferState& buffer);
// GL: zeroes the cells of every flagged tile.
void ClearShadowCells(ShadowBufferState& buffer);
// Draws the shadows recorded for the owner and model, after the model itself.
void DrawModelShadow(ShadowBufferState& buffer, const void* owner, const void* model);
// GL only: turns the flagged tiles' cells into the shadow texture, uploads it and darkens the
// frame under it, depth-tested at the floor's depth.
void DrawShadowOverlay(ShadowBufferState& buffer);

// The overlay's depth at a screen point in pixels over the floor plane y = floorHeight of the
// current model space: the depth the emitters give the floor where the pixel's line of sight
// meets it, less 0.002, held inside 0..1; 1 when the floor is seen edge-on or met only behind
// the eye. Captures ShadowObjectTransform, as AddModelShadow does.
float ShadowFloorDepth(float floorHeight, float x, float y);
