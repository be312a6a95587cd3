// The command queue: the 512-entry ring, the appends, the per-tick step and the start action and
// completion test of every command code, held as one table.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/angles.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/combat_heal.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter_calls.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

// In radians, about 5.7 degrees: StartTurn plays no stepping animation for a turn this small.
constexpr float kStepTurnThreshold = 0.1f;
constexpr float kZoomTolerance = 0.01f;
constexpr float kActorScrollSpeed = 0.1f;
constexpr float kActorScrollHeight = 300.0f;
constexpr int32_t kShortPauseTicks = 15;
constexpr int32_t kLongPauseTicks = 45;
constexpr int32_t kOverlayTicks = 90;
// LongPauseDone sets the overlay timer to this after it has hidden the ranges, ten times the value
// used when a pause starts.
constexpr int32_t kOverlayAfterPause = 900;
// Commands started by one queue step: instant commands chain within a tick, but a chain that
// keeps appending to itself (a callback queueing another) must not hold the tick for ever.
constexpr int32_t kMaxStartsPerStep = 4 * kCommandRingSize;

// The ring wraps at its end: after index 511 comes 0.
int32_t NextIndex(int32_t index) { return (index + 1) % kCommandRingSize; }

bool Stopped(const Actor& actor) { return actor.player.state == kAnimationIdle; }

// Counts as code 22: done when the count before this test was 1 or less.
bool CountDown(int32_t& count) {
  // A count of 3 is seen as 3, 2 and 1, so the third test reports done; 0 or a negative count is
  // done at the first. The subtraction goes through unsigned because signed overflow at the lowest
  // value would be undefined.
  int32_t before = count;
  count = int32_t(uint32_t(count) - 1u);
  return before <= 1;
}

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float HeadingOf(const Vec3& v) { return std::atan2(v.y, v.x); }

// A zoom that cannot move (speed 0 or less) is put on its target at once.
bool ZoomArrived() {
  if (ZoomSpeed <= 0.0f) Zoom = ZoomTarget;
  return std::fabs(Zoom - ZoomTarget) < kZoomTolerance;
}

// Zoom is copied from ZoomTarget after SetZoom has run, so a speed of 0 or less lets ZoomArrived
// succeed without any movement.
void SetZoomNow(float target, float speed) {
  SetZoom(target, speed);
  if (speed <= 0.0f) Zoom = ZoomTarget;
}

// --- Start actions and completion tests, by code ---
using StartAction = void (*)(Actor&, ActorCommand&);
using DoneTest = bool (*)(Actor&, ActorCommand&);

void StartIdle(Actor& a, ActorCommand&) { a.PlayIdle(); }

// Prepares the heading, the turn step and the displacement per tick; the movement itself happens
// in WalkStep, called through the completion test.
void StartWalk(Actor& a, ActorCommand& c) {
  if (a.anim.walkAnim == 0) a.StartWalkAnimation();
  Vec3 toPoint = Minus(c.values.point, a.Position());
  a.walk.destAngle = HeadingOf(toPoint);
  // A following walk point that needs the smaller turn sets the heading target already.
  if (a.queue.cmdIn != a.queue.cmdOut) {
    // ExecuteNextCommand has already moved cmdOut past this walk, so cmdOut names the entry that
    // follows. The comparison with cmdIn above keeps a spent slot from being read as a following
    // command.
    const ActorCommand& next = a.queue.commands[a.queue.cmdOut];
    if (next.code == kCmdWalkTo) {
      float later = HeadingOf(Minus(next.values.point, a.Position()));
      if (AngleBetween(*a.angle, later) < AngleBetween(*a.angle, a.walk.destAngle))
        a.walk.destAngle = later;
    }
  }
  // Has to come after the choice of heading, because the turn direction is worked out from
  // destAngle.
  a.AimTurn();
  float length = std::sqrt(toPoint.x * toPoint.x + toPoint.y * toPoint.y + toPoint.z * toPoint.z);
  float step = a.walk.speed * SpeedScale;
  // Scales the direction to one step: an offset of (3, 4, 0) has length 5, and with a step of 0.5
  // gives (0.3, 0.4, 0). A walk to the present position has length 0 and gets a zero vector, as
  // the division would produce NaN.
  a.walk.dir = length > 0.0f ? Vec3{toPoint.x / length * step, toPoint.y / length * step,
                                    toPoint.z / length * step}
                             : ZeroVec3;
}
bool WalkDone(Actor& a, ActorCommand& c) { return a.WalkStep(c); }

