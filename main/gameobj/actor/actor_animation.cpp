// Animation states: the state tables, state changes, idle choice, starting an animation (the
// per-character cases, root motion, blending, repetition), the end of an animation and the
// walk animation with its ring.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/random_source.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_services.h"

namespace {

// Added to no counter, this value marks the direction of the fade: effect.invisible at or above it
// means fading in, below it a fade-out that started from 0.
constexpr int32_t kFadeInBit = 65536;
constexpr int32_t kFadeEffect = 6;
constexpr int32_t kIdleState = 4;

bool Same(const char* a, const char* b) { return strcmp(a, b) == 0; }

bool ValidState(int32_t index) { return index >= 0 && index < kActorStateCount; }

// Sums the entries afresh, so it must run after a change to an idle's count or weight. The
// addition goes through unsigned so that huge weights wrap instead of overflowing a signed
// integer.
void RecomputeWeightSum(StateAnimationTable& table) {
  int32_t sum = 0;
  for (int32_t i = 0; i < std::clamp(table.idleCount, 0, kMaxIdleAnimations); ++i)
    sum = int32_t(uint32_t(sum) + uint32_t(table.idles[i].weight));
  table.weightSum = sum;
}

// Turns a pose about the model's vertical axis (y) by `turn` after moving it by -shift: the pose
// blended from is seen from the new root after the actor took over the root motion.
void ReRootPose(BonePose* poses, int32_t count, const Vec3& shift, float turn) {
  // Each pose holds three axis vectors at b[0], b[3] and b[6] and the translation at b[9]. The
  // shift comes off the translation before the turn; the other order would move the pose along
  // turned axes. A quarter turn takes (1, 0, 0) to (0, 0, 1).
  float c = std::cos(turn), s = std::sin(turn);
  auto rotate = [&](float* v) {
    // Both inputs are saved because v[0] is overwritten before v[2] is computed.
    float vx = v[0], vz = v[2];
    v[0] = c * vx - s * vz;
    v[2] = s * vx + c * vz;
  };
  for (int32_t i = 0; i < count; ++i) {
    float* b = poses[i].b;
    b[9] -= shift.x;
    b[10] -= shift.y;
    b[11] -= shift.z;
    rotate(b);
    rotate(b + 3);
    rotate(b + 6);
    rotate(b + 9);
  }
}

}  // namespace

StateAnimationTable& Actor::CurrentTable() {
  return anim.stateAnimations[std::clamp(anim.state, 0, kActorStateCount - 1)];
}

void Actor::SetStateAnimation(int32_t stateIndex, const char* kindName, const char* sequence) {
  if (!ValidState(stateIndex)) return;
  CopyBoundedName(anim.stateAnimations[stateIndex].names[GetAnimationKind(kindName)], sequence);
}

void Actor::AddIdleAnimation(int32_t stateIndex, const char* name, int32_t weight) {
  if (!ValidState(stateIndex)) return;
  StateAnimationTable& table = anim.stateAnimations[stateIndex];
  // A full table drops the new idle without a message.
  if (table.idleCount < 0 || table.idleCount >= kMaxIdleAnimations) return;
  IdleAnimation& idle = table.idles[table.idleCount++];
  CopyBoundedName(idle.name, name);
  idle.weight = weight;
  RecomputeWeightSum(table);
}

// The speed is stored per kind and becomes walk.speed when StartWalkAnimation picks that kind.
void Actor::SetWalkSpeed(const char* kindName, float walkSpeedValue) {
  anim.walkSpeed[GetAnimationKind(kindName)] = walkSpeedValue;
}

void Actor::SetState(int32_t newState) {
  if (newState < 0) {
    GameLogPrintf("Actor %s: state %d refused", GetName(), newState);
    return;
  }
  // One level of undo for RestorePreviousState: a second change overwrites it.
  anim.old_state = anim.state;
  if (CombatMode != 0 && (newState == 0 || newState == 1)) {
    anim.state = newState + 7;
    return;
  }
  // 13 becomes 4, for example, and so starts an idle. The state must be stored first, because
  // PlayIdle reads the table of the current state.
  anim.state = newState % kActorStateCount;
  if (anim.state == kIdleState) PlayIdle();
}

