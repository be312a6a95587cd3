// Active background animations (".aba"): a background animation driven by impulses from scripts
// and scriptlets through four states (at rest, playing forward, held at the end, playing
// backward), a door that opens and closes, say, and able to move in a straight line.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/bitmap_animation.h"

// The values of the script variable "state".
enum AnimationState : int32_t {
  kAnimationAtRest = 0,
  kAnimationForward = 1,
  kAnimationHeld = 2,
  kAnimationBackward = 3,
};

class ActiveBitmapAnimation : public BitmapAnimation {
 public:
  // Binds "state" and "unistate" besides the background animation's (each fatal when missing).
  explicit ActiveBitmapAnimation(Scripter* script);

  const char* GetClassName() override { return "ActiveBitmapAnimation"; }
  int32_t GetTypeCode() override { return kTypeActiveBitmapAnimation; }
  void Update() override;

  // A push on the state machine: with "unistate" it always plays forward; otherwise type 1
  // only ever starts the forward play, type 2 only the backward play, any other type toggles.
  void Impulse(int32_t type);
  // Moves `speed` pixels a tick towards (x, y), exactly onto it in the last tick. A move to the
  // current position, or at a speed of 0 or less, arrives at once. The move is not saved.
  void MoveTo(int32_t x, int32_t y, float speed);
  // Places at once and stops a move.
  void SetPosition(int32_t x, int32_t y);

  int32_t* state = nullptr;
  int32_t* unistate = nullptr;
  int32_t moveStartX = 0, moveStartY = 0;
  int32_t moveTargetX = 0, moveTargetY = 0;
  float moveStep = 0.0f;  // fraction of the way per tick; 0 while not moving
  float moveProgress = 0.0f;

 private:
  void StepMove();
  void StepState(int32_t frameCount);
};

// The ".aba" entry of the object-file creator table.
GameObject* CreateActiveBitmapAnimation(Scripter* script);