void StartCombatMove(Actor& a, ActorCommand&) { a.combat.walking = 1; }
// The walking flag is already cleared when FighterEndCombatMove runs, so anything that call looks
// at sees the move as over.
void EndCombatMove(Actor& a, ActorCommand&) {
  a.PlayIdle();
  a.combat.walking = 0;
  FighterEndCombatMove(a);
}
// The path is entered from the completion test, after StartIdle has run as the start action.
// Returning true at once makes it happen a single time per command.
bool EnterPathDone(Actor& a, ActorCommand& c) {
  a.EnterAniPath(c);
  return true;
}
bool LeavePathDone(Actor& a, ActorCommand& c) {
  a.LeaveAniPath(c);
  return true;
}
// A count and not a flag, since several effects may be under way together. ReleasePendingEffect
// takes one off, and CountersDone waits until none is left.
void AddPending(Actor& a, ActorCommand&) { ++a.combat.fighting; }
void ReleasePending(Actor& a, ActorCommand&) { a.ReleasePendingEffect(); }
// The name is looked up again at each test, so no pointer is held while the other actor may
// disappear. An actor that cannot be found counts as idle, otherwise this queue would wait for
// ever.
bool OtherActorIdle(Actor& a, ActorCommand& c) {
  Actor* other = FindActor(a.CommandName(c));
  return other == nullptr || other->IsIdle();
}
void FloorTag(Actor& a, ActorCommand& c) { a.walk.actFloorSFX = c.values.number; }
void OccupyCell(Actor& a, ActorCommand& c) { FighterMoveToCell(a, c.values.number, c.values.row); }
void CarriedWeapon(Actor& a, ActorCommand&) { a.UpdateCarriedWeapon(); }
bool PathFree(Actor& a, ActorCommand& c) { return !a.AniPathBusy(a.CommandName(c)); }
// The objects are found by id when the command runs, not when it is queued. If one of the three is
// gone by then, the item is not used and the queue goes on.
void UseHealItem(Actor&, ActorCommand& c) {
  GameObject* user = FindObjectById(c.ids.userId);
  GameObject* target = FindObjectById(c.ids.targetId);
  GameObject* item = FindObjectById(c.ids.itemId);
  if (user != nullptr && target != nullptr && item != nullptr) UseHealItemOn(*user, *target, *item);
}
// The flag is set after PlayIdle, so it holds when the command ends whatever PlayIdle does to it.
void AsyncIdle(Actor& a, ActorCommand&) {
  a.PlayIdle();
  a.anim.asyncAnim = 1;
}
void SetAngle(Actor& a, ActorCommand& c) { *a.angle = c.values.value; }
// Unlike StartWalk this leaves walk.dir alone, because StraightStep works out the direction and
// step afresh on each tick. What it does need from here is the turn step that AimTurn sets.
void StartStraight(Actor& a, ActorCommand& c) {
  if (a.anim.walkAnim == 0) a.StartWalkAnimation();
  Vec3 toPoint = Minus(c.values.point, a.Position());
  a.walk.destAngle = HeadingOf(toPoint);
  a.AimTurn();
}
bool StraightDone(Actor& a, ActorCommand& c) { return a.StraightStep(c); }
// The stepping animation is for an actor that turns on the spot: one already in a walk animation
// keeps it, and a turn within the threshold is made without any. TurnDone does the actual turning.
void StartTurn(Actor& a, ActorCommand& c) {
  a.walk.destAngle = c.values.value;
  a.AimTurn();
  if (a.anim.walkAnim == 0 && AngleBetween(*a.angle, a.walk.destAngle) > kStepTurnThreshold)
    a.PlayAnimationByKind(kKindStepping, 0, 1, 0);
}
bool TurnDone(Actor& a, ActorCommand&) { return a.TurnStep(); }