void Actor::CopyStateTable(int32_t to, int32_t from) {
  if (!ValidState(to) || !ValidState(from) || to == from) return;
  // Copies idles and weightSum together, so the sum still matches the entries.
  anim.stateAnimations[to] = anim.stateAnimations[from];
}

void Actor::PlayIdle() {
  // An asynchronous animation is left to finish; OnAnimationEnd clears asyncAnim before it asks
  // for an idle.
  if (anim.asyncAnim != 0 || anim.disableIdleAnims != 0) return;
  if (anim.idleAnimOverride[0] != '\0') {
    PlayAnimation(anim.idleAnimOverride, 0, 1, 0);
    anim.constPhaseAnim = 1;
    return;
  }
  StateAnimationTable& table = CurrentTable();
  int32_t count = std::clamp(table.idleCount, 0, kMaxIdleAnimations);
  // A zero sum would make the modulo below divide by zero.
  if (count == 0 || table.weightSum == 0) return;
  int32_t r = GameRandom() % table.weightSum;
  // The last idle is the fallback when no running total exceeds r, as can happen with negative
  // weights or a wrapped sum.
  int32_t chosen = count - 1;
  int64_t running = 0;
  for (int32_t i = 0; i < count; ++i) {
    // With weights 3 and 1 the sum is 4: r of 0 to 2 picks the first idle, r of 3 the second.
    running += table.idles[i].weight;
    if (running > r) {
      chosen = i;
      break;
    }
  }
  char name[kStateNameSize];
  CopyBoundedName(name, table.idles[chosen].name);
  PlayAnimation(name, 0, 1, 0);
  // Set after the call, since PlayAnimation clears it.
  anim.constPhaseAnim = 1;
}

