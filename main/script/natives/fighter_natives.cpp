// Fighters and the combat AI: statistics, AI modes, entrances and the combat grid.
#include <algorithm>
#include <cstring>

#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/script_calls.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/script/scripter.h"

namespace {

// The named actor when it is a fighter.
Fighter* NamedFighter(const char* name) { return AsFighter(NamedActor(name)); }

}  // namespace

// A missing fighter gives 0, the same answer as a fighter whose hit points are 0, so a script
// cannot use this to test whether the fighter exists.
ScriptValue NativeFighterGetHp(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeInt(0);
  Fighter* fighter = NamedFighter(name);
  return NativeInt(fighter != nullptr ? *fighter->hp : 0);
}

ScriptValue NativeFighterSetHp(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t hp = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Fighter* fighter = NamedFighter(name)) *fighter->hp = hp;
  return NativeNone();
}

// Experience and level are set together from the same clamped number so that they agree: a level
// of -3 stores level 0 and the experience for level 0.
ScriptValue NativeFighterSetLevel(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t level = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Fighter* fighter = NamedFighter(name)) {
    // A level beyond the experience table would be read out of it later.
    level = std::clamp(level, 0, kLastFighterLevel);
    *fighter->experience = Fighter::ExperienceForLevel(level);
    *fighter->level = level;
  }
  return NativeNone();
}

ScriptValue NativeFighterSetWeaponSkillLevel(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t skill = in.Int();
  int32_t level = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Fighter* fighter = NamedFighter(name)) fighter->SetWeaponSkillLevel(skill, level);
  return NativeNone();
}

// Mode 1 goes with aiTarget. The target is stored as a name and not looked up here, so this call
// does not need the target to exist.
ScriptValue NativeAITargetLock(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* target = in.String();
  if (!in.Ok()) return NativeNone();
  if (Fighter* fighter = AsFighter(NamedObject(name))) {
    *fighter->aiMode = 1;
    CopyBoundedName(fighter->aiTarget, target);
  }
  return NativeNone();
}

// Mode 3 goes with the guard point, as mode 1 goes with the target name; the two numbers are
// stored as given.
ScriptValue NativeAIGuardPoint(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t x = in.Int();
  int32_t y = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Fighter* fighter = AsFighter(NamedObject(name))) {
    *fighter->aiMode = 3;
    fighter->aiGuardX = x;
    fighter->aiGuardY = y;
  }
  return NativeNone();
}

// The fighter waits off the grid at the centre of (col, row) until the enemy turn lets it
// enter on the appear cell.
ScriptValue NativeAIEnemyAppear(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t col = in.Int();
  int32_t row = in.Int();
  int32_t appearCol = in.Int();
  int32_t appearRow = in.Int();
  if (!in.Ok()) return NativeNone();
  Fighter* fighter = AsFighter(NamedObject(name));
  if (fighter == nullptr) return NativeNone();
  float cx = 0.0f, cy = 0.0f;
  // The offset is added to the cell before the conversion, so CellToWorld gets a fractional
  // position: with an offset of 0.5 on both axes, cell (4, 7) becomes (4.5, 7.5).
  fighter->GetCellCentreOffset(&cx, &cy);
  Vec3 at;
  CellToWorld(float(col) + cx, float(row) + cy, &at);
  *fighter->x = at.x;
  *fighter->y = at.y;
  *fighter->z = at.z;
  // Marks the entrance as pending and keeps its cell. Nothing here enters the fighter in the
  // combat grid; only its world position has changed so far.
  fighter->appearActive = 1;
  fighter->appearX = appearCol;
  fighter->appearY = appearRow;
  return NativeNone();
}

ScriptValue NativeAIFreeTile(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t col = in.Int();
  int32_t row = in.Int();
  const CombatMap* map = CurrentCombatMap();
  if (!in.Ok() || map == nullptr) return NativeInt(0);
  // The order matters: InGrid comes first, so that the other two questions are asked only about
  // cells on the grid. A usable cell with an occupant is not free.
  bool free =
      map->InGrid(col, row) && map->IsUsable(col, row) && map->GetOccupant(col, row) == nullptr;
  return NativeInt(free ? 1 : 0);
}

// Gives 0 when there is no current level, when it is not a combat level, or when its script has no
// such variable. IsLevel has to be asked before the cast to Level.
ScriptValue NativeAIGetTurnNo(const ScriptValue*) {
  GameObject* level = CurrentLevel;
  if (level == nullptr || level->IsLevel() == 0) return NativeInt(0);
  if (static_cast<Level*>(level)->IsCombatLevel() == 0 || level->scripter == nullptr)
    return NativeInt(0);
  // The turn number lives in the level's own script, not in the engine. FindNameId enters nothing,
  // so asking never uses up a slot of the name table.
  const int32_t* turn = level->scripter->FindIntVariable(FindNameId("turnNo"));
  return NativeInt(turn != nullptr ? *turn : 0);
}

ScriptValue NativePutLargeTimeBomb(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t col = in.Int();
  int32_t row = in.Int();
  if (in.Ok()) PlaceLargeTimeBomb(col, row);
  return NativeNone();
}