// The entry's text is either an animation name, played as it stands, or the name of a kind. A kind
// is looked up in the current state's table when the command runs, so a state change queued ahead
// of it decides which animation is played.
void PlayCommandAnimation(Actor& a, ActorCommand& c) {
  const CommandAnimation& play = c.animation;
  const char* name = a.CommandName(c);
  if (play.isKind == 0) {
    a.PlayAnimation(name, play.reverse, play.loopCount, play.silent);
    return;
  }
  AnimationKind kind = GetAnimationKind(name);
  c.animation.resolvedKind = kind;
  const char* own = a.CurrentTable().names[kind];
  if (kind == kKindNone) {
    a.PlayIdle();
  } else {
    // The state's own animation for the kind wins; if the table has an empty name there, the
    // command's text is itself tried as an animation name.
    a.PlayAnimation(own[0] != '\0' ? own : name, play.reverse, play.loopCount, play.silent);
  }
  // Stored after the play calls so that the kind stands even if they write the same field.
  a.anim.currentAnimID = kind;
}
bool PlayerStopped(Actor& a, ActorCommand&) { return Stopped(a); }
void AsyncAnimation(Actor& a, ActorCommand& c) {
  PlayCommandAnimation(a, c);
  a.anim.asyncAnim = 1;
}
void AsyncWalk(Actor& a, ActorCommand&) {
  if (a.anim.walkAnim == 0) a.StartWalkAnimation();
}
void StartDelay(Actor& a, ActorCommand& c) {
  // The idle keeps the actor's animation going during the wait; DelayDone does the counting.
  a.PlayIdle();
  // The requested length stays in number while the countdown is used up. A delay of 3 ends at its
  // third test, and the first test can come in the same queue step as this start.
  c.values.countdown = c.values.number;
}
bool DelayDone(Actor&, ActorCommand& c) { return CountDown(c.values.countdown); }
// The sign carries the direction: a kind with index 5 is stored as 5 forwards and as -5 in
// reverse.
void SetWalkAnimation(Actor& a, ActorCommand& c) {
  AnimationKind kind = GetAnimationKind(a.CommandName(c));
  a.anim.walkAnimID = c.animation.reverse != 0 ? -kind : kind;
}
void DisableInterpolation(Actor& a, ActorCommand&) { a.anim.disableAnimInterpolation = 1; }
void EnableRotation(Actor& a, ActorCommand& c) {
  // The command says "on" while the field says "disabled", so the value is inverted: 0 stores 1,
  // and any other number stores 0. EnableIdle does the same for idles.
  a.walk.disableRotation = c.values.number == 0 ? 1 : 0;
}
void WalkRingEntry(Actor& a, ActorCommand& c) {
  const CommandAnimation& walk = c.animation;
  int32_t kind = GetAnimationKind(a.CommandName(c));
  // Packs the entry into one integer, with three flag bits below the kind. Kind 5 in reverse with
  // noBlendAfter gives 5 * 8 + 4 + 0 + 1 = 45. A reader has to undo it in the same layout.
  a.anim.walkAnimQueue[a.anim.walkAnimIn] =
      kind * 8 + (walk.reverse != 0) * 4 + (walk.noBlend != 0) * 2 + (walk.noBlendAfter != 0);
  a.anim.walkAnimIn = (a.anim.walkAnimIn + 1) % kWalkAnimRingSize;
}
void Nothing(Actor&, ActorCommand&) {}
// Records the kind in the entry. The wait itself is PlayerStopped, which looks at the player's
// state and not at this kind.
void ResolveKind(Actor& a, ActorCommand& c) {
  c.animation.resolvedKind = GetAnimationKind(a.CommandName(c));
}
bool NotBlending(Actor& a, ActorCommand&) { return a.player.state != kAnimationBlending; }
void Callback(Actor& a, ActorCommand& c) {
  if (c.call.callback != nullptr) c.call.callback(a);
}
void CallbackWithData(Actor& a, ActorCommand& c) {
  if (c.call.dataCallback != nullptr) c.call.dataCallback(a, c.call.data);
}
void ActivateLink(Actor& a, ActorCommand& c) {
  // Copied out of the pool into a local, so the references passed below do not depend on the
  // pool's storage during the call.
  const LinkTransform transform = a.CommandTransform(c);
  a.ActivateLink(a.CommandSecond(c), c.link.model, c.link.mode, c.link.texture, c.link.offset,
                 transform.orientation, transform.scale);
}
void DropLinks(Actor& a, ActorCommand&) { a.linking.linkCnt = 0; }
void SetState(Actor& a, ActorCommand& c) {
  // The links are dropped before the change, so SetState already finds none for this state.
  if (c.values.number == 4) a.linking.linkCnt = 0;
  a.SetState(c.values.number);
}
void AdventureAction(Actor& a, ActorCommand& c) {
  Gui().DoAdventureAction(a, c.values.number, a.CommandName(c));
}
void JustifyPosition(Actor& a, ActorCommand&);
void Place(Actor& a, ActorCommand& c) {
  // The actor jumps here, so blending is turned off for the next animation, as SetPosition does
  // too.
  a.PlaceAtPoint(a.CommandName(c), c.values.number, 0);
  a.anim.disableAnimInterpolation = 1;
}
void EnableIdle(Actor& a, ActorCommand& c) {
  a.anim.disableIdleAnims = c.values.number == 0 ? 1 : 0;
}
void ForcedIdle(Actor& a, ActorCommand& c) {
  CopyBoundedName(a.anim.idleAnimOverride, a.CommandName(c));
}
void CustomWalk(Actor& a, ActorCommand& c) {
  CopyBoundedName(a.anim.walkAnimOverride, a.CommandName(c));
  // A speed of 0 stands for the actor's own walk speed, read when the command runs. A later change
  // of walk.speed does not reach the stored override.
  a.anim.walkSpeedOverride = c.values.value != 0.0f ? c.values.value : a.walk.speed;
}
void ScrollAndZoom(Actor& a, ActorCommand& c) {
  AutoCameraOff = 1;
  // A negative screenX asks for the actor itself. Its position is raised by 300 units times
  // ActorScale and then projected, so the view aims above the base point. The projection gives
  // floats, which are saturated before use because converting an out-of-range float to int is
  // undefined.
  if (c.view.screenX < 0) {
    Vec3 raised = a.Position();
    raised.z += kActorScrollHeight * ActorScale;
    float px = 0.0f, py = 0.0f;
    ProjectToScreen(raised, &px, &py);
    StartViewScroll(SaturateToInt(px), SaturateToInt(py), kActorScrollSpeed);
  } else {
    StartViewScroll(c.view.screenX, c.view.screenY, kActorScrollSpeed);
  }
  SetZoomNow(c.view.zoom, c.view.zoomSpeed);
}
void ZoomOnly(Actor&, ActorCommand& c) {
  // Gives the camera back its automatic control, where ScrollAndZoom takes it away.
  AutoCameraOff = 0;
  SetZoomNow(c.view.zoom, c.view.zoomSpeed);
}
bool ZoomDone(Actor&, ActorCommand&) { return ZoomArrived(); }
void StartFade(Actor& a, ActorCommand&) { a.combat.fading = 1; }
void StartEffect(Actor& a, ActorCommand& c) {
  a.StartSpecialEffect(c.values.number, a.CommandName(c), a.CommandSecond(c));
}
void EndEffect(Actor& a, ActorCommand&) { a.EndSpecialEffect(); }
void SetPosition(Actor& a, ActorCommand& c) {
  const CommandValues& to = c.values;
  a.SetPosition(to.point.x, to.point.y, to.point.z, to.value, -1);
  a.anim.disableAnimInterpolation = 1;
}
void Scriptlet(Actor& a, ActorCommand& c) { BeginScriptlet(a.CommandName(c)); }
void ShowWalkRange(Actor&, ActorCommand&) { TheAiOverlay.showWalkRange = 1; }
void ShortPause(Actor& a, ActorCommand&) {
  TheAiOverlay.showWalkRange = 0;
  // The count lives in the queue and not in the entry. It is shared with the long pause, which
  // works because one command of an actor runs at a time and both set it at their start.
  a.queue.countdown = kShortPauseTicks;
  TheAiOverlay.showAttackRange = 1;
  TheAiOverlay.overlayTimer = kOverlayTicks;
}
bool ShortPauseDone(Actor& a, ActorCommand&) { return CountDown(a.queue.countdown); }
void LongPause(Actor& a, ActorCommand&) {
  a.queue.countdown = kLongPauseTicks;
  TheAiOverlay.showAttackRange = 1;
  TheAiOverlay.showEffectArea = 1;
  TheAiOverlay.overlayTimer = kOverlayTicks;
}
// Ends at the 45th test and then hides the two ranges that LongPause turned on. The short pause
// has no such clean-up: its attack range is still flagged as shown when its count runs out.
bool LongPauseDone(Actor& a, ActorCommand&) {
  a.queue.countdown = int32_t(uint32_t(a.queue.countdown) - 1u);
  if (a.queue.countdown >= 1) return false;
  TheAiOverlay.showAttackRange = 0;
  TheAiOverlay.showEffectArea = 0;
  TheAiOverlay.overlayTimer = kOverlayAfterPause;
  return true;
}
// A handshake with the code that runs counter attacks. The ready flag is lowered at each test and
// raised again once this actor has no pending effects, the attacker is free and counters remain.
// The command ends when none remain, which also resets the attacker id to -1.
bool CountersDone(Actor& a, ActorCommand&) {
  TheEnemyTurn.counterReady = 0;
  GameObject* found = FindObjectById(TheEnemyTurn.counterAttackerId);
  Actor* attacker =
      found != nullptr && found->IsActor() != 0 ? static_cast<Actor*>(found) : nullptr;
  // An attacker that is missing or is no actor does not hold up the wait. One that exists is busy
  // while its queue is not idle or its walkTm is above 0.
  bool attackerBusy = attacker != nullptr && (!attacker->IsIdle() || attacker->combat.walkTm > 0);
  if (a.combat.fighting > 0 || attackerBusy) return false;
  if (TheEnemyTurn.pendingCounters < 1) {
    TheEnemyTurn.counterAttackerId = -1;
    return true;
  }
  // Still not done: the raised flag announces that the next counter may begin, and the following
  // tests watch for it to finish.
  TheEnemyTurn.counterReady = 1;
  return false;
}