// Applies the per-character cases, moves the actor by the root motion OnAnimationEnd left pending,
// starts the players and then clears the one-shot fields. A caller that wants walkAnim or
// constPhaseAnim set must do so afterwards.
void Actor::PlayAnimation(const char* requested, int32_t reverse, int32_t loopCount,
                          int32_t silent) {
  char name[kCommandNameSize];
  CopyBoundedName(name, requested);
  if (nameID >= 20 && nameID <= 23) {
    // The comparison needs the previous name, so it comes before the copy below. A repeated
    // "delirium" is started silent.
    if (Same(name, "delirium") && Same(name, anim.nazwaOstAnim)) silent = 1;
    CopyBoundedName(anim.nazwaOstAnim, name);
  } else if (nameID == 24 || nameID == 29) {
    if (Same(name, "delirium")) CopyBoundedName(name, "deliriumA");
  } else if (nameID == 138) {
    // Whatever animation starts next, a live kula gets its impact and the pointer is dropped;
    // wid_kula then depends on the new name alone.
    if (effect.kula != nullptr && IsLiveObject(effect.kula)) Weapons().OnImpact(*effect.kula);
    effect.kula = nullptr;
    effect.wid_kula = 0;
    if (Same(name, "idleY")) effect.wid_kula = 1;
    if (Same(name, "idleZ")) effect.wid_kula = 2;
  } else if (nameID == 120) {
    // A repeated "chod" neither fades in nor out. "atak" starts no fade but is remembered below,
    // so a "chod" after it fades in again.
    bool fadeIn = Same(name, "sm") || Same(name, "traf") ||
                  (Same(name, "chod") && !Same(name, anim.nazwaOstAnim));
    if (fadeIn) {
      effect.specialEffect = kFadeEffect;
      effect.invisible = kFadeInBit;
      display.intensity = 255;
      Sound().StartSound("in_fadein.wav", Position(), 1.0f);
    } else if (!(effect.specialEffect == kFadeEffect && effect.invisible < kFadeInBit) &&
               name[0] != '\0' && !Same(name, anim.nazwaOstAnim) && !Same(name, "atak")) {
      effect.specialEffect = kFadeEffect;
      effect.invisible = 0;
      Sound().StartSound("in_fadeout.wav", Position(), 1.0f);
    }
    if (name[0] != '\0') CopyBoundedName(anim.nazwaOstAnim, name);
  }
  *x += anim.nextAnimDisp.x;
  *y += anim.nextAnimDisp.y;
  *z += anim.nextAnimDisp.z;
  *angle += anim.nextAnimRot;
  // Read before the flag is cleared below: it applies to one start.
  int32_t immediate = anim.disableAnimInterpolation != 0 ? 1 : 0;
  player.Play(name, 0, immediate, reverse, kAnimationBlendTicks, silent);
  for (ExtraBody& body : extraBodies)
    if (body.model != nullptr && body.keepPose == 0)
      body.player.Play(name, 0, immediate, reverse, kAnimationBlendTicks, silent);
  // OnAnimationEnd counts this down: 3 gives three plays in total, while 0 and 1 both give one.
  anim.animRepCount = loopCount;
  bool moved = anim.nextAnimIntDisp.x != 0.0f || anim.nextAnimIntDisp.y != 0.0f ||
               anim.nextAnimIntDisp.z != 0.0f || anim.nextAnimRot != 0.0f;
  // The actor has just taken over the root motion, so the pose blended from must move the opposite
  // way, or the body would jump as the blend begins.
  if (moved && player.bufferA != nullptr && player.from != nullptr) {
    // The work is done in the buffer that is not the output, so a pose held elsewhere is copied,
    // not altered.
    BonePose* other = player.output == player.bufferA ? player.bufferB : player.bufferA;
    if (other != player.from) std::copy(player.from, player.from + player.bufferPoses, other);
    ReRootPose(other, player.bufferPoses, anim.nextAnimIntDisp, -anim.nextAnimRot);
    player.from = other;
  }
  // The pending motion must be zeroed here, or the next start would move the actor by it again.
  anim.disableAnimInterpolation = 0;
  anim.walkAnim = 0;
  anim.constPhaseAnim = 0;
  anim.nextAnimDisp = ZeroVec3;
  anim.nextAnimIntDisp = ZeroVec3;
  anim.nextAnimRot = 0.0f;
}

void Actor::PlayAnimationByKind(AnimationKind kind, int32_t reverse, int32_t loopCount,
                                int32_t silent) {
  kind = std::clamp(kind, 0, kAnimationKindCount - 1);
  if (kind == kKindNone) {
    PlayIdle();
    anim.currentAnimID = 0;
    return;
  }
  char name[kStateNameSize];
  CopyBoundedName(name, CurrentTable().names[kind]);
  PlayAnimation(name, reverse, loopCount, silent);
  anim.currentAnimID = kind;
}

