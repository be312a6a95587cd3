// Commands of an actor named by the script: states, queued animations and places, links,
// calls into other objects, ammunition, floating texts and the actor controllers.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/animation_kinds.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/script_calls.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/script/natives/object_calls.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_services.h"

namespace {

// The adventure action that runs a function of an object given as "id,function" (the text
// form of command 35), without selecting the actor as the hero.
constexpr int32_t kRunObjectFunctionAction = 4;
constexpr float kNoAmmoTextScale = 0.6f;

// The kind lookup doubles as the test: any text GetAnimationKind does not map to kKindNone counts
// as a kind name. The two animation natives below use it to choose between the queue call by kind
// and the one by name.
bool IsKindName(const char* name) { return GetAnimationKind(name) != kKindNone; }

// A lookup result can be passed straight in, since null gives null. IsItem has to be tested before
// the cast, because the world list mixes items with other objects.
Item* AsItem(GameObject* object) {
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

// Some world item loads the weapon (its nameID is the weapon's ammunition), holds rounds and
// belongs to an owner the test accepts.
template <class Owner>
bool AmmunitionInWorld(GameObject& weapon, Owner ownedBy) {
  // Read once before the walk, as the weapon stays the same throughout. The caller must have
  // checked IsWeapon already.
  const int32_t ammunition = Weapons().WeaponAmmunitionId(weapon);
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    Item* item = AsItem(object);
    // The counter is read only for items whose nameID matches, so those must have one. With
    // ammunition 12, an item 12 with counter 0 is passed over and the walk goes on; an item 12
    // with counter 3 and an accepted owner ends it with true.
    if (item != nullptr && item->nameID == ammunition && *item->counter > 0 &&
        ownedBy(item->ownerName))
      return true;
  }
  return false;
}

}  // namespace

ScriptValue NativeActor_SetState(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t state = in.Int();
  int32_t noBlend = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  if (actor == nullptr) return NativeNone();
  // Set before SetState, so the flag already stands when the state change runs. A noBlend of 0, or
  // none given, does not clear the flag; it leaves whatever value was there.
  if (noBlend != 0) actor->anim.disableAnimInterpolation = 1;
  actor->SetState(state);
  return NativeNone();
}

ScriptValue NativeActor_QueueState(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t state = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->QueueState(state);
  return NativeNone();
}

ScriptValue NativeActor_QueueJustifyPosition(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->QueueJustifyPosition();
  return NativeNone();
}

// Only the actor's name is resolved here. The place name and the vertex go to QueuePlace as the
// script gave them.
ScriptValue NativeActor_QueuePlace(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* place = in.String();
  int32_t vertex = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->QueuePlace(place, vertex);
  return NativeNone();
}

ScriptValue NativeActor_QueueDelay(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t frames = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->QueueDelay(frames);
  return NativeNone();
}

// "idle" in exactly that case plays the state's idle by kind; any other text that is no kind
// name is the animation's own name.
ScriptValue NativeActor_SetAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* animation = in.String();
  int32_t noBlend = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  if (actor == nullptr) return NativeNone();
  // Queued ahead of the animation so that it comes first in the actor's queue.
  // NativeActor_SetState writes the flag directly instead, because its state change is not queued.
  if (noBlend != 0) actor->QueueDisableInterpolation();
  if (IsKindName(animation) || strcmp(animation, "idle") == 0)
    actor->QueueAnimationByKind(animation, 0, 0, 0);
  else
    actor->QueueAnimationByName(animation, 0, 0, 0);
  return NativeNone();
}

// The parameter has no field of its own in command 20: it is the reverse flag.
ScriptValue NativeActor_SetAsyncAnimation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* animation = in.String();
  int32_t noBlend = in.OptionalInt(0);
  // Optional values go by position, so a script that wants the parameter must pass something for
  // noBlend too: a third argument of 1 alone means noBlend 1 and parameter 0, while 0 followed by
  // 1 means noBlend 0 and parameter 1.
  int32_t parameter = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  if (actor == nullptr) return NativeNone();
  if (noBlend != 0) actor->QueueDisableInterpolation();
  // There is no special case for "idle" here, unlike in NativeActor_SetAnimation: unless
  // GetAnimationKind knows that word, it is queued as an animation's own name.
  if (IsKindName(animation))
    actor->QueueAsyncAnimationByKind(animation, parameter, 0, 0);
  else
    actor->QueueAsyncAnimationByName(animation, parameter, 0, 0);
  return NativeNone();
}