// The start action is called without a null test, so every table row must have one; the completion
// test may be left out. Rows are found by position, so a new code has to be added at the index
// equal to its number.
struct CommandHandlers {
  StartAction start;
  DoneTest done;  // null: done at its first test
};

// Codes 0 to 52 in order.
constexpr CommandHandlers kCommandTable[kHighestCommandCode + 1] = {
    {StartWalk, WalkDone},                  // 0 walk to a walk-map point
    {StartCombatMove, nullptr},             // 1 combat move begins
    {EndCombatMove, nullptr},               // 2 combat move ends
    {StartIdle, EnterPathDone},             // 3 enter an animation path
    {StartIdle, LeavePathDone},             // 4 leave an animation path
    {AddPending, nullptr},                  // 5 projectile or effect launched
    {ReleasePending, nullptr},              // 6 projectile or effect ended
    {StartIdle, nullptr},                   // 7 no operation
    {StartIdle, OtherActorIdle},            // 8 wait for another actor
    {FloorTag, nullptr},                    // 9 floor tag
    {OccupyCell, nullptr},                  // 10 occupy a combat cell
    {CarriedWeapon, nullptr},               // 11 re-hold the carried weapon
    {StartIdle, PathFree},                  // 12 wait until an animation path is free
    {UseHealItem, nullptr},                 // 13 use a healing item
    {StartIdle, nullptr},                   // 14 idle
    {AsyncIdle, nullptr},                   // 15 idle without waiting
    {SetAngle, nullptr},                    // 16 set heading
    {StartStraight, StraightDone},          // 17 straight move
    {StartTurn, TurnDone},                  // 18 turn
    {PlayCommandAnimation, PlayerStopped},  // 19 play and wait
    {AsyncAnimation, nullptr},              // 20 play without waiting
    {AsyncWalk, nullptr},                   // 21 start the walk animation
    {StartDelay, DelayDone},                // 22 wait
    {SetWalkAnimation, nullptr},            // 23 set the walk animation
    {DisableInterpolation, nullptr},        // 24 no blending for the next animation
    {EnableRotation, nullptr},              // 25 turning during straight moves
    {WalkRingEntry, nullptr},               // 26 walk-animation ring entry
    {Nothing, PlayerStopped},               // 27 wait for the animation
    {ResolveKind, PlayerStopped},           // 28 wait for a named animation
    {Nothing, NotBlending},                 // 29 wait for blending to end
    {Callback, nullptr},                    // 30 callback
    {CallbackWithData, nullptr},            // 31 callback with data
    {ActivateLink, nullptr},                // 32 activate a link
    {DropLinks, nullptr},                   // 33 drop all links
    {SetState, nullptr},                    // 34 set state
    {AdventureAction, nullptr},             // 35 adventure action
    {JustifyPosition, nullptr},             // 36 justify position
    {Place, nullptr},                       // 37 place at an area point
    {EnableIdle, nullptr},                  // 38 idles on or off
    {ForcedIdle, nullptr},                  // 39 forced idle
    {CustomWalk, nullptr},                  // 40 custom walk
    {ScrollAndZoom, ZoomDone},              // 41 scroll and zoom
    {ZoomOnly, ZoomDone},                   // 42 zoom
    {StartIdle, ZoomDone},                  // 43 wait for the zoom
    {StartFade, nullptr},                   // 44 start the death fade
    {StartEffect, nullptr},                 // 45 start a special effect
    {EndEffect, nullptr},                   // 46 end the special effect
    {SetPosition, nullptr},                 // 47 set position
    {Scriptlet, nullptr},                   // 48 start a scriptlet
    {ShowWalkRange, nullptr},               // 49 show the walk range
    {ShortPause, ShortPauseDone},           // 50 attack range, short pause
    {LongPause, LongPauseDone},             // 51 attack and effect ranges, long pause
    {StartIdle, CountersDone},              // 52 wait for counter attacks
};
// Any other code idles and is done at once.
constexpr CommandHandlers kUnknownCommand = {StartIdle, nullptr};

// The range test has to precede the table access. QueueCommand stores -1 for a code too large for
// the entry, and that ends up at the unknown command here.
const CommandHandlers& HandlersOf(int32_t code) {
  if (code < 0 || code > kHighestCommandCode) return kUnknownCommand;
  return kCommandTable[code];
}

// The root bone's place under the current pose minus its rest place, in the world: what the
// position takes over so that the model stays where it is seen.
void JustifyPosition(Actor& a, ActorCommand&) {
  // Set before the early returns, so blending is off for the next animation even when the position
  // cannot be corrected.
  a.anim.disableAnimInterpolation = 1;
  if (a.model == nullptr || a.model->BoneTable == nullptr || a.model->boneCount <= 0) return;
  // The output poses are preferred, being what the player last produced; without them the target
  // poses stand in.
  const BonePose* poses = a.player.output != nullptr ? a.player.output : a.player.to;
  if (poses == nullptr || a.player.bufferPoses <= 0) return;
  const Vec3& pivot = a.model->BoneTable[0];
  const float* b = poses[0].b;
  // The pose holds its 3x3 part by columns, followed by the translation in b[9] to b[11]. The x
  // row is therefore b[0], b[3], b[6], whereas the Mat3 used below is read by rows.
  Vec3 posed = {b[0] * pivot.x + b[3] * pivot.y + b[6] * pivot.z + b[9],
                b[1] * pivot.x + b[4] * pivot.y + b[7] * pivot.z + b[10],
                b[2] * pivot.x + b[5] * pivot.y + b[8] * pivot.z + b[11]};
  Mat3 local;
  Vec3 localTranslation;
  a.model->GetLocalTransform(&local, &localTranslation);
  Mat3 turn = MakeModelRotation(*a.angle + a.display.angleAdd, ActorScale);
  Mat3 full;
  Mat3Multiply(full, turn, local);
  // A difference of two points is unaffected by a translation, which is why localTranslation is
  // not added: it would cancel out. Rotation and scale do matter, so the difference goes through
  // the full matrix. A root bone in its rest place gives zero, and the actor stays put.
  Vec3 d = Minus(posed, pivot);
  *a.x += full[0] * d.x + full[1] * d.y + full[2] * d.z;
  *a.y += full[3] * d.x + full[4] * d.y + full[5] * d.z;
  *a.z += full[6] * d.x + full[7] * d.y + full[8] * d.z;
}

