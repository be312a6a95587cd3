// Commands of the actor whose script is running (CurrentScriptObject): queued animations,
// walks, waits and links, its state, its animation tables and its drawing offsets. Each does
// nothing when the current script object is not an actor.

#include "core/angles.h"
#include "core/mat3.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"

namespace {

// The link mode of a model's variant: the link plays the model's animation on a player of its
// own (the mode of Actor::ActivateModelLink).
constexpr int32_t kAnimatedLinkMode = 3;

// Commands 19 or 20 by kind between optional unblended starts. The parameter has no field of
// its own in those commands: it is the reverse flag.
ScriptValue QueueKindAnimation(const ScriptValue* args, bool async) {
  // Arguments are taken in script order, so the order of these reads is the command's signature.
  // Only the kind is required; each of the others becomes 0 when left out.
  NativeArgs in(args);
  const char* kind = in.String();
  int32_t noBlendBefore = in.OptionalInt(0);
  int32_t noBlendAfter = in.OptionalInt(0);
  int32_t parameter = in.OptionalInt(0);
  Actor* actor = ScriptActor();
  // Checked before anything is queued, so a failed call never leaves a lone interpolation command
  // behind.
  if (!in.Ok() || actor == nullptr) return NativeNone();
  // Only an exact 1 counts; 2 or -1 behaves like 0. With 1 and 1 three commands are queued in this
  // order: disable interpolation, the animation, disable interpolation. With 0 and 1 only the last
  // two are.
  if (noBlendBefore == 1) actor->QueueDisableInterpolation();
  if (async)
    actor->QueueAsyncAnimationByKind(kind, parameter, 0, 0);
  else
    actor->QueueAnimationByKind(kind, parameter, 0, 0);
  if (noBlendAfter == 1) actor->QueueDisableInterpolation();
  return NativeNone();
}

}  // namespace

ScriptValue NativeActorDelay(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t frames = in.Int();
  Actor* actor = ScriptActor();
  // The wait becomes an entry in the actor's queue; the script itself goes on to its next command
  // at once.
  if (in.Ok() && actor != nullptr) actor->QueueDelay(frames);
  return NativeNone();
}

ScriptValue NativeActorAnimation(const ScriptValue* args) {
  return QueueKindAnimation(args, false);
}

ScriptValue NativeActorAsyncAnimation(const ScriptValue* args) {
  return QueueKindAnimation(args, true);
}

ScriptValue NativeActorAsyncWalkAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t noBlendBefore = in.OptionalInt(0);
  int32_t noBlendAfter = in.OptionalInt(0);
  Actor* actor = ScriptActor();
  // There is no Ok() test because both arguments are optional and a missing one reads as 0; the
  // actor is the only requirement.
  if (actor == nullptr) return NativeNone();
  if (noBlendBefore == 1) actor->QueueDisableInterpolation();
  actor->QueueAsyncWalk();
  if (noBlendAfter == 1) actor->QueueDisableInterpolation();
  return NativeNone();
}

ScriptValue NativeActorAdjustAngle(const ScriptValue*) {
  if (Actor* actor = ScriptActor()) actor->QueueAdjustAngle();
  return NativeNone();
}

ScriptValue NativeActorSetWalkAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* kind = in.String();
  int32_t reversed = in.OptionalInt(0);
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->QueueSetWalkAnimation(kind, reversed);
  return NativeNone();
}

ScriptValue NativeActorQueueWalkAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* kind = in.String();
  int32_t flag1 = in.OptionalInt(0);
  int32_t flag2 = in.OptionalInt(0);
  int32_t flag3 = in.OptionalInt(0);
  Actor* actor = ScriptActor();
  // The three flags are handed on in script order without a range check or conversion.
  if (in.Ok() && actor != nullptr) actor->QueueWalkAnimation(kind, flag1, flag2, flag3);
  return NativeNone();
}

ScriptValue NativeActorSetWalkSpeed(const ScriptValue* args) {
  NativeArgs in(args);
  const char* kind = in.String();
  float speed = in.Float();
  Actor* actor = ScriptActor();
  // Calls the actor's setter directly instead of queueing a command, unlike the walk commands
  // above it, so it does not wait its turn behind queued entries.
  if (in.Ok() && actor != nullptr) actor->SetWalkSpeed(kind, speed);
  return NativeNone();
}

ScriptValue NativeActorEnableRotation(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t on = in.Int();
  Actor* actor = ScriptActor();
  // The number is passed on as it came; it is not reduced to 0 or 1 here.
  if (in.Ok() && actor != nullptr) actor->QueueEnableRotation(on);
  return NativeNone();
}

ScriptValue NativeActorDisableInterpolation(const ScriptValue*) {
  if (Actor* actor = ScriptActor()) actor->QueueDisableInterpolation();
  return NativeNone();
}

// With an animation name it waits for that animation, otherwise for whatever plays.
ScriptValue NativeActorQueueWaitForAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  // Null is the mark for a missing name, and the choice between the two waits below rests on it.
  const char* animation = in.OptionalString(nullptr);
  Actor* actor = ScriptActor();
  if (actor == nullptr) return NativeNone();
  if (animation != nullptr)
    actor->QueueWaitForNamedAnimation(animation);
  else
    actor->QueueWaitForAnimation();
  return NativeNone();
}