// Both names must resolve, the second to an item, before anything is queued, so a wrong item name
// leaves the actor's links and state as they were.
ScriptValue NativeActor_ActivateLink(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* itemName = in.String();
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  Item* item = AsItem(NamedObject(itemName));
  if (actor == nullptr || item == nullptr) return NativeNone();
  // Only the exact value 1 counts as two-handed. The flag picks the link and the state together: 1
  // gives "two_hands" with state 1, any other value gives "one_hand" with state 0, and the two
  // must stay in step.
  const bool twoHanded = *item->two_handed == 1;
  actor->QueueActivateLink(twoHanded ? "two_hands" : "one_hand", item->model, 0, nullptr, ZeroVec3,
                           IdentityMat3, 1.0f);
  actor->SetState(twoHanded ? 1 : 0);
  return NativeNone();
}

ScriptValue NativeActor_DeactivateAllLinks(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->QueueDeactivateAllLinks();
  return NativeNone();
}

// The object is looked up now, but the command carries only its id and the function's name as
// text, not a pointer to it. An object without a scripter is refused before anything is queued.
ScriptValue NativeActor_QueueGOScriptFunc(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* objectName = in.String();
  const char* function = in.String();
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  GameObject* object = NamedObject(objectName);
  if (actor == nullptr || object == nullptr || object->scripter == nullptr) return NativeNone();
  char text[kCommandTextSize];
  // Object 57 with function "Open" gives "57,Open". snprintf bounds the text to the buffer, so a
  // longer function name is cut to fit, with the terminating zero kept.
  snprintf(text, sizeof text, "%d,%s", object->id, function);
  actor->QueueScriptFunction(kRunObjectFunctionAction, text);
  return NativeNone();
}

// The call is made at once, not through an actor's queue. The first argument is no actor name: it
// is handed to the function as its single argument.
ScriptValue NativeActor_GORunFun(const ScriptValue* args) {
  NativeArgs in(args);
  const char* text = in.String();
  const char* objectName = in.String();
  const char* function = in.String();
  if (!in.Ok()) return NativeNone();
  GameObject* object = NamedObject(objectName);
  if (object == nullptr) return NativeNone();
  // The closing none ends the list, since no count is passed along with it.
  const ScriptValue call[2] = {ScriptValue::String(text), ScriptValue::None()};
  CallObjectFunctionAndReadBack(*object, function, call);
  return NativeNone();
}

// The answer 0 also covers a wrong argument, an unknown name and an object that is no weapon, so a
// script cannot tell these from an actor without rounds.
ScriptValue NativeActor_HaveAmmoForWeapon(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* weaponName = in.String();
  if (!in.Ok()) return NativeInt(0);
  Actor* actor = NamedActor(name);
  GameObject* weapon = NamedObject(weaponName);
  if (actor == nullptr || weapon == nullptr || weapon->IsWeapon() == 0) return NativeInt(0);
  // Items are matched against the name the actor itself holds, ignoring letter case, not against
  // the text the script passed.
  const char* owner = actor->GetName();
  return NativeInt(
      AmmunitionInWorld(*weapon, [owner](const char* item) { return strcasecmp(item, owner) == 0; })
          ? 1
          : 0);
}

// Any text number may be shown, but the colour, scale and sound are fixed to those for missing
// ammunition. Nothing here checks the rounds; the script decides when to call it.
ScriptValue NativeActor_TextEffect(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t textNumber = in.Int();
  if (!in.Ok()) return NativeNone();
  Fighter* fighter = AsFighter(NamedActor(name));
  if (fighter == nullptr) return NativeNone();
  // Scales the components from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2. The float
  // divisor keeps the fraction.
  const float colour[3] = {cfcNoammo[0] / 255.0f, cfcNoammo[1] / 255.0f, cfcNoammo[2] / 255.0f};
  Weapons().SpawnTextEffect(*fighter, GetText(textNumber), colour, kNoAmmoTextScale, 0);
  Sound().StartSound("battle_noammo", ZeroVec3, 1.0f);
  return NativeNone();
}