// Fills the animation form.
void AnimationForm(ActorCommand& c, int32_t isKind, int32_t reverse, int32_t loopCount,
                   int32_t silent) {
  // The whole form is assigned, so noBlend, noBlendAfter and resolvedKind return to 0. Flags are
  // reduced to 0 or 1 before they are narrowed to a byte; a plain cast would turn 256 into 0.
  c.animation = {
      uint8_t(isKind != 0 ? 1 : 0), uint8_t(reverse != 0 ? 1 : 0), 0, 0, 0, loopCount, silent};
}

}  // namespace

// One entry can pass through here more than once: StopQueue releases a pending entry, and
// QueueCommand releases the same slot when it is used again. Releasing a handle that was already
// given back therefore has to do no harm.
void ReleaseCommandTexts(ActorCommand& command, CommandPool& pool) {
  pool.Release(command.name);
  pool.Release(command.second);
  pool.Release(command.transform);
}

// Frees what an entry owns beyond its texts. The code tells which form the entry holds, so it must
// still be the old command's code when this is called.
void ReleaseCommandResources(ActorCommand& command, CommandPool& pool) {
  ReleaseCommandTexts(command, pool);
  if (command.code == kCmdActivateLink) {
    ReleaseModel(command.link.model);
    ReleaseAnimatedTexture(command.link.texture);
  }
  if (command.code == kCmdCallbackWithData) {
    CommandCallback& call = command.call;
    if (call.data != nullptr && call.deleter != nullptr) call.deleter(call.data);
    // Cleared so that a second release of the same slot does not call the deleter twice.
    call.data = nullptr;
    call.deleter = nullptr;
  }
}

// The text belongs to the entry and is good for as long as the entry keeps it, so a caller that
// needs the name for longer has to copy it, as ForcedIdle does.
const char* Actor::CommandName(const ActorCommand& command) const {
  return queue.pool.Text(command.name);
}

const char* Actor::CommandSecond(const ActorCommand& command) const {
  return queue.pool.Text(command.second);
}

LinkTransform Actor::CommandTransform(const ActorCommand& command) const {
  // These defaults, no rotation and a scale of 1, are what a command without a stored transform
  // gets. The bytes are copied with memcpy, which asks nothing of their alignment in the pool.
  LinkTransform transform = {IdentityMat3, 1.0f};
  if (const void* bytes = queue.pool.Bytes(command.transform))
    std::memcpy(&transform, bytes, sizeof transform);
  return transform;
}

int32_t Actor::PendingCommandCount() const {
  // Adding the ring size keeps the difference from going negative after a wrap: with cmdIn 3 and
  // cmdOut 510 the result is (3 - 510 + 512) % 512 = 5. The running command is not counted, since
  // cmdOut has already passed it.
  return (queue.cmdIn - queue.cmdOut + kCommandRingSize) % kCommandRingSize;
}

ActorCommand* Actor::QueueCommand(int32_t code) {
  ActorCommand& slot = queue.commands[queue.cmdIn];
  // One slot stays free, because equal indices mean an empty ring and a full one would look the
  // same; at most 511 commands can wait. The second test protects the running entry, to which a
  // handler may hold a reference.
  if (PendingCommandCount() >= kCommandRingSize - 1 || &slot == queue.currentCommand) {
    GameLogPrintf("Actor %s: command queue full, command %d refused", GetName(), code);
    return nullptr;
  }
  // This is where a finished command's remaining resources go. Its link model, texture or callback
  // data stay with the slot until the ring comes round to it, so they can outlive the command by a
  // long time.
  ReleaseCommandResources(slot, queue.pool);
  slot = ActorCommand();
  // Codes that do not fit the entry are unknown codes all the same.
  slot.code = code >= INT16_MIN && code <= INT16_MAX ? int16_t(code) : int16_t(-1);
  // The entry is pending from here on, though its parameters are still at their defaults. Callers
  // fill it through the returned pointer before the queue steps again.
  queue.cmdIn = NextIndex(queue.cmdIn);
  return &slot;
}

ActorCommand* Actor::QueueNamedCommand(int32_t code, const char* name, int32_t nameSize,
                                       const char* second, const LinkTransform* transform) {
  // The texts go to the pool first: a refusal leaves the ring as it was.
  CommandText texts[3] = {};
  // Stops at the first text that does not fit. Handles not reached keep their initial value, so
  // the clean-up below can release the three of them alike.
  const bool stored =
      queue.pool.StoreText(name, nameSize, &texts[0]) &&
      queue.pool.StoreText(second, kCommandNameSize, &texts[1]) &&
      (transform == nullptr || queue.pool.StoreBytes(transform, sizeof *transform, &texts[2]));
  // The ring can refuse as well, in which case texts that were stored have to be given back.
  // QueueCommand logs that case itself, so the message below is for the pool alone.
  ActorCommand* c = stored ? QueueCommand(code) : nullptr;
  if (c == nullptr) {
    if (!stored)
      GameLogPrintf("Actor %s: no room for the names of command %d, refused", GetName(), code);
    for (CommandText& text : texts) queue.pool.Release(text);
    return nullptr;
  }
  // Assigned after QueueCommand, which resets the slot and would wipe handles set earlier.
  c->name = texts[0];
  c->second = texts[1];
  c->transform = texts[2];
  return c;
}

