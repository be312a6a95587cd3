// The twelve wait kinds, each tested once per step while the scriptlet waits (and first in the
// step of the command that set it, so a condition that already holds costs no tick).
#include <cmath>

#include "core/input.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/scriptlets/scriptlet_internal.h"

namespace {

// The type code is checked before the cast, so an object of another type sharing the name counts
// as not found.
ActiveBitmapAnimation* NamedBackgroundAnimation(const char* name) {
  GameObject* object = FindObjectByName(name);
  if (object == nullptr || object->GetTypeCode() != kTypeActiveBitmapAnimation) return nullptr;
  return static_cast<ActiveBitmapAnimation*>(object);
}

// Ends on its first test whatever happens: it only starts the walk, and a refused walk is reported
// without holding the script. Waiting for the actor to come to rest is ActorSettled's part.
bool Walk(Scriptlet& s) {
  Actor* actor = FindActor(s.actorName);
  const ScriptletPoint* point = FindScriptletPoint(s, s.pointName);
  if (actor == nullptr || point == nullptr) return true;
  if (!actor->WalkToMapPosition(point->x, point->y, NormalisedHeading(point->angle), 1))
    ReportMessage("Actor: %s -> unable to walk to: %s\n", s.actorName, s.pointName);
  return true;
}

// A missing actor counts as settled, so the script goes on instead of waiting for the bound.
bool ActorSettled(Scriptlet& s) {
  Actor* actor = FindActor(s.actorName);
  return actor == nullptr || actor->IsIdle();
}

bool AnimationByName(Scriptlet& s) {
  if (Actor* actor = FindActor(s.actorName))
    actor->QueueAnimationByName(s.objectName, s.countB, s.countA, 0);
  return true;
}

bool AnimationByKind(Scriptlet& s) {
  if (Actor* actor = FindActor(s.actorName))
    actor->QueueAnimationByKind(s.objectName, 0, s.countA, 0);
  return true;
}

bool Impulse(Scriptlet& s) {
  if (ActiveBitmapAnimation* animation = NamedBackgroundAnimation(s.objectName))
    animation->Impulse(s.countA);
  return true;
}

bool BackgroundAnimation(Scriptlet& s) {
  ActiveBitmapAnimation* animation = NamedBackgroundAnimation(s.objectName);
  if (animation == nullptr) return true;
  // With countA set, each test scrolls again, so the view follows a moving animation. For x 100
  // and a first frame 40 wide, the horizontal scroll is 100 - 320 + 20 = -200.
  if (s.countA != 0 && animation->frames != nullptr && animation->frames->frameCount > 0) {
    int32_t x = animation->pos_x != nullptr ? *animation->pos_x : 0;
    int32_t y = animation->pos_y != nullptr ? *animation->pos_y : 0;
    TheBitmapEngine.SetScroll(x - 320 + animation->frames->FrameWidth(0) / 2,
                              y - 240 + animation->frames->FrameHeight(0) / 2);
  }
  int32_t state = animation->state != nullptr ? *animation->state : 0;
  return (state == kAnimationAtRest || state == kAnimationHeld) && animation->moveStep == 0.0f;
}

// A countA of 2 fails the tests that see 2 and 1 and ends on the one that sees 0; zero or less
// ends at once.
bool Delay(Scriptlet& s) {
  bool ended = s.countA < 1;
  --s.countA;
  return ended;
}

// countA latches a click and countB counts the lines left. A click only sets the latch; the first
// later test without a click asks for the next line, then clears the latch. With countB at 2, the
// second successful move ends the wait.
bool Dialog(Scriptlet& s) {
  if (Gui().AdvanceDialog() != 0) {
    Gui().SetDialogSpeakerMarker(0);
    return true;
  }
  bool click = MouseClicked(1) != 0;
  if (s.countA == 0 || click) {
    if (click) s.countA = 1;
    return false;
  }
  bool ended = false;
  if (Gui().NextDialogLine() != 0) {
    --s.countB;
    if (s.countB < 1) {
      Gui().SetDialogSpeakerMarker(0);
      ended = true;
    }
  }
  s.countA = 0;
  return ended;
}

// The comparison is exact, so a level that never lands on valueA is left to the tick bound.
bool Fade(Scriptlet& s) { return FadeLevel == s.valueA; }

// countA holds the height to put back once the panorama is closed. From height 4 the tests see 2,
// 0 and -2, and the third ends the wait.
bool PanoramaOff(Scriptlet& s) {
  gui_panorama_height -= 2;
  if (gui_panorama_height >= 0) return false;
  gui_panorama_height = s.countA;
  gui_panorama = 0;
  return true;
}

bool ActorHeight(Scriptlet& s) {
  Actor* actor = FindActor(s.targetActor);
  if (actor == nullptr) return true;
  float step = s.valueA, target = s.valueB, z = *actor->z;
  // From z 0 with step 4 and target 10, two tests move to 4 and 8; the third finds 2 left and sets
  // 10 exactly, so the height never overshoots.
  if (std::fabs(target - z) > step) {
    *actor->z = z + (target > z ? step : -step);
    return false;
  }
  actor->SetPosition(*actor->x, *actor->y, target, *actor->angle, -1);
  return true;
}

using WaitTest = bool (*)(Scriptlet&);
struct WaitRule {
  WaitTest test;
  bool bounded;  // can never end by itself: given up after kScriptletWaitBound ticks
};
// By kind; WAIT_NONE is met only after a hold, and lets the next line run.
constexpr WaitRule kWaitRules[] = {
    {[](Scriptlet&) { return true; }, false},
    {Walk, false},
    {ActorSettled, true},
    {AnimationByName, false},
    {AnimationByKind, false},
    {Impulse, false},
    {BackgroundAnimation, true},
    {Delay, false},
    {Dialog, false},
    {Fade, true},
    {PanoramaOff, true},
    {ActorHeight, true},
};
// Catches a kind added without its row, but not rows out of order: the table is indexed by
// waitKind.
static_assert(sizeof kWaitRules / sizeof kWaitRules[0] == WAIT_ACTOR_HEIGHT + 1);

}  // namespace

bool EvaluateScriptletWait(Scriptlet& s) {
  if (s.waitKind > WAIT_ACTOR_HEIGHT) return true;
  const WaitRule& rule = kWaitRules[s.waitKind];
  if (rule.test(s)) return true;
  // Only failed tests of bounded kinds are counted. Giving up returns true like a normal end, so
  // the caller can't tell them apart.
  if (!rule.bounded || ++s.waitTicks < kScriptletWaitBound) return false;
  ReportMessage("Scriptlet wait given up after %d ticks: %s", kScriptletWaitBound, s.line);
  return true;
}
