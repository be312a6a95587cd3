// The scriptlet command table: one row per command, in match order, with its argument rule and
// a thin handler over the engine operation it names. A line is matched by the first name that
// is a prefix of it (letter case counts); trailing text after the name is ignored.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ut/game_log.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/attack_tunables.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/strzal.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/script/natives/natives.h"
#include "main/script/natives/object_calls.h"
#include "main/script/scriptlets/scriptlet_internal.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_services.h"

namespace {

// The unit behind the timed ZOOM and DOLLY: their times come in hundredths of a second and are
// turned into a share of the move per tick with this.
constexpr float kTickSeconds = 0.033333335f;  // one tick at 30 ticks a second
constexpr int32_t kScriptletMusicSlot = 2;    // MP3_PLAY's track, switched to at once

// What a handler gets for one line. It lives on the stack of RunScriptletCommand, and quoted texts
// in it point into that function's scanned copy of the line, so a handler that sets a wait copies
// the names it needs into the Scriptlet.
struct Command {
  Scriptlet& s;
  const ScriptletArguments& a;
  // True while the player's skip runs the rest. A handler that does not test it still takes
  // effect, but a wait it returns is dropped by ExecScriptletLine.
  bool skip;
  const char* line;  // as read, for the messages
};
using Outcome = ScriptletOutcome;
using Handler = Outcome (*)(Command&);

// The argument rule: the types of the leading required arguments ('s' text, 'i' integer), at
// least minCount arguments, and exactly `exact` when that is not -1. A row without a rule
// takes whatever the line gives.
struct ArgumentRule {
  // Null turns all checking off, minCount and exact included.
  const char* types;
  int8_t minCount;
  int8_t exact;
};
constexpr ArgumentRule kFree = {nullptr, 0, -1};
// The length of types is itself a minimum, so minCount matters only above it: Req("s", 4) wants a
// leading text and three more arguments of either type, Req("s", 1, 1) one text and nothing else.
constexpr ArgumentRule Req(const char* types, int8_t minCount = 0, int8_t exact = -1) {
  return {types, minCount, exact};
}

// A row binds a name to its rule and handler. The handler runs only when the rule holds, so it may
// read the arguments the rule covers without testing them again.
struct ScriptletCommand {
  const char* name;
  // A shorter length accepts other endings: SYSTEMANIMATION has 9, so a line needs only to begin
  // with SYSTEMANI.
  int32_t matchLength;  // 0: the whole name
  ArgumentRule rule;
  Handler handler;
};

// Checks counts before types, so that the loop never looks past the arguments given. For "si",
// ("hero", 5) holds, ("hero") fails on the count and ("hero", "5") on the type of the second.
// Arguments beyond the typed ones may be of either type.
bool RuleHolds(const ArgumentRule& rule, const ScriptletArguments& a) {
  if (rule.types == nullptr) return true;
  int32_t typed = int32_t(strlen(rule.types));
  if (a.count < typed || a.count < rule.minCount) return false;
  if (rule.exact >= 0 && a.count != rule.exact) return false;
  for (int32_t i = 0; i < typed; ++i)
    if ((rule.types[i] == 's') != a.items[i].isString) return false;
  return true;
}

// Only names the wait: the caller has to fill in the fields that wait reads, while
// ExecScriptletLine puts waitTicks back to 0. In skip mode the kind is cleared again straight
// after the handler, so an action left to the wait does not happen.
Outcome Wait(Command& c, ScriptletWaitKind kind) {
  c.s.waitKind = kind;
  return Outcome::kWaits;
}

// The actor of that name, or the report "Actor %s not found".
Actor* ReportedActor(const char* name) {
  Actor* actor = FindActor(name);
  if (actor == nullptr) ReportMessage("Actor %s not found", name);
  return actor;
}

// Callers turn a null into kError. That ends just the one line: ExecScriptletLine treats it like
// any outcome that does not wait, and the scriptlet goes on with the next.
const ScriptletPoint* ReportedPoint(const Scriptlet& s, const char* name) {
  const ScriptletPoint* point = FindScriptletPoint(s, name);
  if (point == nullptr) ReportMessage("Point %s not found", name);
  return point;
}

// The type code is compared before the cast, so a name that belongs to another kind of object
// gives null, just like an unknown name, and the command then does nothing.
ActiveBitmapAnimation* BackgroundAnimation(const char* name) {
  GameObject* object = FindObjectByName(name);
  if (object == nullptr || object->GetTypeCode() != kTypeActiveBitmapAnimation) return nullptr;
  return static_cast<ActiveBitmapAnimation*>(object);
}

Item* NamedItem(const char* name) {
  GameObject* object = FindObjectByName(name);
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

// Keeps the zoom between 1.0 and 2.0: 150 gives 1.5, 80 gives 1.0 and 250 gives 2.0. ZOOM and
// DOLLY both rely on this range, in which no move is longer than 1.0.
float ZoomTargetOf(int32_t percent) {
  if (percent < 100) return 1.0f;
  if (percent > 200) return 2.0f;
  return float(percent) * 0.01f;
}

// The heroes as they stand now: the list may be rebuilt by what is done to them.
int32_t HeroesNow(Fighter* (&heroes)[kActiveHeroCapacity]) {
  // The count is read once and must not exceed kActiveHeroCapacity, the size of the caller's
  // array. Null entries are copied too, so callers test each one.
  int32_t count = ActiveHeroCount;
  for (int32_t i = 0; i < count; ++i) heroes[i] = ActiveHeroList[i];
  return count;
}

// Used before a new hand link is made, so that the earlier links do not stay beside the new one.
// It takes effect at once, even where the new link is only queued.
void DropLinks(Actor& actor) { actor.linking.linkCnt = 0; }

// --- Placement, walking and actors ---

Outcome PlaceHeroes(Command& c) {
  // The handler works on a copy because placing or animating a hero may rebuild ActiveHeroList in
  // the middle of the loop.
  Fighter* heroes[kActiveHeroCapacity];
  int32_t count = HeroesNow(heroes);
  for (int32_t i = 0; i < count; ++i) {
    if (heroes[i] == nullptr) continue;
    // The index passed on is the hero's place in the list; an empty entry keeps its number, so the
    // heroes after it do not move up.
    heroes[i]->PlaceAtPoint(c.a.Text(0), i, c.a.Int(1));
    heroes[i]->walk.walkLinkActive = 0;
    heroes[i]->PlayIdle();
  }
  // The camera follows only after the heroes are placed, so that it goes to the new position.
  if (Fighter* selected = SelectedHero()) Gui().FocusCameraOn(selected);
  return Outcome::kGoesOn;
}

// The point is looked up first and a missing one is an error in both modes. A missing actor is
// passed over silently when skipping.
Outcome WalkTo(Command& c) {
  const ScriptletPoint* point = ReportedPoint(c.s, c.a.Text(1));
  if (point == nullptr) return Outcome::kError;
  if (c.skip) {
    // The walk's end without the walk: the same cell and heading.
    if (Actor* actor = FindActor(c.a.Text(0)))
      actor->PlaceOnWalkMap(point->x, point->y, actor->walk.actMap,
                            NormalisedHeading(point->angle));
    return Outcome::kGoesOn;
  }
  // Names are stored instead of pointers, because the wait is tested in later ticks, when the
  // argument buffer is gone and the actor may have been deleted.
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(c.s.pointName, c.a.Text(1), kScriptletNameSize);
  return Wait(c, WAIT_WALK);
}

Outcome Place(Command& c) {
  const ScriptletPoint* point = ReportedPoint(c.s, c.a.Text(1));
  if (point == nullptr) return Outcome::kError;
  // The optional third argument is the walk map and defaults to 0, whereas a skipped WALKTO keeps
  // the actor on its present map.
  if (Actor* actor = FindActor(c.a.Text(0)))
    actor->PlaceOnWalkMap(point->x, point->y, c.a.Int(2, 0), point->angle);
  return Outcome::kGoesOn;
}

Outcome NoSkip(Command&) {
  // SkipScriptlet returns at once while this is set. It holds until ResetScriptlets clears it,
  // which UpdateScriptlets calls when the last scriptlet ends; a skip already begun is not taken
  // back.
  Scriptlets.NoSkipFlag = 1;
  return Outcome::kGoesOn;
}

Outcome ActorMorph(Command& c) {
  // The row has no argument rule, so the handler itself asks for four texts. A line that lacks
  // them is passed over without a syntax error.
  for (int32_t i = 0; i < 4; ++i)
    if (!c.a.IsString(i)) return Outcome::kGoesOn;
  if (Actor* actor = FindActor(c.a.Text(0)))
    actor->StartMorf(c.a.Text(1), c.a.Text(2), c.a.Text(3));
  return Outcome::kGoesOn;
}

Outcome Earthquake(Command& c) {
  SetScreenShake(c.a.Int(0));
  return Outcome::kGoesOn;
}

Outcome ActorSetState(Command& c) {
  // The raw state, as scriptlets write it; the actor's table lookup keeps it inside.
  if (Actor* actor = ReportedActor(c.a.Text(0))) actor->anim.state = c.a.Int(1);
  return Outcome::kGoesOn;
}

Outcome WaitForActor(Command& c) {
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  return Wait(c, WAIT_ACTOR);
}

// Arms the actor with the item in its right hand, then waits on the matching attack animation.
// When skipped, the state and the link still change and only the wait is dropped.
Outcome Attack(Command& c) {
  Actor* actor = FindActor(c.a.Text(0));
  // IsLiveObject comes before the call to IsItem because the hand may still point to an object
  // that no longer exists; nothing may be read through the pointer until that is ruled out.
  if (actor == nullptr || actor->carried.RHandItem == nullptr ||
      !IsLiveObject(actor->carried.RHandItem) || actor->carried.RHandItem->IsItem() == 0)
    return Outcome::kGoesOn;
  auto* item = static_cast<Item*>(actor->carried.RHandItem);
  // The field is a pointer and may be null, which counts as one-handed, as does any value other
  // than 1.
  bool twoHanded = item->two_handed != nullptr && *item->two_handed == 1;
  DropLinks(*actor);
  actor->SetState(twoHanded ? 1 : 0);
  actor->ActivateLink(twoHanded ? "two_hands" : "one_hand", item->model, 0, nullptr, ZeroVec3,
                      IdentityMat3, 1.0f);
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(c.s.objectName, twoHanded ? "attack_sniper" : "attack_gun", kScriptletNameSize);
  c.s.countA = 1;
  return Wait(c, WAIT_ANIM_KIND);
}

// The animation is not named in the line: it is the item's own useAnim, so both the actor and the
// item must exist when the line runs.
Outcome UseAnimation(Command& c) {
  Actor* actor = FindActor(c.a.Text(0));
  Item* item = NamedItem(c.a.Text(1));
  if (actor == nullptr || item == nullptr) return Outcome::kGoesOn;
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(c.s.objectName, item->useAnim, kScriptletNameSize);
  c.s.countA = 1;
  return Wait(c, WAIT_ANIM_KIND);
}

Outcome FastAnimation(Command& c) {
  if (Actor* actor = FindActor(c.a.Text(0))) {
    // The switch is on only around this one call and is put back right after it, so that
    // animations started later are not affected.
    actor->anim.disableAnimInterpolation = 1;
    actor->PlayAnimation(c.a.Text(1), 0, 0, 1);
    actor->anim.disableAnimInterpolation = 0;
  }
  return Outcome::kGoesOn;
}

Outcome Animation(Command& c) {
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(c.s.objectName, c.a.Text(1), kScriptletNameSize);
  // Without a third and fourth argument the wait gets 1 and 0.
  c.s.countA = c.a.Int(2, 1);
  c.s.countB = c.a.Int(3, 0);
  return Wait(c, WAIT_ANIM_NAME);
}

Outcome SystemAnimation(Command& c) {
  CopyScriptletName(c.s.actorName, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(c.s.objectName, c.a.Text(1), kScriptletNameSize);
  // The third argument counts only when it is the last one: (actor, kind, 5) gives 5, while two or
  // four arguments give 1.
  c.s.countA = c.a.count == 3 ? c.a.Int(2, 1) : 1;
  return Wait(c, WAIT_ANIM_KIND);
}

// The change is queued on the actor rather than made at once. It does not outlast the scriptlet:
// ResetScriptlets queues idling on again for every actor.
Outcome IdleSwitch(Command& c, int32_t on) {
  if (Actor* actor = ReportedActor(c.a.Text(0))) actor->QueueEnableIdle(on);
  return Outcome::kGoesOn;
}
Outcome IdleOff(Command& c) { return IdleSwitch(c, 0); }
Outcome IdleOn(Command& c) { return IdleSwitch(c, 1); }

Outcome IdleAnimation(Command& c) {
  if (Actor* actor = FindActor(c.a.Text(0))) actor->QueueSetIdleAnimation(c.a.Text(1));
  return Outcome::kGoesOn;
}

Outcome WalkAnimation(Command& c) {
  // The speed is written in hundredths, so 150 means 1.5; without an integer there it is 0, the
  // value ResetScriptlets also queues together with an empty name to end the custom walk.
  float speed = c.a.IsInt(2) ? float(c.a.Int(2)) * 0.01f : 0.0f;
  if (Actor* actor = ReportedActor(c.a.Text(0))) actor->QueueSetCustomWalk(c.a.Text(1), speed);
  return Outcome::kGoesOn;
}

Outcome WalkOnSceneryTrack(Command& c) {
  if (c.a.count < 3) return Outcome::kGoesOn;
  // The first two arguments may be texts or integers, and each keeps its type in the ScriptValue.
  // The third is a speed in hundredths: 250 is passed as 2.5.
  auto value = [&](int32_t i) {
    return c.a.IsString(i) ? ScriptValue::String(c.a.Text(i)) : ScriptValue::Int(c.a.Int(i));
  };
  ScriptValue args[5] = {value(0), value(1), ScriptValue::Float(float(c.a.Int(2)) * 0.01f),
                         ScriptValue::Int(c.a.Int(3, 0)), ScriptValue::None()};
  NativeWalkOnSceneryTrack(args);
  return Outcome::kGoesOn;
}

Outcome ActorGoInDown(Command& c) {
  Actor* actor = FindActor(c.a.Text(0));
  if (actor == nullptr) {
    ReportMessage("ERROR ACTOR_GOINDOWN: actor not found %s", c.a.Text(0));
    return Outcome::kGoesOn;
  }
  // The height is in whole units and the speed in hundredths: (name, -40, 250) moves towards -40
  // with a speed of 2.5.
  float target = float(c.a.Int(1));
  float speed = float(c.a.Int(2)) * 0.01f;
  if (speed <= 0.0f || c.skip) {
    // No speed would never arrive, and a skip ends where the play would: at the height.
    actor->SetPosition(*actor->x, *actor->y, target, *actor->angle, -1);
    return Outcome::kGoesOn;
  }
  CopyScriptletName(c.s.targetActor, c.a.Text(0), kScriptletNameSize);
  c.s.valueA = speed;
  c.s.valueB = target;
  return Wait(c, WAIT_ACTOR_HEIGHT);
}

// Three forms of the line: without a model name the hands are emptied, with one the model goes
// into one hand, and a third argument of whatever value makes it two-handed.
Outcome Weapon(Command& c) {
  Actor* actor = ReportedActor(c.a.Text(0));
  if (actor == nullptr) return Outcome::kGoesOn;
  if (c.a.count < 2 || !c.a.IsString(1) || c.a.Text(1)[0] == '\0') {
    actor->SetState(0);
    DropLinks(*actor);
    return Outcome::kGoesOn;
  }
  ModelTemplate* model = ModelManager().Acquire(ResourcePath(4, c.a.Text(1)));
  // Tested before the links are dropped, so a model that cannot be had leaves the actor holding
  // what it held.
  if (model == nullptr) return Outcome::kGoesOn;
  bool twoHands = c.a.count >= 3;
  // The old links go at once, while the new link and the state that belongs to it are queued in
  // this order.
  DropLinks(*actor);
  actor->QueueActivateLink(twoHands ? "two_hands" : "one_hand", model, 0, nullptr, ZeroVec3,
                           IdentityMat3, 1.0f);
  actor->QueueState(twoHands ? 1 : 0);
  // The queued link holds its own use: this line's is given back, so none leaks per line.
  ModelManager().Release(model);
  return Outcome::kGoesOn;
}

Outcome StopHeroes(Command&) {
  Fighter* heroes[kActiveHeroCapacity];
  int32_t count = HeroesNow(heroes);
  // Like PLACEHEROES this goes through a copy of the list and passes over its empty entries. Each
  // hero's queue is stopped before the new stance is started.
  for (int32_t i = 0; i < count; ++i) {
    if (heroes[i] == nullptr) continue;
    heroes[i]->StopQueue();
    heroes[i]->PlayAnimation("fightlook", 0, 0, 1);
  }
  return Outcome::kGoesOn;
}

// The script says whether the hero takes part, the field says whether it is left out, so the value
// is turned round: SETHERO(name, 0) stores 1.
Outcome SetHero(Command& c) {
  GameObject* object = FindObjectByName(c.a.Text(0));
  Fighter* hero = object != nullptr && object->IsHero() != 0 ? AsFighter(object) : nullptr;
  if (hero == nullptr || hero->avoidEnumerate == nullptr) return Outcome::kGoesOn;
  *hero->avoidEnumerate = c.a.Int(1) == 0 ? 1 : 0;
  // The flag alone changes nothing in ActiveHeroList; the list has to be built again for later
  // lines to see the change.
  RefreshHeroList();
  return Outcome::kGoesOn;
}

// The hero's own item of the same kind (nameID), not the item itself.
Item* HeroItemOfKind(GameObject& hero, const Item& like) {
  const char* heroName = hero.GetName();
  Item* found = nullptr;
  ForEachWorldObject([&](GameObject& object) {
    // The walk cannot be left early, so once an item is found the remaining objects are just
    // passed over and the first match stands.
    if (found != nullptr || &object == &like || object.IsItem() == 0) return;
    auto& item = static_cast<Item&>(object);
    if (item.nameID == like.nameID && strcasecmp(item.ownerName, heroName) == 0) found = &item;
  });
  return found;
}

Outcome AssignItem(Command& c) {
  GameObject* hero = FindObjectByName(c.a.Text(0));
  Item* item = NamedItem(c.a.Text(1));
  if (hero == nullptr || item == nullptr) return Outcome::kGoesOn;
  // Items of type 10 are merged by their counters instead of changing owner: a stack of 30 that is
  // given an item of 12 holds 42, and the item is then marked for removal.
  if (item->type != nullptr && *item->type == 10) {
    Item* stack = HeroItemOfKind(*hero, *item);
    if (stack != nullptr && stack->counter != nullptr && item->counter != nullptr)
      *stack->counter += *item->counter;
    item->to_kill = 1;
    return Outcome::kGoesOn;
  }
  if (item->place != nullptr) *item->place = 1;
  // The name is copied into a buffer of the item's text size first, so a longer one is cut to fit
  // before SetOwner sees it.
  char owner[kItemTextSize];
  CopyScriptletName(owner, hero->GetName(), kItemTextSize);
  item->SetOwner(owner);
  return Outcome::kGoesOn;
}

// --- Effects and objects ---

Outcome FxWeapon(Command& c) {
  if (Actor* actor = FindActor(c.a.Text(0))) CreateStrzalFromScript(c.a.Int(1), actor);
  return Outcome::kGoesOn;
}

Outcome Voltage(Command& c) {
  if (Fighter* fighter = AsFighter(FindObjectByName(c.a.Text(0))))
    Weapons().SpawnLuk(fighter->Position(), {}, {}, fighter, nullptr);
  return Outcome::kGoesOn;
}

Outcome Rocket(Command& c) {
  Actor* actor = FindActor(c.a.Text(0));
  if (actor == nullptr) return Outcome::kGoesOn;
  // The launch point is an offset turned with the actor: y_disp lies along the heading and x_disp
  // at right angles to it. With a heading of 0, a scale of 1, y_disp 10 and x_disp 3, the rocket
  // starts 10 further in x and 3 less in y.
  float a = *actor->angle + actor->display.angleAdd, k = ActorScale;
  float ca = std::cos(a), sa = std::sin(a);
  Vec3 start = actor->Position();
  start.x += k * (ca * attack_rocketl_y_disp + sa * attack_rocketl_x_disp);
  start.y += k * (sa * attack_rocketl_y_disp - ca * attack_rocketl_x_disp);
  start.z += k * attack_rocketl_start_level;
  Vec3 target = {float(c.a.Int(1)), float(c.a.Int(2)), float(c.a.Int(3))};
  // No weapon and no attacker: it only flies and explodes.
  if (GameObject* rocket = Weapons().SpawnRocket(start, {}, {}, target, a, 0.0f, nullptr, nullptr))
    Weapons().SetRocketScale(rocket, attack_rocketl_scale);
  return Outcome::kGoesOn;
}

Outcome GoRunFun(Command& c) {
  char object[kScriptletNameSize], function[kScriptletNameSize];
  // A text from a # argument lies in the global strings, not in the line's buffer, so both names
  // are copied before script code runs. Should that code stop the scriptlets, this one is only
  // marked ended and stays valid until its step returns.
  CopyScriptletName(object, c.a.Text(0), kScriptletNameSize);
  CopyScriptletName(function, c.a.Text(1), kScriptletNameSize);
  RunObjectFunction(object, function);
  return Outcome::kGoesOn;
}

Outcome ImpulseObject(Command& c) {
  CopyScriptletName(c.s.objectName, c.a.Text(0), kScriptletNameSize);
  c.s.countA = c.a.Int(1, 0);
  return Wait(c, WAIT_IMPULSE);
}

Outcome AbaMove(Command& c) {
  if (ActiveBitmapAnimation* animation = BackgroundAnimation(c.a.Text(0)))
    animation->MoveTo(c.a.Int(1), c.a.Int(2), float(c.a.Int(3)));
  return Outcome::kGoesOn;
}

Outcome AbaPos(Command& c) {
  if (ActiveBitmapAnimation* animation = BackgroundAnimation(c.a.Text(0)))
    animation->SetPosition(c.a.Int(1), c.a.Int(2));
  return Outcome::kGoesOn;
}

// The state is written straight into the animation, if it has such a field.
Outcome AbaState(Command& c) {
  ActiveBitmapAnimation* animation = BackgroundAnimation(c.a.Text(0));
  if (animation != nullptr && animation->state != nullptr) *animation->state = c.a.Int(1);
  return Outcome::kGoesOn;
}

Outcome WaitForAnimation(Command& c) {
  CopyScriptletName(c.s.objectName, c.a.Text(0), kScriptletNameSize);
  c.s.countA = c.a.Int(1, 0);
  return Wait(c, WAIT_BG_ANIMATION);
}

Outcome DisableObject(Command& c) {
  // The argument means disabled and the field enabled, so the sense is reversed: 1 switches the
  // object off and 0 switches it on again.
  if (GameObject* object = FindObjectByName(c.a.Text(0))) object->enabled = c.a.Int(1) == 0 ? 1 : 0;
  return Outcome::kGoesOn;
}

Outcome DeleteObject(Command& c) {
  // Only a mark: the object still exists when this line returns, so what follows in the same step
  // may still find it.
  if (GameObject* object = FindObjectByName(c.a.Text(0))) object->to_kill = 1;
  return Outcome::kGoesOn;
}

// The three area commands differ only in the mode: 1 to allow, 0 to forbid, and for WALKAREA
// whatever its third argument says.
Outcome MarkArea(Command& c, int32_t mode) {
  if (AreaPolygon* area = FindAreaPolygon(c.a.Text(0))) area->MarkWalkCells(c.a.Int(1), mode);
  return Outcome::kGoesOn;
}
Outcome AllowWalkInArea(Command& c) { return MarkArea(c, 1); }
Outcome ForbidWalkInArea(Command& c) { return MarkArea(c, 0); }
Outcome WalkArea(Command& c) { return MarkArea(c, c.a.Int(2)); }

// --- Screen, camera and interface ---

Outcome Screen(void (GuiServices::*open)()) {
  (Gui().*open)();
  return Outcome::kGoesOn;
}
Outcome GuiDisable(Command&) { return Screen(&GuiServices::DisableGui); }
Outcome GuiCredits(Command&) {
  // In skip mode the flag keeps ExecScriptletLine from making the scriptlet ready, so the step
  // stops here instead of running through the remaining lines behind the credits. In normal play
  // the lines up to the next wait still run, and the first test of that wait is put off by a tick.
  // StepScriptlet clears the flag.
  Scriptlets.ScriptletHoldFlag = 1;
  return Screen(&GuiServices::OpenCredits);
}
Outcome GuiMenu(Command&) {
  // Both are cleared before the menu opens, so that whatever opening it sets off finds no game in
  // progress and no current level.
  GameInProgress = 0;
  CurrentLevel = nullptr;
  return Screen(&GuiServices::OpenMainMenu);
}
Outcome GuiEnable(Command&) { return Screen(&GuiServices::EnableGui); }
Outcome GuiCutscene(Command&) { return Screen(&GuiServices::OpenAdvCutscene); }
Outcome GuiEndDemo(Command&) { return Screen(&GuiServices::OpenDemoEnd); }
Outcome GuiGameOver(Command&) { return Screen(&GuiServices::OpenCmbGameOver); }

Outcome SignatureOn(Command& c) {
  Gui().ShowSignature(c.a.Int(0));
  return Outcome::kGoesOn;
}
Outcome SignatureOff(Command&) { return Screen(&GuiServices::HideSignature); }

Outcome PanoramaOff(Command& c) {
  // In play the letterbox is left to the wait, which gets the present height in countA. A skip
  // drops the wait, so the panorama has to be switched off here or it would stay on.
  if (c.skip) {
    gui_panorama = 0;
    return Outcome::kGoesOn;
  }
  c.s.countA = gui_panorama_height;
  return Wait(c, WAIT_PANORAMA_OFF);
}
Outcome PanoramaOn(Command&) {
  gui_panorama = 1;
  return Outcome::kGoesOn;
}
Outcome AutoCameraOn(Command&) {
  AutoCameraOff = 0;
  return Outcome::kGoesOn;
}
Outcome AutoCameraOffCommand(Command&) {
  // The variable is a negative switch, 1 for off. ResetScriptlets puts it back to 0, so a script
  // need not turn the camera on again at its end.
  AutoCameraOff = 1;
  return Outcome::kGoesOn;
}

// The sign of the step has to lead towards the target. At 0.1 a step, the whole range from 0
// (clear) to 1 (black) takes ten steps. The fade is started even when skipping; only the wait for
// it is left out.
Outcome FadeTo(Command& c, float target, float step) {
  c.s.valueA = target;
  StartFade(target, step);
  return Wait(c, WAIT_FADE);
}
Outcome FadeIn(Command& c) { return FadeTo(c, 0.0f, -0.1f); }
Outcome FadeOut(Command& c) { return FadeTo(c, 1.0f, 0.1f); }
Outcome FadeBlack(Command&) {
  // Level and target are set together, so that a fade under way has no distance left and cannot
  // lighten the screen again.
  FadeTarget = FadeLevel = 1.0f;
  return Outcome::kGoesOn;
}

Outcome ZoomCommand(Command& c) {
  float target = ZoomTargetOf(c.a.Int(0));
  if (c.a.count < 2) {
    // Without a time the usual zoom_speed applies, the same that ResetScriptlets uses to go back
    // to 1.0.
    SetZoom(target, zoom_speed);
  } else if (int32_t hundredths = c.a.Int(1); hundredths <= 0) {
    // No time (or a negative one, which would move away for ever) is at once.
    SetZoom(target, 1.0f);
  } else {
    // The change per tick that covers the distance in the given time. From 1.0 to 1.5 in 50
    // hundredths: 0.0333 / 0.5 * 0.5 is 0.0333 a tick, which takes 15 ticks.
    SetZoom(target, kTickSeconds / (float(hundredths) * 0.01f) * std::fabs(Zoom - target));
  }
  return Outcome::kGoesOn;
}

Outcome Dolly(Command& c) {
  const ScriptletPoint* point = ReportedPoint(c.s, c.a.Text(0));
  if (point == nullptr) return Outcome::kError;
  int32_t hundredths = c.a.Int(1, 0);
  // The share of the whole move made in one tick: 200 hundredths are 2 seconds and give 1/60.
  // Without a positive time it is 1, the whole move at once.
  float f = hundredths > 0 ? kTickSeconds / (float(hundredths) * 0.01f) : 1.0f;
  StartViewScroll(point->x, point->y, f);
  if (c.a.IsInt(2)) {
    float target = ZoomTargetOf(c.a.Int(2));
    // The zoom uses the same share as the scroll, so the two arrive together: from 1.0 to 1.5 at
    // 1/60 is 0.0083 a tick.
    SetZoom(target, std::fabs(Zoom - target) * f);
  }
  return Outcome::kGoesOn;
}

// --- Dialogs, music, movies, levels, scriptlets ---

Outcome DialogInit(Command& c) {
  // DIALOG_INIT and DIALOG_DISPLAY both do nothing when skipped, so no dialog opens that a
  // passed-over wait would leave standing.
  if (c.skip) return Outcome::kGoesOn;
  Gui().StartDialog(c.a.Text(0), c.a.Text(1), c.a.IsString(2) ? c.a.Text(2) : nullptr, 1, 0);
  Gui().SetDialogSpeakerMarker(0);
  return Outcome::kGoesOn;
}

Outcome DialogDisplay(Command& c) {
  if (c.skip) return Outcome::kGoesOn;
  Gui().ShowDialogLine(c.a.Int(0));
  c.s.countB = 1;
  Gui().SetDialogSpeakerMarker(1);
  // The counters are set anew for each line shown, so that nothing from an earlier wait carries
  // over into this one.
  c.s.countA = 0;
  return Wait(c, WAIT_DIALOG);
}

Outcome DialogShow(Command& c) {
  Gui().SetDialogSpeakerMarker(c.a.Int(0) != 0 ? 1 : 0);
  return Outcome::kGoesOn;
}

Outcome Mp3Play(Command& c) {
  // The slot has to be read before SelectSlot changes it: it is the one ResetScriptlets switches
  // back to when the scriptlets end.
  Scriptlets.ScriptletMusicSlot = Sound().ActiveMusicSlot(TheMusicPlayer);
  Sound().Play(TheMusicPlayer, kScriptletMusicSlot, c.a.Text(0), 0);
  Sound().SelectSlot(TheMusicPlayer, kScriptletMusicSlot, 5);
  return Outcome::kGoesOn;
}

Outcome Mp3Fade(Command&) {
  // The remembered slot is left alone, so the music from before MP3_PLAY still comes back at the
  // end.
  Sound().SelectSlot(TheMusicPlayer, 3, 1);
  return Outcome::kGoesOn;
}

Outcome SoundCommand(Command& c) {
  Sound().StartSound(c.a.Text(0), ZeroVec3, 1.0f);
  return Outcome::kGoesOn;
}

Outcome PlayAvi(Command& c) {
  Sound().PlayMovie(c.a.Text(0), c.a.Int(1), c.a.Int(2), c.a.Int(3));
  return Outcome::kGoesOn;
}

Outcome Delay(Command& c) {
  // The count is taken as written, and a skip drops the wait without counting it down.
  c.s.countA = c.a.Int(0);
  return Wait(c, WAIT_DELAY);
}

// The level change replaces the world; the names are copied first, as the line and the level
// manager go with it. The running scriptlet is only marked ended by the world reset.
Outcome LoadLevel(Command& c) {
  // Forgotten before the level changes, because the world reset calls ResetScriptlets, which would
  // otherwise switch the music back to a slot chosen for the old level.
  Scriptlets.ScriptletMusicSlot = -1;
  char level[kScriptletNameSize * 2];
  CopyScriptletName(level, c.a.Text(0), int32_t(sizeof level));
  ChangeLevel(level, 0, 0);
  return Outcome::kGoesOn;
}

Outcome PrevLevel(Command&) {
  Scriptlets.ScriptletMusicSlot = -1;
  if (PreviousLevel == nullptr) return Outcome::kGoesOn;
  char level[kScriptletNameSize * 2];
  // Copied for the same reason as in LOADLEVEL: the name belongs to a level object that the change
  // may take away.
  CopyScriptletName(level, PreviousLevel->GetName(), int32_t(sizeof level));
  ChangeLevel(level, 0, 1);
  return Outcome::kGoesOn;
}

Outcome AddonScriptlet(Command& c) {
  // There is one place in the queue, so a later ADDONSCRIPTLET replaces an earlier one.
  // UpdateScriptlets begins the named scriptlet once none is running, and drops names of fewer
  // than three characters.
  CopyScriptletName(Scriptlets.QueuedScriptletName, c.a.Text(0), kScriptletNameSize);
  return Outcome::kGoesOn;
}

// Match order: no earlier name is a prefix of a later one, so every row is reachable.
const ScriptletCommand kCommands[] = {
    {"PLACEHEROES", 0, Req("si", 2), PlaceHeroes},
    {"WALKTO", 0, Req("ss", 2), WalkTo},
    {"PLACE", 0, Req("ss", 2), Place},
    {"NO_SKIP", 0, kFree, NoSkip},
    {"ACTOR_MORPH", 0, kFree, ActorMorph},
    {"EARTHQUAKE", 0, Req("i"), Earthquake},
    {"MP3_PLAY", 0, Req("s"), Mp3Play},
    {"MP3_FADE", 0, kFree, Mp3Fade},
    {"GUI_DISABLE", 0, kFree, GuiDisable},
    {"GUI_CREDITS", 0, kFree, GuiCredits},
    {"GUI_MENU", 0, kFree, GuiMenu},
    {"GUI_ENABLE", 0, kFree, GuiEnable},
    {"GUI_CUTSCENE", 0, kFree, GuiCutscene},
    {"GUI_ENDDEMO", 0, kFree, GuiEndDemo},
    {"GUI_GAMEOVER", 0, kFree, GuiGameOver},
    {"GUI_NORMAL", 0, kFree, GuiEnable},
    {"ACTORSETSTATE", 0, Req("si", 2), ActorSetState},
    {"PLAYAVI", 0, Req("s", 4), PlayAvi},
    {"WAITFORACTOR", 0, Req("s"), WaitForActor},
    {"FX_WEAPON", 0, Req("si"), FxWeapon},
    {"VOLTAGE", 0, Req("s"), Voltage},
    {"ROCKET", 0, Req("siii", 4), Rocket},
    {"ATTACK", 0, Req("s"), Attack},
    {"USEANIMATION", 0, Req("ss", 2), UseAnimation},
    {"FAST_ANIMATION", 0, Req("ss", 2), FastAnimation},
    {"ANIMATION", 0, Req("ss", 2), Animation},
    {"SYSTEMANIMATION", 9, Req("ss", 2), SystemAnimation},
    {"GO_RUNFUN", 0, Req("ss"), GoRunFun},
    {"SIGNATURE_ON", 0, Req("i"), SignatureOn},
    {"SIGNATURE_OFF", 0, kFree, SignatureOff},
    {"IMPULSEOBJECT", 0, Req("s"), ImpulseObject},
    {"ABA_MOVE", 0, Req("siii", 4), AbaMove},
    {"ABA_POS", 0, Req("sii", 3), AbaPos},
    {"ABA_STATE", 0, Req("si"), AbaState},
    {"WAITFORANIMATION", 0, Req("s"), WaitForAnimation},
    {"DELAY", 0, Req("i"), Delay},
    {"LOADLEVEL", 0, Req("s", 1, 1), LoadLevel},
    {"PREVLEVEL", 0, kFree, PrevLevel},
    {"DIALOG_INIT", 0, Req("ss", 2), DialogInit},
    {"DIALOG_DISPLAY", 0, Req("i", 1), DialogDisplay},
    {"DIALOG_SHOW", 0, Req("i", 1), DialogShow},
    {"PANORAMA_OFF", 0, kFree, PanoramaOff},
    {"PANORAMA_ON", 0, kFree, PanoramaOn},
    {"AUTOCAMERA_ON", 0, kFree, AutoCameraOn},
    {"AUTOCAMERA_OFF", 0, kFree, AutoCameraOffCommand},
    {"DISABLEOBJECT", 0, Req("si"), DisableObject},
    {"DELETEOBJECT", 0, Req("s"), DeleteObject},
    {"IDLE_OFF", 0, Req("s"), IdleOff},
    {"ASSIGN_ITEM", 0, Req("ss"), AssignItem},
    {"IDLE_ON", 0, Req("s"), IdleOn},
    {"IDLE_ANIMATION", 0, Req("ss"), IdleAnimation},
    {"WALK_ANIMATION", 0, Req("ss"), WalkAnimation},
    {"FADE_IN", 0, kFree, FadeIn},
    {"FADE_BLACK", 0, kFree, FadeBlack},
    {"FADE_OUT", 0, kFree, FadeOut},
    {"WALK_ON_SCENERY_TRACK", 0, kFree, WalkOnSceneryTrack},
    {"ACTOR_GOINDOWN", 0, Req("sii", 3), ActorGoInDown},
    {"ZOOM", 0, Req("i"), ZoomCommand},
    {"DOLLY", 0, Req("s"), Dolly},
    {"WEAPON", 0, Req("s"), Weapon},
    {"SOUND", 0, Req("s"), SoundCommand},
    {"ALLOW_WALK_IN_AREA", 0, Req("si"), AllowWalkInArea},
    {"FORBID_WALK_IN_AREA", 0, Req("si"), ForbidWalkInArea},
    {"ADDONSCRIPTLET", 0, Req("s"), AddonScriptlet},
    {"SETHERO", 0, Req("si"), SetHero},
    {"STOP_HEROES", 0, kFree, StopHeroes},
    {"WALKAREA", 0, Req("sii"), WalkArea},
};
// A row added or removed needs this number changed with it, so the table cannot lose a command
// unnoticed.
static_assert(sizeof kCommands / sizeof kCommands[0] == 67,
              "the scriptlet language has 67 commands");

// Compares only as many characters as the name has, so DELAY(50) and DELAYED(50) both find DELAY.
// An empty line matches no row and ends up reported as unknown.
const ScriptletCommand* MatchCommand(const char* text) {
  for (const ScriptletCommand& command : kCommands) {
    size_t length = command.matchLength > 0 ? size_t(command.matchLength) : strlen(command.name);
    if (strncmp(text, command.name, length) == 0) return &command;
  }
  return nullptr;
}

}  // namespace

// Runs one line in four steps: find the row, scan the arguments, check them against the rule, call
// the handler. The caller has already removed leading blanks, the line end and comment lines, and
// acts on the outcome.
ScriptletOutcome RunScriptletCommand(Scriptlet& s, char* text, bool skipMode) {
  const ScriptletCommand* command = MatchCommand(text);
  if (command == nullptr) {
    // An unknown command goes to the game log, while wrong arguments are reported as a message.
    // Both give kError, after which the scriptlet carries on with its next line.
    GameLogPrintf("Unknown scriptlet command: %s\n", text);
    return Outcome::kError;
  }
  // The scanner ends strings in place: it works on a copy, the line stays whole for messages.
  char scanned[kScriptletLineSize];
  // The buffer is as large as the line itself, so nothing is cut off here.
  CopyScriptletName(scanned, text, kScriptletLineSize);
  ScriptletArguments arguments;
  ScanScriptletArguments(scanned, arguments);
  // This must come before the handler, which reads its required arguments without checking that
  // they are there.
  if (!RuleHolds(command->rule, arguments)) {
    ReportMessage("Syntax error: %s", text);
    return Outcome::kError;
  }
  Command c{s, arguments, skipMode, text};
  return command->handler(c);
}