// While a start action or a completion test runs, its entry's names stay: they may be read after
// the handler has cleared the queue. The entries that finished meanwhile give them back when
// the last handler of this actor returns.
class Actor::HandlerScope {
 public:
  // A depth and not a flag, because a handler can lead to another handler of the same actor. The
  // inner one must not release names that the outer one may still read.
  explicit HandlerScope(Actor& actor) : actor_(actor) { ++actor_.handlerDepth; }
  // The body of a destructor runs before the members are destroyed, so keepActor_ still holds the
  // actor's memory while the retired names are released.
  ~HandlerScope() {
    if (--actor_.handlerDepth == 0) actor_.ReleaseRetiredTexts();
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  DeferDestruction keepActor_;  // a handler may destroy the actor: its memory stays till here
  Actor& actor_;
};

// Outside a handler the names go back at once. Inside one, just the index is noted, and
// ReleaseRetiredTexts deals with it when the outermost scope ends.
void Actor::RetireCommand(ActorCommand& command) {
  if (handlerDepth == 0) {
    ReleaseCommandTexts(command, queue.pool);
    return;
  }
  // A full list leaves the names to the entry's next use.
  if (retiredCount < kRetiredCommandCount)
    retiredCommands[retiredCount++] = int16_t(&command - queue.commands);
}

void Actor::ReleaseRetiredTexts() {
  for (int32_t i = 0; i < retiredCount; ++i) {
    const int32_t index = retiredCommands[i];
    // An entry queued again since belongs to its new command.
    const bool pending =
        (index - queue.cmdOut + kCommandRingSize) % kCommandRingSize < PendingCommandCount();
    // The entry now running is not pending either, so it needs a test of its own to keep its
    // names.
    if (!pending && &queue.commands[index] != queue.currentCommand)
      ReleaseCommandTexts(queue.commands[index], queue.pool);
  }
  retiredCount = 0;
}

// Retires the finished entry and starts the next. The new entry becomes current and cmdOut moves
// on before the start action runs: StartWalk looks at cmdOut for the following command, and a
// handler that stops the queue must not find its own entry among the pending ones.
void Actor::ExecuteNextCommand() {
  if (queue.currentCommand != nullptr) RetireCommand(*queue.currentCommand);
  if (queue.cmdIn == queue.cmdOut) {
    queue.currentCommand = nullptr;
    return;
  }
  ActorCommand* command = &queue.commands[queue.cmdOut];
  queue.currentCommand = command;
  queue.cmdOut = NextIndex(queue.cmdOut);
  // Declared after the entry is made current, and ended after the start action returns, so the
  // names that action reads survive a StopQueue made from inside it.
  HandlerScope running(*this);
  HandlersOf(command->code).start(*this, *command);
}

bool Actor::IsCommandDone() {
  // With nothing running the answer is false, so false alone does not mean that a command is busy.
  if (queue.currentCommand == nullptr) return false;
  DoneTest done = HandlersOf(queue.currentCommand->code).done;
  if (done == nullptr) return true;
  HandlerScope running(*this);
  return done(*this, *queue.currentCommand);
}

// Drops the pending commands with their resources, including callback data, which is deleted
// without the callback having run. It may be called from a handler of this same actor.
void Actor::StopQueue() {
  for (int32_t i = queue.cmdOut; i != queue.cmdIn; i = NextIndex(i))
    ReleaseCommandResources(queue.commands[i], queue.pool);
  // The ring is emptied where it stands and not reset to index 0. The next append then goes to a
  // slot beyond the running entry, whose contents a handler may still be using.
  queue.cmdOut = queue.cmdIn;
  // The current entry keeps its data and link uses: its start action may be the caller.
  if (queue.currentCommand != nullptr) RetireCommand(*queue.currentCommand);
  queue.currentCommand = nullptr;
  // Release commands that were waiting have been dropped with the rest. Left as it was, the count
  // might never come down, and CountersDone would wait on it.
  combat.fighting = 0;
  combat.walking = 0;
  // These flags and counterReady are shared and not kept per actor, so stopping one actor's queue
  // clears them for the others as well.
  TheAiOverlay.showWalkRange = 0;
  TheAiOverlay.showEffectArea = 0;
  TheAiOverlay.showAttackRange = 0;
  TheEnemyTurn.counterReady = 0;
}

// Starting from rest, a command gets its first test in the next step; after that, a finished
// command hands over within the step. Take a set heading followed by a delay of 2: step one sets
// the heading, step two starts the delay and counts once, step three ends it and the actor idles.
void Actor::StepQueue() {
  if (queue.currentCommand == nullptr) {
    if (queue.cmdIn != queue.cmdOut) ExecuteNextCommand();
    return;
  }
  for (int32_t started = 0; queue.currentCommand != nullptr; ++started) {
    // Returning here leaves the current command in place, so the next step resumes by testing it
    // again.
    if (started >= kMaxStartsPerStep || !IsCommandDone()) return;
    ExecuteNextCommand();
  }
  // Reached when no command is current any more, because the ring ran dry or a handler stopped the
  // queue.
  PlayIdle();
}

Vec3 Actor::GetPlannedPosition() const {
  const auto isMove = [](const ActorCommand& c) {
    return c.code == kCmdWalkTo || c.code == kCmdStraightMove;
  };
  // Nothing pending: a move still running is the plan (its entry is the one the scan would
  // read first).
  if (queue.cmdIn == queue.cmdOut)
    return queue.currentCommand != nullptr && isMove(*queue.currentCommand)
               ? queue.currentCommand->values.point
               : Position();
  // From the entry before the read index back to the write index, wrapping below 0.
  for (int32_t i = (queue.cmdOut + kCommandRingSize - 1) % kCommandRingSize;;
       i = (i + kCommandRingSize - 1) % kCommandRingSize) {
    if (isMove(queue.commands[i])) return queue.commands[i].values.point;
    if (i == queue.cmdIn) break;
  }
  return Position();
}

// --- Appends ---

void Actor::QueueWalkPoint(const Vec3& target) {
  // A refused append gives null, and the request is then dropped. The method returns nothing, so
  // its caller learns of it from the log alone.
  if (ActorCommand* c = QueueCommand(kCmdWalkTo)) c->values.point = target;
}
void Actor::QueueCombatMoveStart() { QueueCommand(kCmdCombatMoveStart); }
void Actor::QueueCombatMoveEnd() { QueueCommand(kCmdCombatMoveEnd); }
void Actor::QueueEnterAniPath(const char* pathName, int32_t farX, int32_t farY) {
  if (ActorCommand* c = QueueNamedCommand(kCmdEnterAniPath, pathName)) c->path = {farX, farY};
}
void Actor::QueueLeaveAniPath(const char* pathName) {
  QueueNamedCommand(kCmdLeaveAniPath, pathName);
}
void Actor::QueueAddPendingEffect() { QueueCommand(kCmdAddPendingEffect); }
void Actor::QueueReleasePendingEffect() { QueueCommand(kCmdReleasePendingEffect); }
// Held at 0 because StopQueue clears the count while effects may still be under way; a late
// release would otherwise make it negative and hide the next effect from a test for more than 0.
void Actor::ReleasePendingEffect() { combat.fighting = std::max(combat.fighting - 1, 0); }
void Actor::QueueWaitForActor(const char* actorName) {
  QueueNamedCommand(kCmdWaitForActor, actorName);
}
void Actor::QueueFloorTag(int32_t tag) {
  if (ActorCommand* c = QueueCommand(kCmdFloorTag)) c->values.number = tag;
}
void Actor::QueueOccupyCell(int32_t column, int32_t row) {
  if (ActorCommand* c = QueueCommand(kCmdOccupyCell)) {
    c->values.number = column;
    c->values.row = row;
  }
}
void Actor::QueueUpdateCarriedWeapon() { QueueCommand(kCmdUpdateCarriedWeapon); }
void Actor::QueueWaitForAniPath(const char* pathName) {
  QueueNamedCommand(kCmdWaitForAniPath, pathName);
}
void Actor::QueueUseHealItem(GameObject* user, GameObject* target, GameObject* item) {
  if (ActorCommand* c = QueueCommand(kCmdUseHealItem)) {
    // Ids are queued because an object may be gone by the time the command runs. A null object is
    // stored as -1.
    c->ids = {user != nullptr ? user->id : -1, target != nullptr ? target->id : -1,
              item != nullptr ? item->id : -1};
  }
}
void Actor::QueueIdle() { QueueCommand(kCmdIdle); }
void Actor::QueueAsyncIdle() { QueueCommand(kCmdAsyncIdle); }
void Actor::QueueSetAngle(float heading) {
  if (ActorCommand* c = QueueCommand(kCmdSetAngle)) c->values.value = heading;
}
void Actor::QueueStraightMove(const Vec3& target) {
  if (ActorCommand* c = QueueCommand(kCmdStraightMove)) c->values.point = target;
}
void Actor::QueueTurn(float heading) {
  if (ActorCommand* c = QueueCommand(kCmdTurn)) c->values.value = heading;
}
void Actor::QueueAdjustAngle() {
  // The heading is taken now, not when the turn runs, so commands queued earlier that move the
  // actor are not allowed for. Without a path heading nothing is queued.
  float heading = 0.0f;
  if (CurrentPathHeading(&heading)) QueueTurn(heading);
}
void Actor::QueueAnimationByName(const char* name, int32_t reverse, int32_t loopCount,
                                 int32_t silent) {
  if (ActorCommand* c = QueueNamedCommand(kCmdAnimation, name))
    AnimationForm(*c, 0, reverse, loopCount, silent);
}
void Actor::QueueAnimationByKind(const char* kindName, int32_t reverse, int32_t loopCount,
                                 int32_t silent) {
  if (ActorCommand* c = QueueNamedCommand(kCmdAnimation, kindName))
    AnimationForm(*c, 1, reverse, loopCount, silent);
}
void Actor::QueueStateAnimation(AnimationKind kind, int32_t reverse, int32_t loopCount,
                                int32_t silent) {
  // The name is taken from the table of the state at the time of queueing, while
  // QueueAnimationByKind leaves the lookup until the command runs. Behind a queued state change
  // the two can play different animations. The clamp keeps the index inside the table.
  const char* name = CurrentTable().names[std::clamp(kind, 0, kAnimationKindCount - 1)];
  QueueAnimationByName(name, reverse, loopCount, silent);
}
void Actor::QueueAsyncAnimationByName(const char* name, int32_t reverse, int32_t loopCount,
                                      int32_t silent) {
  if (ActorCommand* c = QueueNamedCommand(kCmdAsyncAnimation, name))
    AnimationForm(*c, 0, reverse, loopCount, silent);
}
void Actor::QueueAsyncAnimationByKind(const char* kindName, int32_t reverse, int32_t loopCount,
                                      int32_t silent) {
  if (ActorCommand* c = QueueNamedCommand(kCmdAsyncAnimation, kindName))
    AnimationForm(*c, 1, reverse, loopCount, silent);
}
void Actor::QueueAsyncWalk() { QueueCommand(kCmdAsyncWalk); }
void Actor::QueueDelay(int32_t ticks) {
  if (ActorCommand* c = QueueCommand(kCmdDelay)) c->values.number = ticks;
}
void Actor::QueueSetWalkAnimation(const char* kindName, int32_t reverse) {
  if (ActorCommand* c = QueueNamedCommand(kCmdSetWalkAnimation, kindName))
    AnimationForm(*c, 1, reverse, 0, 0);
}
void Actor::QueueDisableInterpolation() { QueueCommand(kCmdDisableInterpolation); }
void Actor::QueueEnableRotation(int32_t on) {
  if (ActorCommand* c = QueueCommand(kCmdEnableRotation)) c->values.number = on;
}
void Actor::QueueWalkAnimation(const char* kindName, int32_t reverse, int32_t noBlend,
                               int32_t noBlendAfter) {
  if (ActorCommand* c = QueueNamedCommand(kCmdWalkAnimation, kindName)) {
    AnimationForm(*c, 1, reverse, 0, 0);
    // Set after AnimationForm, which resets both flags.
    c->animation.noBlend = noBlend != 0 ? 1 : 0;
    c->animation.noBlendAfter = noBlendAfter != 0 ? 1 : 0;
  }
}
void Actor::QueueWaitForAnimation() { QueueCommand(kCmdWaitForAnimation); }
void Actor::QueueWaitForNamedAnimation(const char* kindName) {
  if (ActorCommand* c = QueueNamedCommand(kCmdWaitForNamedAnimation, kindName))
    AnimationForm(*c, 1, 0, 0, 0);
}
void Actor::QueueWaitForInterpolation() { QueueCommand(kCmdWaitForInterpolation); }
void Actor::QueueCallback(ActorCallback function) {
  if (ActorCommand* c = QueueCommand(kCmdCallback)) c->call = {function, nullptr, nullptr, nullptr};
}
void Actor::QueueCallbackWithData(ActorDataCallback function, void* data,
                                  CommandDataDeleter deleter) {
  // The queue owns the data from this call on, even when it refuses. The deleter runs when the
  // slot is used again or when the command is dropped before it ran, so with a deleter given
  // neither the caller nor the callback may free the data.
  ActorCommand* c = QueueCommand(kCmdCallbackWithData);
  if (c == nullptr) {
    // Refused: the data is still the queue's to free.
    if (data != nullptr && deleter != nullptr) deleter(data);
    return;
  }
  c->call = {nullptr, function, data, deleter};
}
void Actor::QueueActivateLink(const char* linkPointName, ModelTemplate* linkModel, int32_t linkMode,
                              AnimatedTexture* linkTexture, const Vec3& linkOffset,
                              const Mat3& linkOrientation, float linkScale) {
  const LinkTransform transform = {linkOrientation, linkScale};
  // The link point's name travels as the second text, with no first one, and ActivateLink reads it
  // back from there.
  ActorCommand* c =
      QueueNamedCommand(kCmdActivateLink, nullptr, kCommandNameSize, linkPointName, &transform);
  if (c == nullptr) return;
  // The uses are added after the append has succeeded, so a refusal leaves nothing to release.
  // ReleaseCommandResources gives them back with the slot.
  c->link = {AddModelUse(linkModel), AddAnimatedTextureUse(linkTexture), linkMode, linkOffset};
}
void Actor::QueueDeactivateAllLinks() { QueueCommand(kCmdDeactivateAllLinks); }
void Actor::QueueState(int32_t newState) {
  // In combat, states 0 and 1 become 7 and 8. CombatMode is read while queueing, so a change of
  // mode before the command runs does not alter the stored state.
  if (CombatMode != 0 && (newState == 0 || newState == 1)) newState += 7;
  if (ActorCommand* c = QueueCommand(kCmdSetState)) c->values.number = newState;
}
void Actor::QueueScriptFunction(int32_t actionKind, const char* actionText) {
  // Uses the larger text limit, since an action text need not be as short as a name.
  if (ActorCommand* c = QueueNamedCommand(kCmdAdventureAction, actionText, kCommandTextSize))
    c->values.number = actionKind;
}
void Actor::QueueJustifyPosition() { QueueCommand(kCmdJustifyPosition); }
void Actor::QueuePlace(const char* areaName, int32_t pointIndex) {
  if (ActorCommand* c = QueueNamedCommand(kCmdPlace, areaName)) c->values.number = pointIndex;
}
void Actor::QueueEnableIdle(int32_t on) {
  if (ActorCommand* c = QueueCommand(kCmdEnableIdle)) c->values.number = on;
}
void Actor::QueueSetIdleAnimation(const char* name) {
  QueueNamedCommand(kCmdSetIdleAnimation, name);
}
void Actor::QueueSetCustomWalk(const char* name, float walkSpeedValue) {
  if (ActorCommand* c = QueueNamedCommand(kCmdCustomWalk, name)) c->values.value = walkSpeedValue;
}
void Actor::QueueScrollAndZoom(float zoomTarget, float speedValue, int32_t px, int32_t py) {
  // A negative px makes the command scroll to the actor, wherever it stands when the command
  // starts; py is then not used.
  if (ActorCommand* c = QueueCommand(kCmdScrollAndZoom)) c->view = {zoomTarget, speedValue, px, py};
}
void Actor::QueueZoom(float zoomTarget, float speedValue) {
  if (ActorCommand* c = QueueCommand(kCmdZoom)) c->view = {zoomTarget, speedValue, 0, 0};
}
void Actor::QueueWaitForZoom() { QueueCommand(kCmdWaitForZoom); }
void Actor::QueueStartFade() { QueueCommand(kCmdStartFade); }
void Actor::QueueStartSpecialEffect(int32_t kind, const char* firstName, const char* secondName) {
  if (ActorCommand* c =
          QueueNamedCommand(kCmdStartSpecialEffect, firstName, kCommandNameSize, secondName))
    c->values.number = kind;
}
void Actor::QueueEndSpecialEffect() { QueueCommand(kCmdEndSpecialEffect); }
void Actor::QueueSetPosition(float px, float py, float pz, float heading) {
  if (ActorCommand* c = QueueCommand(kCmdSetPosition)) {
    c->values.point = {px, py, pz};
    c->values.value = heading;
  }
}
void Actor::QueueScriptlet(const char* scriptletName) {
  QueueNamedCommand(kCmdScriptlet, scriptletName);
}
void Actor::QueueShowWalkRange() { QueueCommand(kCmdShowWalkRange); }
void Actor::QueueShortPause() { QueueCommand(kCmdShortPause); }
void Actor::QueueLongPause() { QueueCommand(kCmdLongPause); }
void Actor::QueueWaitForCounters() { QueueCommand(kCmdWaitForCounters); }
