// Animated textures and the quad batch they draw through. An animated texture is a sequence of
// texture slots read from a small list file, plus the blend mode it is drawn with; effects,
// weapons and actors draw one frame of it as a camera-facing quad, choosing the frame number
// themselves. Quads are queued in the quad batch (256 billboards, two block-mesh faces each) and
// drawn together when the draw mode changes, the batch is full or its owner flushes it.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/resource_list.h"
#include "renderapi/render_state.h"

constexpr int32_t kAnimatedTextureFrames = 256;
constexpr int32_t kQuadBatchCapacity = 256;

class AnimatedTexture {
 public:
  // No frames, the renderer's default mode (4 screen with GL, 1 additive in software); makes
  // sure the quad batch exists.
  AnimatedTexture();
  // Reads the list file of the common data file: "[alpha]" in a line sets mode 2, else "[add]"
  // mode 1, else "[ala]" mode 2 with GL and 1 in software; any other line names a texture in
  // the list's folder; an empty line or the end ends the list. Frames beyond the 256th are
  // dropped (mode lines after them still count). Raises when the file cannot be read.
  void Load(const char* name);
  // Releases every frame's texture; the record itself is its owner's.
  void Release();
  // Queues a billboard of frame n mod the frame count at (x, y, z), its half size `size`;
  // nothing for a negative n or no frames. Mode 2 colours the corners (r, g, b) with the
  // alpha, other modes (r, g, b) x alpha with alpha 1.
  void DrawFrame(float x, float y, float z, int32_t n, float size, float alpha, float red,
                 float green, float blue);

  int32_t frameCount = 0;
  int32_t frames[kAnimatedTextureFrames] = {};  // texture slots, -1 for a texture not loaded
  int32_t drawMode = kBlendScreen;              // a BlendMode
};

inline void FreeResourceContents(AnimatedTexture& texture) { texture.Release(); }

// The animated-texture list: Load is AnimatedTexture::Load. Emptied by the exit routine
// (FreeResourceLists), never by a static destructor.
class AnimatedTextureManager : public ObjectManager<AnimatedTexture> {
 public:
  constexpr AnimatedTextureManager() = default;
  void Load(AnimatedTexture& texture, const char* name) override { texture.Load(name); }
};
AnimatedTextureManager& AnimatedTextureList();

// Non-zero while a combat level is loaded (set by the level code): the quad batch then keeps
// the depth test on.
extern int32_t CombatLevelFlag;

// Creates the quad batch once; later calls do nothing.
void InitQuadBatch();
// Draws the queued quads as camera-facing billboards and empties the batch; with nothing
// queued no render state changes. Model drawing flushes the batch first, so billboards and
// models keep their order; the level render flushes it after its objects.
void DrawQuadBatch();
// Empties the batch without drawing.
void ResetQuadBatch();
// Counts the current quad and moves to the next; 1 when the batch is then full.
int32_t AdvanceQuadBatch();
int32_t QueuedQuadCount();

// One queued quad as DrawQuadBatch will draw it.
struct QueuedQuad {
  Vec3 centre;
  float halfSize;
  float colour[4];  // red, green, blue, alpha of every corner
  int32_t textureSlot;
};
QueuedQuad QueuedQuadAt(int32_t index);
int32_t QuadBatchDrawMode();

// Queues one quad of four world-space corners (counter-clockwise from the bottom left, at
// texture coordinates (0, 1), (1, 1), (1, 0), (0, 0)) with one colour, drawn as it stands (no
// billboard), for the blob shadows. Advance the batch after it.
void QueueFixedQuad(const Vec3 corners[4], const float colour[4], int32_t textureSlot);
// Draws the queued quads as they stand, under the current transform and render state, and
// empties the batch.
void DrawFixedQuads();

// The right and up axes of a billboard of half size s at the centre: the fixed projection's
// camera axes, or, with the perspective camera, axes facing the eye in the current model space.
void BillboardAxes(const Vec3& centre, float s, Vec3* right, Vec3* up);

// Screen coordinates of the whole background for a world position (the level's camera): the
// level code installs it. Without it BillboardScreenRect changes nothing.
using ScreenProjector = void (*)(float* x, float* y, const Vec3& position);
void SetScreenProjector(ScreenProjector projector);
// Grows rect (min x, min y, max x, max y) by the four projected corners of a billboard of half
// size `size` at the centre, shifted by the background scroll. Starts it at (100000, 100000,
// -1000000, -1000000).
void BillboardScreenRect(float size, float x, float y, float z, int32_t rect[4]);
