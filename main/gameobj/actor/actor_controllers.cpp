// The actor controllers' per-tick work, their creation by name and their attribute lists.
#include "main/gameobj/actor/actor_controllers.h"

#include <cmath>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/script_calls.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/world_list.h"

namespace {

// A link restored from a save may name a deleted or a non-actor object: only actors with their
// bound position count.
Actor* AsActor(GameObject* object) {
  // The type is asked before the cast, since static_cast checks nothing. The four pointers are
  // tested because callers dereference them straight away.
  if (object == nullptr || object->IsActor() == 0) return nullptr;
  auto* actor = static_cast<Actor*>(object);
  if (actor->x == nullptr || actor->y == nullptr || actor->z == nullptr || actor->angle == nullptr)
    return nullptr;
  return actor;
}

Actor* NamedActor(const char* name) {
  return name != nullptr ? AsActor(FindObjectByName(name)) : nullptr;
}

}  // namespace

// The link is tested anew on each call, so a caller should take the result once and check it for
// null.
Actor* cAttachActors::Base() const { return AsActor(baseActor); }
Actor* cAttachActors::Linked() const { return AsActor(linkedActor); }

void cAttachActors::Apply() {
  Actor* base = Base();
  Actor* linked = Linked();
  if (base == nullptr || linked == nullptr) return;
  // The offset is turned with the base actor's drawn angle. With turn at 90 degrees and pos (10,
  // 0, 0), s is 1 and c is 0, so the linked actor stands 10 further along y. The base's display
  // offsets are included, so it follows the base where that is drawn.
  const float turn = *base->angle + base->display.angleAdd;
  const float s = std::sin(turn);
  const float c = std::cos(turn);
  *linked->x = *base->x + base->display.xAdd + c * pos.x - s * pos.y;
  *linked->y = *base->y + base->display.yAdd + s * pos.x + c * pos.y;
  *linked->z = *base->z + base->display.zAdd + pos.z;
  *linked->angle = turn + ang;
}

// A link that did not resolve on loading ends the controller like an actor being deleted.
void cAttachActors::ForgetKilledObjects() {
  Actor* base = Base();
  Actor* linked = Linked();
  if (base == nullptr || linked == nullptr || base->to_kill != 0 || linked->to_kill != 0)
    to_kill = 1;
  // Also runs on the tick that marks the controller, placing the linked actor once more if both
  // actors still resolve.
  Apply();
}

Actor* cVibrato::Target() const { return AsActor(actor); }

void cVibrato::ForgetKilledObjects() {
  Actor* target = Target();
  if (target == nullptr || target->to_kill != 0) {
    to_kill = 1;
    return;
  }
  // Ended by someone else: the surviving actor is drawn at its own height again.
  if (to_kill != 0) {
    target->display.zAdd = 0.0f;
    return;
  }
  // Replaces zAdd instead of adding to it, and uses the phase before advancing it. With amplitude
  // 4 and speed 0.5 the first ticks give 0, about 1.92 and about 3.37.
  target->display.zAdd = amplitude * std::sin(sin_step);
  sin_step += speed;
}

GameObject* CreateAttachActors(const char* base, const char* linked, const Vec3& offset,
                               float angle) {
  // The caller gets an object even when a name does not resolve; it is then already marked with
  // to_kill.
  auto* controller = new cAttachActors(nullptr);
  Actor* baseActor = NamedActor(base);
  Actor* linkedActor = NamedActor(linked);
  controller->baseActor = baseActor;
  controller->linkedActor = linkedActor;
  if (baseActor == nullptr || linkedActor == nullptr || baseActor->to_kill != 0 ||
      linkedActor->to_kill != 0) {
    controller->to_kill = 1;
    return controller;
  }
  controller->pos = offset;
  controller->ang = angle;
  // Places the linked actor at once, so it does not stay at its old position until the first
  // tick's ForgetKilledObjects.
  controller->Apply();
  return controller;
}

GameObject* CreateVibrato(const char* actor, float amplitude, float speed) {
  auto* controller = new cVibrato(nullptr);
  Actor* target = NamedActor(actor);
  controller->actor = target;
  if (target == nullptr) {
    controller->to_kill = 1;
    return controller;
  }
  controller->amplitude = amplitude;
  controller->speed = speed;
  controller->const_z = *target->z;
  return controller;
}

Actor* AttachedBaseActor(GameObject& controller) {
  // The type code guards the cast. Null therefore means either another kind of object or a base
  // link that does not resolve.
  if (controller.GetTypeCode() != kTypeAttachActors) return nullptr;
  return static_cast<cAttachActors&>(controller).Base();
}

QUARNEL_CLASS_ATTRIBUTES(cAttachActors, GameObject, [](AttributeList& list) {
  list.Bytes<&cAttachActors::pos, 12>("pos");
  list.Float<&cAttachActors::ang>("ang");
  list.Link<&cAttachActors::linkedActor>("linkedActor");
  list.Link<&cAttachActors::baseActor>("baseActor");
})

QUARNEL_CLASS_ATTRIBUTES(cVibrato, GameObject, [](AttributeList& list) {
  // The phase is saved with the other values, so a loaded controller continues its sine where it
  // stopped.
  list.Float<&cVibrato::sin_step>("sin_step");
  list.Float<&cVibrato::amplitude>("amplitude");
  list.Float<&cVibrato::speed>("speed");
  list.Float<&cVibrato::const_z>("const_z");
  list.Link<&cVibrato::actor>("actor");
})
