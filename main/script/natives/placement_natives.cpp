// Placement on area points and combat cells, walk maps and the scenery tracks.
#include <algorithm>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"

namespace {

// The object when it exists, is enabled and is an actor.
Actor* PlaceableActor(const char* name) {
  GameObject* object = NamedObject(name);
  return object != nullptr && object->enabled != 0 ? AsActor(object) : nullptr;
}

void FocusOnSelectedHero() {
  if (Fighter* hero = SelectedHero()) Gui().FocusCameraOn(hero);
}

// Background coordinates of the actor's position.
bool InsideArea(Actor& actor, const AreaPolygon& area) {
  float sx = 0.0f, sy = 0.0f;
  ProjectToScreen(actor.Position(), &sx, &sy);
  return area.ContainsPoint(SaturateToInt(sx), SaturateToInt(sy)) != 0;
}

// The polygon's vertices in use, never more than it holds.
int32_t VertexCount(const AreaPolygon& area) {
  return std::clamp(area.count, 0, kAreaPointCapacity);
}

Vec3 FloorUnderVertex(const AreaPolygon& area, int32_t vertex, float height) {
  Vec3 point{float(area.points[vertex].x), float(area.points[vertex].y), 0.0f};
  ScreenToFloor(&point.x, &point.y, &point.z, height);
  return point;
}

}  // namespace

ScriptValue NativePlaceHeroes(const ScriptValue* args) {
  NativeArgs in(args);
  const char* place = in.String();
  int32_t walkMap = in.OptionalInt(0);
  if (!in.Ok()) return NativeInt(0);
  // The party as it stands now: placing moves no one in or out of it.
  Fighter* party[kActiveHeroCapacity] = {};
  int32_t count = ActiveHeroCount;
  for (int32_t i = 0; i < count; ++i) party[i] = ActiveHeroList[i];
  for (int32_t i = 0; i < count; ++i) {
    party[i]->PlaceAtPoint(place, i, walkMap);
    party[i]->PlayIdle();
  }
  FocusOnSelectedHero();
  return NativeInt(1);
}

// The type of the second argument chooses the form: an int the combat cell (a fighter's), a
// string the point of an area.
ScriptValue NativePlaceActor(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (in.NextIs(SV_INT)) {
    int32_t col = in.Int();
    int32_t row = in.Int();
    int32_t angle = in.OptionalInt(0);
    Fighter* fighter = in.Ok() ? AsFighter(PlaceableActor(name)) : nullptr;
    if (fighter == nullptr) return NativeInt(0);
    fighter->PlaceOnCell(col, row, float(angle));
  } else {
    const char* place = in.String();
    int32_t vertex = in.Int();
    int32_t walkMap = in.OptionalInt(0);
    Actor* actor = in.Ok() ? PlaceableActor(name) : nullptr;
    // A point that does not exist places nothing, so the answer is 0.
    const AreaPolygon* area = actor != nullptr ? FindAreaPolygon(place) : nullptr;
    if (area == nullptr || vertex < 0 || vertex >= VertexCount(*area)) return NativeInt(0);
    actor->PlaceAtPoint(place, vertex, walkMap);
  }
  FocusOnSelectedHero();
  return NativeInt(1);
}

ScriptValue NativePlaceCombatActor(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  float col = in.Float();
  float row = in.Float();
  int32_t degrees = in.Int();
  Actor* actor = in.Ok() ? PlaceableActor(name) : nullptr;
  if (actor == nullptr) return NativeInt(0);
  // Fractional cells are allowed: the cell's world point is interpolated.
  actor->PlaceOnCell(col, row, float(degrees));
  return NativeInt(1);
}

ScriptValue NativeSetActorMap(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t walkMap = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->walk.actMap = walkMap;  // Actor::SetWalkMap
  return NativeNone();
}

ScriptValue NativeTestActorMapChange(const ScriptValue* args) {
  NativeArgs in(args);
  const char* areaName = in.String();
  int32_t walkMap = in.Int();
  if (!in.Ok()) return NativeNone();
  const AreaPolygon* area = FindAreaPolygon(areaName);
  if (area == nullptr) return NativeNone();
  ForEachWorldObject([&](GameObject& object) {
    Actor* hero = object.IsHero() != 0 ? AsActor(&object) : nullptr;
    if (hero != nullptr && InsideArea(*hero, *area)) hero->walk.actMap = walkMap;
  });
  return NativeNone();
}

ScriptValue NativeActorInArea(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* areaName = in.String();
  if (!in.Ok()) return NativeInt(0);
  Actor* actor = NamedActor(name);
  const AreaPolygon* area = FindAreaPolygon(areaName);
  return NativeInt(actor != nullptr && area != nullptr && InsideArea(*actor, *area) ? 1 : 0);
}

// The actor stands on the start vertex at once and walks straight on to every later one. A
// start outside the polygon's vertices places and queues nothing.
ScriptValue NativeWalkOnSceneryTrack(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* areaName = in.String();
  float height = in.Float();
  int32_t start = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  const AreaPolygon* area = FindAreaPolygon(areaName);
  if (actor == nullptr || area == nullptr || start < 0 || start >= VertexCount(*area))
    return NativeNone();
  Vec3 first = FloorUnderVertex(*area, start, height);
  actor->SetPosition(first.x, first.y, first.z, area->angles[start], -1);
  for (int32_t vertex = start; vertex < VertexCount(*area); ++vertex)
    actor->QueueStraightMove(FloorUnderVertex(*area, vertex, height));
  return NativeNone();
}

ScriptValue NativeStopActor(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeNone();
  if (Actor* actor = NamedActor(name)) actor->StopQueue();
  return NativeNone();
}
