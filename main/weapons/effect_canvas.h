// The narrow drawing interface of the effects, beams, flames and projectiles: their render states,
// the frame they bind, where their local frame is placed, their textured quads, screen rectangles,
// queued frames, model renders and screen texts. The game's own draws through the render system;
// a test puts a recording canvas in its place (SetEffectCanvas) and reads what was drawn.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class AnimatedTexture;
class AnimationPlayer;
class ModelTemplate;

// One quad corner in the placed local frame, with its texture coordinates.
struct EffectCorner {
  Vec3 at;
  float u, v;
};

// One camera-facing frame of an animated texture: where, which frame (wrapped to the frame count),
// its size, alpha and colour.
struct EffectSprite {
  Vec3 at;
  int32_t frame;
  float size;
  float alpha = 1.0f;
  Vec3 colour = {1.0f, 1.0f, 1.0f};
};

// The blend mode an effect's states leave as it is (the fire's frames apply their own).
constexpr int32_t kKeepBlendMode = -1;

class EffectCanvas {
 public:
  virtual ~EffectCanvas() = default;
  // Pushes the blend mode, the depth write (then off) and the depth test (then on), then sets
  // the blend mode unless kKeepBlendMode; EndEffect pops them in the reverse order.
  virtual void BeginEffect(int32_t blendMode) = 0;
  // As BeginEffect with the depth test off: drawn over the scene (the flares).
  virtual void BeginOverlay(int32_t blendMode) = 0;
  virtual void EndEffect() = 0;
  // Pushes the blend mode alone and sets it: a solid body keeps the depth states as they are.
  // EndBody pops it.
  virtual void BeginBody(int32_t blendMode) = 0;
  virtual void EndBody() = 0;
  // A texture slot (-1 none) for the quads that follow.
  virtual void BindFrame(int32_t slot) = 0;
  // The local frame: at the point unturned at the scale, or turned by the matrix.
  virtual void PlaceScaled(const Vec3& point, float scale) = 0;
  virtual void PlaceTilted(const Vec3& point, const Mat3& rotation, float scale) = 0;
  // As a model is placed: turned by the heading, or by three angles (the textured squares).
  virtual void PlaceTurned(const Vec3& point, float heading, float scale) = 0;
  virtual void PlaceEuler(const Vec3& point, const Vec3& angles, float scale) = 0;
  // `count` quads of four corners, each the triangles (c0, c1, c2) and (c0, c2, c3), all with
  // the colour word, clipped and drawn as one batch, then flushed.
  virtual void DrawQuads(const EffectCorner* corners, int32_t count, uint32_t colour) = 0;
  // The origin of the placed frame in camera coordinates (canonical x, y; z the depth axis).
  virtual Vec3 PlacedOriginInCamera() = 0;
  // A point of the placed frame in camera coordinates.
  virtual Vec3 PlacedPointInCamera(const Vec3& local) = 0;
  // The camera's point in the placed frame.
  virtual Vec3 CameraInPlacedFrame() = 0;
  // The bound frame over a screen rectangle at a depth, texture (0, 0) to (1, 1).
  virtual void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                        float depth) = 0;
  // A camera-facing frame of the texture queued (AnimatedTexture::DrawFrame), and the queue drawn.
  virtual void DrawFrame(AnimatedTexture& texture, const EffectSprite& sprite) = 0;
  virtual void FlushFrames() = 0;
  // The placed model rendered flat with the tint (red, green, blue, alpha): its own textures, or
  // every sub-mesh bound to the slot (-1 none).
  virtual void RenderModel(ModelTemplate& model, const float tint[4]) = 0;
  virtual void RenderModelTextured(ModelTemplate& model, int32_t slot, const float tint[4]) = 0;
  // The placed model lit with its own textures at the alpha, posed by the player (null: unposed);
  // non-zero when any of it lay on the screen.
  virtual int32_t RenderModelLit(ModelTemplate& model, float alpha, AnimationPlayer* player) = 0;
  // A text of the 3D font at a screen point, in the colour word, at the scale.
  virtual void DrawText(const char* text, uint32_t colour, float x, float y, float scale) = 0;
};

// The canvas in use: the installed one, else the game's own.
EffectCanvas& Canvas();
// Installs another canvas (a test's); null puts the game's own back.
void SetEffectCanvas(EffectCanvas* canvas);