ScriptValue NativeActorQueueWaitForInterpolation(const ScriptValue*) {
  if (Actor* actor = ScriptActor()) actor->QueueWaitForInterpolation();
  return NativeNone();
}

// The model is the actor's own model list entry: every actor drawn with it grows.
ScriptValue NativeActorModifyScale(const ScriptValue* args) {
  NativeArgs in(args);
  float factor = in.Float();
  Actor* actor = ScriptActor();
  // The factor multiplies the present scale, so calls add up: from 1.0, two calls with 1.5 give
  // 2.25. Undoing a call takes the reciprocal factor, and after a factor of 0 no later call can
  // bring the size back. An actor may have no model, hence the extra null test.
  if (in.Ok() && actor != nullptr && actor->model != nullptr) actor->model->scale *= factor;
  return NativeNone();
}

ScriptValue NativeSetActorState(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t state = in.Int();
  Actor* actor = ScriptActor();
  // The state number is not range-checked here; it goes to the actor as the script gave it.
  if (in.Ok() && actor != nullptr) actor->SetState(state);
  return NativeNone();
}

ScriptValue NativeActivateLink(const ScriptValue* args) {
  NativeArgs in(args);
  const char* link = in.String();
  const char* model = in.String();
  int32_t variant = in.OptionalInt(0);
  Actor* actor = ScriptActor();
  // Any variant other than 0 selects the animated mode, so 1 and 7 both pass 3. The zero vector,
  // identity matrix and 1.0 add no offset, rotation or scaling of their own.
  if (in.Ok() && actor != nullptr)
    actor->ActivateModelLink(link, model, variant != 0 ? kAnimatedLinkMode : 0, nullptr, ZeroVec3,
                             IdentityMat3, 1.0f);
  return NativeNone();
}

ScriptValue NativeDeactivateLink(const ScriptValue* args) {
  NativeArgs in(args);
  const char* link = in.String();
  Actor* actor = ScriptActor();
  // Switching off uses the same call as switching on, with a null model in place of a name; the
  // link name has to be the one given to ActivateLink.
  if (in.Ok() && actor != nullptr)
    actor->ActivateModelLink(link, nullptr, 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
  return NativeNone();
}

ScriptValue NativeLinkActor(const ScriptValue* args) {
  NativeArgs in(args);
  const char* linked = in.String();
  const char* link = in.String();
  Actor* actor = ScriptActor();
  // The linked actor comes first and the link second. Its name is not looked up here, so whether
  // such an actor exists makes no difference to this function.
  if (in.Ok() && actor != nullptr) actor->AddLinkedActor(linked, link);
  return NativeNone();
}

ScriptValue NativeRegisterIdleAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t state = in.Int();
  const char* name = in.String();
  int32_t weight = in.Int();
  Actor* actor = ScriptActor();
  // The weight is passed on unchecked, zero and negative values included.
  if (in.Ok() && actor != nullptr) actor->AddIdleAnimation(state, name, weight);
  return NativeNone();
}

ScriptValue NativeRegisterAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t state = in.Int();
  const char* kind = in.String();
  const char* name = in.String();
  Actor* actor = ScriptActor();
  // Two strings follow the state, the kind and then the animation name; swapping them would still
  // read without an error, since both have the same type.
  if (in.Ok() && actor != nullptr) actor->SetStateAnimation(state, kind, name);
  return NativeNone();
}

// The value is the body's keep-pose flag.
ScriptValue NativeRegisterExtraBody(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t slot = in.Int();
  int32_t keepPose = in.Int();
  const char* model = in.String();
  Actor* actor = ScriptActor();
  // The script gives slot, flag, model, while AddExtraBody takes slot, model, flag. The reads
  // above must keep the script's order.
  if (in.Ok() && actor != nullptr) actor->AddExtraBody(slot, model, keepPose);
  return NativeNone();
}

ScriptValue NativeAdjustAngle(const ScriptValue* args) {
  NativeArgs in(args);
  float degrees = in.Float();
  Actor* actor = ScriptActor();
  // Scripts give degrees and the display field holds radians: 90 becomes about 1.571. The value
  // replaces the earlier one instead of adding to it, so 90 followed by 45 leaves 45 degrees. It
  // is stored at once, whereas ActorAdjustAngle queues a command.
  if (in.Ok() && actor != nullptr) actor->display.angleAdd = degrees * kPiF / 180.0f;
  return NativeNone();
}

ScriptValue NativeReferenceAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  Actor* actor = ScriptActor();
  // Like the next command, this sets the actor's own record directly and queues nothing.
  if (in.Ok() && actor != nullptr) actor->SetReferenceAnimation(name);
  return NativeNone();
}

ScriptValue NativeNotInPlaceAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  Actor* actor = ScriptActor();
  if (in.Ok() && actor != nullptr) actor->SetNotInPlaceAnimation(name);
  return NativeNone();
}
