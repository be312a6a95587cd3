// The playback state of one animated instance (an actor, an effect, a menu model): which
// sequence plays, in which direction, whether it loops, and the blend from the previous pose.
// Logic ticks advance it by whole frames (Update); each drawn frame blends the two current
// frames by the main loop's interpolation fraction (Interpolate).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/bitmapengine/animation_template.h"

enum AnimationPlayerState : uint8_t {
  kAnimationIdle = 0,
  kAnimationPlaying = 1,
  kAnimationBlending = 2,
};

class AnimationPlayer {
 public:
  AnimationPlayer() = default;
  ~AnimationPlayer() { Free(); }
  AnimationPlayer(const AnimationPlayer&) = delete;
  AnimationPlayer& operator=(const AnimationPlayer&) = delete;

  // Deletes both buffers (and forgets every pose pointing into them).
  void Free();
  // Binds a template (or none) and makes the two buffers for its bones. Playback starts over:
  // no sequence, idle, no poses (none may point into another template).
  void SetTemplate(AnimationTemplate* animation);
  const AnimationSequence* FindSequence(const char* name) const;
  // 1 when the sequence was found. Blends over blendFrames ticks unless immediate; the
  // sequence already playing goes on and takes only loop and reverse.
  int32_t Play(const char* name, int32_t loop, int32_t immediate, int32_t reverse,
               int32_t blendFrames, int32_t noEvents);
  // To a frame offset within the current sequence, clamped to it; playing afterwards.
  void Seek(int32_t offset);
  // One logic tick; sound events start at `position` (through ModelServices). 1 when idle or the
  // sequence has just ended, else 0.
  int32_t Update(const Vec3& position);
  // The pose to draw for this frame, by the main loop's interpolation fraction (through
  // ModelServices); nothing happens while animations are disabled or the player is frozen.
  void Interpolate();

  AnimationTemplate* animation = nullptr;  // "template"
  const BonePose* output = nullptr;        // the pose to draw with
  const BonePose* from = nullptr;
  const BonePose* to = nullptr;
  BonePose* bufferA = nullptr;
  BonePose* bufferB = nullptr;
  int32_t bufferPoses = 0;  // poses each buffer holds
  uint8_t loop = 0;
  uint8_t state = kAnimationIdle;
  float blendPosition = 0.0f;
  float blendStep = 0.0f;
  int32_t frame = 0;
  int32_t reverse = 0;
  const AnimationSequence* sequence = nullptr;
  int32_t noEvents = 0;
  int32_t frozen = 0;  // set by the owner
  int32_t lastPlayFound = 1;

 private:
  const BonePose* PoseOf(int32_t frameNumber) const;
  int32_t StartFrame() const;
  void FireEvents(const Vec3& position) const;
};

// The tunable disable_animations (non-zero: drawn poses stay as they are) and
// show_bounding_boxes (non-zero: model drawing shows each sub-mesh's box).
extern int32_t DisableAnimations;
extern int32_t ShowBoundingBoxes;