// Tries a repetition first, then records root motion, then lets the current command decide what
// follows. With sequenceEnded false only that last part runs.
void Actor::OnAnimationEnd(bool sequenceEnded) {
  if (sequenceEnded) {
    anim.animRepCount = int32_t(uint32_t(anim.animRepCount) - 1u);
    if (anim.animRepCount >= 1 && player.sequence != nullptr) {
      // Repetitions join without blending.
      anim.disableAnimInterpolation = 1;
      char name[kCommandNameSize];
      CopyBoundedName(name, player.sequence->name);
      PlayAnimation(name, player.reverse, anim.animRepCount, 0);
      return;
    }
    if (player.sequence != nullptr) {
      float sign = player.reverse != 0 ? -1.0f : 1.0f;
      const AnimationSequence& ended = *player.sequence;
      // Kept in model space for re-rooting the pose; a reversed sequence moves the other way.
      anim.nextAnimIntDisp = {sign * ended.dx, sign * ended.dy, sign * ended.dz};
      anim.nextAnimRot = sign * ended.turn;
      Mat3 turn = MakeModelRotation(*angle + display.angleAdd, ActorScale);
      float modelScale = model != nullptr ? model->scale : 1.0f;
      const Vec3& d = anim.nextAnimIntDisp;
      // The same displacement in world space, turned by the heading and scaled. It is held until
      // the next PlayAnimation, so that position and pose change together.
      anim.nextAnimDisp = {(turn[0] * d.x + turn[1] * d.y + turn[2] * d.z) * modelScale,
                           (turn[3] * d.x + turn[4] * d.y + turn[5] * d.z) * modelScale,
                           (turn[6] * d.x + turn[7] * d.y + turn[8] * d.z) * modelScale};
    }
  }
  anim.walkAnim = 0;
  anim.asyncAnim = 0;
  if (queue.currentCommand == nullptr) {
    PlayIdle();
    return;
  }
  switch (queue.currentCommand->code) {
    case kCmdWalkTo:
    case kCmdStraightMove:
      StartWalkAnimation();
      break;
    case kCmdTurn:
      PlayAnimationByKind(kKindStepping, 0, 1, 0);
      break;
    case kCmdAnimation:
    case kCmdWaitForAnimation:
      ExecuteNextCommand();
      break;
    case kCmdWaitForNamedAnimation:
      // The end of another kind leaves the command waiting.
      if (anim.currentAnimID == queue.currentCommand->animation.resolvedKind) ExecuteNextCommand();
      break;
    default:
      break;
  }
}

// Picks the walk override first, then the next ring entry, then walkAnimID, whose sign gives the
// direction: -2 is kind 2 reversed.
void Actor::StartWalkAnimation() {
  if (anim.walkAnimOverride[0] != '\0') {
    walk.speed = anim.walkSpeedOverride;
    char name[kStateNameSize];
    CopyBoundedName(name, anim.walkAnimOverride);
    PlayAnimation(name, 0, 1, 0);
    anim.walkAnim = 1;
    return;
  }
  int32_t id = std::clamp(anim.walkAnimID, -(kAnimationKindCount - 1), kAnimationKindCount - 1);
  AnimationKind kind = std::abs(id);
  int32_t reverse = id < 0 ? 1 : 0;
  int32_t entry = -1;
  if (anim.walkAnimIn != anim.walkAnimOut) {
    entry = anim.walkAnimQueue[std::clamp(anim.walkAnimOut, 0, kWalkAnimRingSize - 1)];
    // An entry packs kind * 8, reverse as 4, no blend into it as 2 and no blend after it as 1. So
    // 21 is kind 2, reversed, blended into, with the next animation started unblended.
    kind = std::clamp(entry / 8, 0, kAnimationKindCount - 1);
    reverse = (entry >> 2) & 1;
    if ((entry & 2) != 0) anim.disableAnimInterpolation = 1;
    anim.walkAnimOut =
        (std::clamp(anim.walkAnimOut, 0, kWalkAnimRingSize - 1) + 1) % kWalkAnimRingSize;
  }
  walk.speed = anim.walkSpeed[kind];
  PlayAnimationByKind(kind, reverse, 1, 0);
  // Must follow the start, which consumes the flag; from here it concerns the animation after this
  // one.
  anim.disableAnimInterpolation = entry >= 0 ? uint8_t(entry & 1) : 0;
  anim.walkAnim = 1;
}

// SetNotInPlaceAnimation reads this name, so it has to be set before that call.
void Actor::SetReferenceAnimation(const char* name) {
  CopyBoundedName(anim.referenceAnimation, name);
}

void Actor::SetNotInPlaceAnimation(const char* name) {
  if (model == nullptr || model->animation == nullptr || name == nullptr) return;
  model->animation->ComputeSequenceOffset(name, anim.referenceAnimation);
}