ScriptValue NativeActorPutBackItem(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->PutItemOnBack();
  return NativeNone();
}

ScriptValue NativeActorPutFrontItem(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->PutItemInFront();
  return NativeNone();
}

// Each component is set only by a float in its own position.
ScriptValue NativeSetActorAddVariables(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  if (actor == nullptr) return NativeNone();
  // The current value serves as the fallback, so a skipped component keeps it. After the name, the
  // values 1.5, int 3, 2.0 set xAdd to 1.5, leave yAdd alone and set zAdd to 2.0. Optional reads
  // cannot fail the list, so Ok() needs no second test.
  actor->display.xAdd = in.OptionalFloat(actor->display.xAdd);
  actor->display.yAdd = in.OptionalFloat(actor->display.yAdd);
  actor->display.zAdd = in.OptionalFloat(actor->display.zAdd);
  return NativeNone();
}

ScriptValue NativeAttachActors(const ScriptValue* args) {
  NativeArgs in(args);
  const char* base = in.String();
  const char* linked = in.String();
  Vec3 offset;
  // Separate statements fix the reading order as x, y, z, angle. All four must be floats; an int 0
  // fails the list and nothing is attached.
  offset.x = in.Float();
  offset.y = in.Float();
  offset.z = in.Float();
  float angle = in.Float();
  if (!in.Ok()) return NativeNone();
  // Neither name is resolved here; both go to CreateAttachActors as text, and a null result means
  // there is no controller to add.
  if (GameObject* controller = CreateAttachActors(base, linked, offset, angle))
    AddObject(controller);
  return NativeNone();
}

// The link point's position and the model's origin, scaled by the model and the scene, with
// the model's axes turned into the world's: model z along x, x along y, y up. Its angle about
// the model's vertical axis (y) turns the linked actor.
ScriptValue NativeAttachActorsByLink(const ScriptValue* args) {
  NativeArgs in(args);
  const char* baseName = in.String();
  const char* linked = in.String();
  const char* linkName = in.String();
  if (!in.Ok()) return NativeNone();
  Actor* base = NamedActor(baseName);
  const ModelTemplate* model = base != nullptr ? base->model : nullptr;
  const ModelLink* link = model != nullptr ? model->GetLink(model->FindLink(linkName)) : nullptr;
  // One test covers an unknown base, a base without a model and a link the model does not yield.
  if (link == nullptr) return NativeNone();
  const float k = model->scale * SceneCamera.actorScale;
  // With model scale 2 and actorScale 1.5, k is 3; a link offset of (1, 2, 3) and a model position
  // of (0, 2, 0) give (9, 3, 12). The result is computed once, from the scales at the time of the
  // call.
  const Vec3 offset{k * (link->offset.z + model->position.z),
                    k * (link->offset.x + model->position.x),
                    k * (link->offset.y + model->position.y)};
  if (GameObject* controller = CreateAttachActors(baseName, linked, offset, link->further.y))
    AddObject(controller);
  return NativeNone();
}

ScriptValue NativeDetachActorsFrom(const ScriptValue* args) {
  NativeArgs in(args);
  const char* baseName = in.String();
  if (!in.Ok()) return NativeNone();
  // Marks each matching controller, not just the first. Setting to_kill leaves the list itself
  // untouched, so object->next stays valid for the rest of the walk.
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    if (object->GetTypeCode() != kTypeAttachActors) continue;
    Actor* base = AttachedBaseActor(*object);
    // The base can be null, so it is tested before its name is read. The script's text is compared
    // directly, ignoring case, without looking the actor up.
    if (base != nullptr && strcasecmp(base->GetName(), baseName) == 0) object->to_kill = 1;
  }
  return NativeNone();
}

ScriptValue NativeVibrato(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  float amplitude = in.Float();
  float speed = in.Float();
  if (!in.Ok()) return NativeNone();
  if (GameObject* controller = CreateVibrato(name, amplitude, speed)) AddObject(controller);
  return NativeNone();
}
