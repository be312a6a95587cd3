/*
 * Plays a template's sequences by keeping two poses, from and to, and mixing them into output.
 * Play and Seek pick the frame, Update moves it on one tick and sets the pair, and Interpolate
 * mixes them for each drawn frame. The pair normally points into the template's key data, but a
 * blend may start from output, which can lie in one of the player's own two buffers. SetTemplate
 * has to come first, as Play finds nothing without a template. The sound hook and the
 * interpolation fraction are shared by every player.
 */
#include "main/bitmapengine/animation_player.h"

#include <algorithm>

#include "core/random_source.h"
#include "main/bitmapengine/model_services.h"

namespace {

// Installed before main and kept by every reset: the reset puts state back to what it is after
// the static initialisers, and the installation is one of them.
constinit ModelServices services;

}  // namespace

// The record is copied, but the interpolation fraction in it is a pointer read at each
// Interpolate, so its target must stay alive.
void SetModelServices(const ModelServices& installed) { services = installed; }
const ModelServices& GetModelServices() { return services; }

void AnimationPlayer::Free() {
  // Only poses inside the two buffers are forgotten; those in the template's key data stay valid.
  for (const BonePose** pose : {&output, &from, &to})
    if (*pose != nullptr && (*pose == bufferA || *pose == bufferB)) *pose = nullptr;
  delete[] bufferA;
  delete[] bufferB;
  bufferA = bufferB = nullptr;
  bufferPoses = 0;
}

void AnimationPlayer::SetTemplate(AnimationTemplate* newAnimation) {
  Free();
  animation = newAnimation;
  output = from = to = nullptr;
  sequence = nullptr;
  state = kAnimationIdle;
  frame = 0;
  // Without buffers Interpolate shows the target pose unmixed.
  if (animation == nullptr || animation->boneCount <= 0) return;
  bufferPoses = animation->boneCount;
  bufferA = new BonePose[size_t(bufferPoses)]{};
  bufferB = new BonePose[size_t(bufferPoses)]{};
}

const AnimationSequence* AnimationPlayer::FindSequence(const char* name) const {
  return animation != nullptr ? animation->FindSequence(name) : nullptr;
}

const BonePose* AnimationPlayer::PoseOf(int32_t frameNumber) const {
  return animation->FramePoses(frameNumber);
}

int32_t AnimationPlayer::StartFrame() const {
  return reverse != 0 ? sequence->lastFrame : sequence->firstFrame;
}

int32_t AnimationPlayer::Play(const char* name, int32_t loopIt, int32_t immediate,
                              int32_t reverseIt, int32_t blendFrames, int32_t noEventsIt) {
  lastPlayFound = 0;
  if (animation == nullptr) return 0;
  // Taken over even when the name is not found, unlike loop and reverse.
  noEvents = noEventsIt;
  const AnimationSequence* found = animation->FindSequence(name);
  if (found == nullptr) {
    // An unknown name leaves the current sequence running, but an immediate call still snaps the
    // drawn pose to its target.
    if (immediate != 0) output = to;
    return 0;
  }
  loop = loopIt != 0 ? 1 : 0;
  reverse = reverseIt;
  if (found == sequence) {
    if (state == kAnimationPlaying) {
      lastPlayFound = 1;
      return 1;
    }
    // The same sequence, ended or still blending in, restarts at once from the pose last shown;
    // blendFrames plays no part.
    frame = StartFrame();
    from = output;
    to = PoseOf(frame);
    state = kAnimationPlaying;
    blendPosition = 0.0f;
    blendStep = 1.0f;
  } else {
    // Uses the old frame, so it must come before frame is replaced. An interrupted blend goes on
    // from its mixed pose, which avoids a jump.
    from = state == kAnimationBlending ? output : PoseOf(frame);
    sequence = found;
    frame = StartFrame();
    if (immediate != 0) {
      state = kAnimationPlaying;
      blendStep = 1.0f;
      blendPosition = 0.0f;
    } else {
      // A negative count would divide by zero at -1; it blends as 0 frames.
      state = kAnimationBlending;
      // Three blend frames give a step of 0.25 and a start of -0.25. The first Update brings the
      // position to 0, and four more bring it to 1.
      blendStep = 1.0f / float(std::max(blendFrames, 0) + 1);
      blendPosition = -blendStep;
    }
    to = PoseOf(frame);
  }
  lastPlayFound = 1;
  if (immediate != 0) output = to;
  return 1;
}

