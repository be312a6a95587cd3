// Area polygons as walk-map shapes and as regions the party stands in.
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/global_strings.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"

namespace {

// Shared body of the two natives below, which differ only in the allow value they pass. An area
// name that is not found changes nothing and gives the script no message.
ScriptValue MarkWalkCells(const ScriptValue* args, int32_t allow) {
  NativeArgs in(args);
  const char* areaName = in.String();
  int32_t walkMap = in.Int();
  if (!in.Ok()) return NativeNone();
  if (AreaPolygon* area = FindAreaPolygon(areaName)) area->MarkWalkCells(walkMap, allow);
  return NativeNone();
}

}  // namespace

ScriptValue NativeAllowWalkInArea(const ScriptValue* args) { return MarkWalkCells(args, 1); }
ScriptValue NativeForbidWalkInArea(const ScriptValue* args) { return MarkWalkCells(args, 0); }

// The first hero of the party, in its order, whose projected position lies inside.
ScriptValue NativeHeroInArea(const ScriptValue* args) {
  NativeArgs in(args);
  const char* areaName = in.String();
  // Bad arguments, an unknown area and an area with no hero inside all give 0, so a script cannot
  // tell them apart.
  if (!in.Ok()) return NativeInt(0);
  const AreaPolygon* area = FindAreaPolygon(areaName);
  if (area == nullptr) return NativeInt(0);
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Fighter* hero = ActiveHeroList[i];
    float sx = 0.0f, sy = 0.0f;
    ProjectToScreen(hero->Position(), &sx, &sy);
    // The polygon is tested in screen coordinates, hence the projection first.
    if (area->ContainsPoint(SaturateToInt(sx), SaturateToInt(sy)) != 0) {
      // Leaves the hero's name for scripts to read; a miss does not touch it, so an earlier name
      // stays.
      PutGlobalString("HERO1", hero->GetName());
      return NativeInt(1);
    }
  }
  return NativeInt(0);
}
