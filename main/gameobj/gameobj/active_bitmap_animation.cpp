/*
 * Plays a bitmap animation forward or backward by a state variable of its script, and glides its
 * position to a target. Update steps the move, then the frame, then runs the update scripts.
 * Impulse only switches the state, and MoveTo normally only prepares the glide, so both take
 * effect through later updates.
 */
#include "main/gameobj/gameobj/active_bitmap_animation.h"

#include <cmath>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

int32_t* BindStateVariable(Scripter* script, const char* name) {
  int32_t id = FindNameId(name);
  int32_t* value = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
  if (value == nullptr) RaiseError("Variable %s not found", name);
  return value;
}

int32_t Clamped(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

}  // namespace

GameObject* CreateActiveBitmapAnimation(Scripter* script) {
  return new ActiveBitmapAnimation(script);
}

ActiveBitmapAnimation::ActiveBitmapAnimation(Scripter* script) : BitmapAnimation(script) {
  state = BindStateVariable(script, "state");
  unistate = BindStateVariable(script, "unistate");
}

// Each position is worked out from the start point, so rounding does not build up. From 10 to 20
// at progress 0.25 it gives 12; from 20 to 10 it gives 18, as the offset is cut towards zero.
void ActiveBitmapAnimation::StepMove() {
  if (moveStep == 0.0f) return;
  *pos_x = SaturateToInt(
      moveStartX + std::trunc(double(int64_t(moveTargetX) - moveStartX) * double(moveProgress)));
  *pos_y = SaturateToInt(
      moveStartY + std::trunc(double(int64_t(moveTargetY) - moveStartY) * double(moveProgress)));
  moveProgress += moveStep;
  if (moveProgress >= 1.0f) {
    *pos_x = moveTargetX;
    *pos_y = moveTargetY;
    moveStep = 0.0f;
  }
}

void ActiveBitmapAnimation::StepState(int32_t frameCount) {
  const int64_t last = frameCount - 1;
  switch (*state) {
    case kAnimationForward: {
      int64_t frame = int64_t(*cur_frame) + TakeFrames();
      // With unistate set, the last frame is still shown and passing it returns to frame 0;
      // otherwise the animation stops on it. Of 8 frames, frame 7 plays on in the first case and
      // is held in the second.
      if (*unistate != 0) {
        if (frame >= frameCount) {
          frame = 0;
          *state = kAnimationAtRest;
        }
      } else if (frame >= last) {
        frame = last;
        *state = kAnimationHeld;
      }
      *cur_frame = Clamped(frame);
      break;
    }
    case kAnimationHeld:
      *cur_frame = int32_t(last);
      break;
    case kAnimationBackward: {
      int64_t frame = int64_t(*cur_frame) - TakeFrames();
      if (frame <= 0) {
        frame = 0;
        *state = kAnimationAtRest;
      }
      *cur_frame = Clamped(frame);
      break;
    }
    case kAnimationAtRest:
      *cur_frame = 0;
      break;
    default:
      break;  // another state leaves the frame alone
  }
}

void ActiveBitmapAnimation::Update() {
  StepMove();
  // The move has already been stepped, so an animation without frames still travels, but its
  // update scripts do not run.
  if (frames == nullptr || frames->frameCount <= 0) {
    *cur_frame = 0;
    return;
  }
  StepState(frames->frameCount);
  RunUpdateScripts();
}

// Type 1 can only start the forward run and type 2 only the backward one; other values reverse the
// direction. The frame is kept, so a reversal continues from where it is.
void ActiveBitmapAnimation::Impulse(int32_t type) {
  cnt = 0;
  if (*unistate != 0) {
    *state = kAnimationForward;
    return;
  }
  switch (*state) {
    case kAnimationAtRest:
    case kAnimationBackward:
      if (type != 2) *state = kAnimationForward;
      break;
    case kAnimationForward:
    case kAnimationHeld:
      if (type != 1) *state = kAnimationBackward;
      break;
    default:
      break;
  }
}

void ActiveBitmapAnimation::MoveTo(int32_t x, int32_t y, float speed) {
  moveStartX = *pos_x;
  moveStartY = *pos_y;
  moveTargetX = x;
  moveTargetY = y;
  double dx = double(int64_t(x) - moveStartX), dy = double(int64_t(y) - moveStartY);
  double distance = std::sqrt(dx * dx + dy * dy);
  // The share of the way covered per update: speed 5 over an offset of 30, 40 (distance 50) gives
  // 0.1. The negated test below also catches a NaN step.
  const float step = distance > 0.0 ? float(double(speed) / distance) : 0.0f;
  // No way to go, no speed, or a step too small or too large to count: there at once.
  if (!(step > 0.0f) || !std::isfinite(step)) {
    SetPosition(x, y);
    return;
  }
  moveStep = step;
  moveProgress = moveStep;
}

void ActiveBitmapAnimation::SetPosition(int32_t x, int32_t y) {
  *pos_x = x;
  *pos_y = y;
  // Cancels a glide under way, which would otherwise overwrite this position at the next update.
  moveStep = 0.0f;
  moveProgress = 0.0f;
}