void AnimationPlayer::Seek(int32_t offset) {
  if (sequence == nullptr) return;
  state = kAnimationPlaying;
  blendPosition = 0.0f;
  // Added in 64 bits so that a huge offset cannot overflow before the clamp. In a sequence of
  // frames 10 to 20, offset 15 gives 20 and offset -3 gives 10.
  int64_t wanted = int64_t(sequence->firstFrame) + offset;
  frame = int32_t(
      std::max<int64_t>(std::min<int64_t>(wanted, sequence->lastFrame), sequence->firstFrame));
  output = to = PoseOf(frame);
}

void AnimationPlayer::FireEvents(const Vec3& position) const {
  if (noEvents != 0 || sequence->eventCount <= 0 || services.startSound == nullptr) return;
  const AnimationEvent* list = sequence->eventList;
  for (int32_t i = 0; i < sequence->eventCount; ++i) {
    if (list[i].frame != frame) continue;
    // The first event of a frame holds the number of further ones. With three on one frame,
    // runCount is 2 and the random number modulo 3 picks which one sounds.
    const AnimationEvent& chosen = list[i + GameRandom() % (list[i].runCount + 1)];
    services.startSound(chosen.sound, position, 1.0f);
    return;
  }
}

int32_t AnimationPlayer::Update(const Vec3& position) {
  if (frozen != 0) {
    // With both poses equal, the first frames drawn after thawing hold still until the next
    // Update.
    from = to;
    return 0;
  }
  if (state == kAnimationIdle) return 1;
  if (state == kAnimationBlending) {
    if (blendPosition < 1.0f) {
      blendPosition += blendStep;
      return 0;
    }
    // The tick that finds the blend complete carries on as a playing tick: the start frame's
    // events fire and the frame moves on.
    state = kAnimationPlaying;
    from = output;
    if (sequence != nullptr) frame = StartFrame();
    to = PoseOf(frame);
    blendPosition = 0.0f;
    blendStep = 1.0f;
  } else if (state != kAnimationPlaying) {
    return 0;
  }
  if (sequence == nullptr) return 0;
  // Fires for the frame reached earlier, before moving on, so the last frame's events sound on the
  // tick that ends or wraps the sequence.
  FireEvents(position);

  // Played backwards, the sequence starts at its last frame and ends at its first.
  const bool forward = reverse == 0;
  const int32_t start = forward ? sequence->firstFrame : sequence->lastFrame;
  const int32_t end = forward ? sequence->lastFrame : sequence->firstFrame;
  int32_t old = frame;
  if (forward ? frame < end : frame > end) {
    frame += forward ? 1 : -1;
  } else if (loop != 0) {
    // On wrapping, from is the end pose and to the start pose, so the loop's seam is interpolated
    // like any other step.
    frame = start;
    old = end;
  } else {
    state = kAnimationIdle;
    frame = end;
    from = to = PoseOf(end);
    return 1;
  }
  from = PoseOf(old);
  to = PoseOf(frame);
  return 0;
}

void AnimationPlayer::Interpolate() {
  if (DisableAnimations != 0 || frozen != 0) return;
  if (state == kAnimationIdle) {
    output = to;
    return;
  }
  if (state != kAnimationPlaying && state != kAnimationBlending) return;
  if (from == nullptr || to == nullptr || bufferA == nullptr) {
    output = to;
    return;
  }
  float fraction =
      services.interpolationFraction != nullptr ? *services.interpolationFraction : 0.0f;
  // Before the first tick of a blend the factor is slightly negative: the pose leans back past
  // `from`, as the blend's timing asks.
  if (state == kAnimationBlending) fraction = std::min(fraction * blendStep + blendPosition, 1.0f);
  // Never writes into the buffer from points to: that would change the blend's starting pose with
  // each drawn frame.
  BonePose* result = from == bufferA ? bufferB : bufferA;
  // The template's bone count may have changed since the buffers were made, so the smaller number
  // bounds both.
  int32_t poses = std::min(bufferPoses, animation->boneCount);
  LerpFloats(result[0].b, from[0].b, to[0].b, poses * kBonePoseFloats, fraction);
  output = result;
}
