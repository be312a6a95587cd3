// Walking and path following: walk requests turned into queued commands, the walk-map step of
// command 0 with its sliding and progress check, the traversal of animation paths, placements
// and the re-placement after a level change or a load.
#include "main/gameobj/actor/walking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/angles.h"
#include "core/random_source.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/pathfinder.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

constexpr int32_t kSearchRadius = 5;  // cells of target correction
// Multiplies the squared step, so a point counts as reached within about 1.22 steps, the root of
// 1.5.
constexpr float kArrivalFactor = 1.5f;
// The progress check: every fifth step the distance made good must exceed 7 / 3.6 steps.
constexpr int32_t kCheckEvery = 5;
constexpr float kProgressScale = 3.6f;
constexpr float kProgressNeeded = 7.0f;
constexpr int32_t kBlockedAfter = 15;
constexpr int32_t kAbandonAfter = 40;
// A walk stops being built while fewer entries than this are free in the ring: the closing
// commands and what a path script queues between points need room.
constexpr int32_t kRingReserve = 24;
constexpr float kDegrees = kPiF / 180.0f;

struct WalkingState {
  int32_t replaceActors = 1;
};
constinit WalkingState Walking;
const StateReset walkingReset(ResetLayer::kGame, [] { Walking = WalkingState(); });

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
float LengthSquared(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Prefers the map's own size, since the current setting may have changed after the load. Values
// below 1 are replaced because callers divide by the result.
int32_t CellSizeOf(const Pathfinder* map) {
  int32_t size = map != nullptr ? map->cellSize : WalkCellSize();
  return size < 1 ? kDefaultWalkCellSize : size;
}

// Truncating, as cells are taken from pixels everywhere.
void ProjectedPixel(const Vec3& point, int32_t* px, int32_t* py) {
  float fx = 0.0f, fy = 0.0f;
  ProjectToScreen(point, &fx, &fy);
  *px = SaturateToInt(fx);
  *py = SaturateToInt(fy);
}

bool PixelWalkable(const Pathfinder* map, int32_t px, int32_t py) {
  int32_t cx = 0, cy = 0;
  return map != nullptr && map->PixelCell(px, py, &cx, &cy) && map->IsWalkable(cx, cy);
}

// The floor point under a background pixel at its cell's height in the walk map (0 without
// one) plus FloorHeight.
Vec3 FloorUnder(const Pathfinder* map, int32_t px, int32_t py) {
  int32_t size = CellSizeOf(map);
  int32_t height = map != nullptr ? map->Cell(px / size, py / size).Height() : 0;
  float fx = float(px), fy = float(py), fz = 0.0f;
  ScreenToFloor(&fx, &fy, &fz, float(height) + FloorHeight);
  return {fx, fy, fz};
}

// The blocked candidate slid by a pixel across the edge of its cell towards a walkable
// neighbour: across the x edge first, else across the y edge. False when neither is free.
bool Slide(const Pathfinder* map, int32_t* px, int32_t* py) {
  if (map == nullptr) return false;
  const int32_t size = CellSizeOf(map), half = size / 2;
  const int32_t cx = *px / size, cy = *py / size;
  // On each axis the nearer edge alone is tried. With cells of 8, x = 19 lies 3 pixels into cell
  // 2, so cell 1 is tested and x becomes 15, its last pixel; x = 21 lies 5 pixels in, so cell 3 is
  // tested and x becomes 25. The pixel changes only on success.
  if (*px - cx * size < half) {
    if (map->IsWalkable(cx - 1, cy)) {
      *px = cx * size - 1;
      return true;
    }
  } else if (map->IsWalkable(cx + 1, cy)) {
    *px = (cx + 1) * size + 1;
    return true;
  }
  if (*py - cy * size < half) {
    if (map->IsWalkable(cx, cy - 1)) {
      *py = cy * size - 1;
      return true;
    }
  } else if (map->IsWalkable(cx, cy + 1)) {
    *py = (cy + 1) * size + 1;
    return true;
  }
  return false;
}

// A path script's function with the walking actor as CurrentScriptObject. The path is looked
// up again for every call: an earlier call may have freed it.
void CallPathScript(Actor& actor, const char* pathName, const char* function, int32_t point,
                    int32_t direction) {
  AniPath* path = FindAniPath(pathName);
  if (path == nullptr) return;
  DeferDestruction keepObjects;
  // Puts the previous script object back on return, so a script that caused this call goes on with
  // its own object.
  struct ObjectScope {
    GameObject* saved = CurrentScriptObject;
    ~ObjectScope() { CurrentScriptObject = saved; }
  } keepObject;
  CurrentScriptObject = &actor;
  if (path->CallNodeFunction(function, point, direction)) ++GameClock.ScriptCallsThisTick;
}

// One node of a found path, copied out of the search before any script runs.
struct PathStep {
  int32_t x = 0, y = 0;
  Vec3 centre = ZeroVec3;
  int32_t tag = 0;
  char link[kAniPathNameSize] = {};  // the recorded animation path, by name
};

std::vector<PathStep> CopyFoundPath(const Pathfinder& map) {
  std::vector<PathStep> steps;
  // Parents lead to the target; g falls strictly along them, so the walk ends, and the node
  // count bounds it besides.
  const size_t most = size_t(map.NodeCount());
  for (const PathNode* node = map.Result(); node != nullptr && steps.size() < most;
       node = map.Parent(*node)) {
    PathStep step;
    step.x = node->x;
    step.y = node->y;
    step.centre = WalkCellCentre(&map, node->x, node->y);
    step.tag = map.Cell(node->x, node->y).FloorTag();
    if (node->link != nullptr) CopyBoundedName(step.link, node->link->name);
    steps.push_back(step);
  }
  return steps;
}

int32_t RandomBelow(int32_t n) {
  // The remainder keeps the sign of the draw: -7 % 10 is -7 and becomes 3. n must be above 0.
  int32_t r = GameRandom() % n;
  return r < 0 ? r + n : r;
}

// An object without a script, an unknown name and a missing variable all read as 0.
int32_t ScriptInt(GameObject& object, const char* name) {
  int32_t id = FindNameId(name);
  const int32_t* value =
      object.scripter != nullptr && id >= 0 ? object.scripter->FindIntVariable(id) : nullptr;
  return value != nullptr ? *value : 0;
}

}  // namespace

// The first index is the row offset, the second the column offset, with the centre at [4][4]. The
// outer ring is 0, so a footprint reaches at most three cells from its centre.
const uint8_t kFootprintMask[kFootprintSize][kFootprintSize] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

Vec3 WalkMapToWorld(int32_t px, int32_t py, float height) {
  LevelToScreen(&px, &py);
  Vec3 point = ZeroVec3;
  ScreenToWorldAtHeight(&point, px, py, height);
  return point;
}

Vec3 WalkCellCentre(const Pathfinder* map, int32_t cx, int32_t cy) {
  const int32_t size = CellSizeOf(map);
  const int32_t height = map != nullptr ? map->Cell(cx, cy).Height() : 0;
  return WalkMapToWorld(cx * size + size / 2, cy * size + size / 2, float(height) + FloorHeight);
}

int32_t CompareTrackLength(const Actor* a, const Actor* b) {
  if (a->walk.trackLength < b->walk.trackLength) return -1;
  return a->walk.trackLength > b->walk.trackLength ? 1 : 0;
}

void SetActorReplacement(int32_t on) { Walking.replaceActors = on; }
int32_t ActorReplacement() { return Walking.replaceActors; }

// --- Walk requests ---

void Actor::WalkMapPoint(int32_t* px, int32_t* py) const { ProjectedPixel(Position(), px, py); }

bool Actor::WalkTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t keepQueue,
                   float finalHeading) {
  // Without keepQueue a request may replace a running walk or no-op, but nothing else: any other
  // running command makes it fail before anything is changed.
  if (keepQueue == 0 && queue.currentCommand != nullptr &&
      queue.currentCommand->code != kCmdWalkTo && queue.currentCommand->code != kCmdNoOp)
    return false;
  // Path scripts run below may change the location: this actor stays valid memory until then.
  DeferDestruction keepSelf;
  walk.lastDir = ZeroVec3;
  Pathfinder* map = GetWalkMap(walk.actMap);
  // A failed search leaves the queue alone, so an earlier walk goes on. StopQueue runs later, in
  // BuildWalkCommands.
  if (map == nullptr || !map->FindPath(fromX, fromY, toX, toY, kSearchRadius)) return false;
  BuildWalkCommands(*map, keepQueue);
  // From here on the map must not be read: a path script run by BuildWalkCommands may have freed
  // it.
  walk.walkToSrcX = fromX;
  walk.walkToSrcY = fromY;
  walk.walkToDstX = toX;
  walk.walkToDstY = toY;
  // A negative heading, as WalkToObject passes, means no closing turn.
  if (finalHeading >= 0.0f) QueueTurn(finalHeading);
  // A walk added behind others never cuts short the command that runs.
  if (keepQueue == 0 || queue.currentCommand == nullptr) ExecuteNextCommand();
  return true;
}

bool Actor::WalkToMapPosition(int32_t toX, int32_t toY, float finalHeading, int32_t keepQueue) {
  int32_t px = 0, py = 0;
  WalkMapPoint(&px, &py);
  return WalkTo(px, py, toX, toY, keepQueue, finalHeading);
}

bool Actor::WalkToPoint(const Vec3& point, int32_t keepQueue, float finalHeading) {
  int32_t tx = 0, ty = 0;
  ProjectedPixel(point, &tx, &ty);
  return WalkToMapPosition(tx, ty, finalHeading, keepQueue);
}

bool Actor::WalkToObject(const AniPath* path) {
  if (path == nullptr) return false;
  const int32_t size = CellSizeOf(GetWalkMap(walk.actMap));
  // sx and sy are cells; the product is the first pixel of the cell, which divides back to the
  // same cell in the search.
  return WalkToMapPosition(path->sx * size, path->sy * size, -1.0f, 0);
}

// Turns the search result into queued commands: a move to each cell centre, a floor tag where it
// changes, and for a link the enter command, the moves over its recorded points and the leave
// command. The actor does not move here, but the path scripts run during the build. Without
// keepQueue the old queue is stopped first.
void Actor::BuildWalkCommands(const Pathfinder& map, int32_t keepQueue) {
  DeferDestruction keepSelf;
  walk.moveCheck = ZeroVec3;
  walk.blocked = 0;
  walk.moveCheckTime = 0;
  if (keepQueue == 0) StopQueue();
  walk.trackLength = 0;
  // The scripts called below may free the walk map and the paths: nothing of them is read
  // after the copy but paths looked up by name.
  const std::vector<PathStep> steps = CopyFoundPath(map);
  const int32_t cellSize = CellSizeOf(&map);
  QueueSetWalkAnimation("walk", 0);
  QueueEnableRotation(1);
  int32_t previousTag = walk.actFloorSFX;
  char lastUsed[kAniPathNameSize] = {};
  for (size_t i = 0; i < steps.size(); ++i) {
    if (PendingCommandCount() > kCommandRingSize - kRingReserve) {
      GameLogPrintf("Actor %s: walk of %d cells cut at cell %d: the queue is full", GetName(),
                    int32_t(steps.size()), int32_t(i));
      break;
    }
    const PathStep& step = steps[i];
    QueueWalkPoint(step.centre);
    ++walk.trackLength;
    // Starting from floor tag 2, cells tagged 2, 2 and 3 queue one tag command, after the move to
    // the third cell.
    if (step.tag != previousTag) {
      QueueFloorTag(step.tag);
      previousTag = step.tag;
    }
    // The step onto the next node is the traversal of the link both carry.
    if (step.link[0] == '\0' || strcmp(step.link, lastUsed) == 0 || i + 1 >= steps.size() ||
        strcmp(steps[i + 1].link, step.link) != 0)
      continue;
    const AniPath* path = FindAniPath(step.link);
    if (path == nullptr) continue;  // gone since the search: the cells are walked
    // Remembered so that the same link is not traversed again straight from its far node.
    CopyBoundedName(lastUsed, step.link);
    // Entering at sx, sy runs the points from first to last towards dx, dy; entering at the other
    // end runs them from last to first towards sx, sy.
    const int32_t direction = step.x == path->sx && step.y == path->sy ? 1 : -1;
    walk.apDir = direction;
    ++i;  // the far node is reached by the traversal
    const int32_t farX = direction > 0 ? path->dx : path->sx;
    const int32_t farY = direction > 0 ? path->dy : path->sy;
    // The script calls may free the path: its points are copied first.
    const int32_t count = std::clamp(path->count, 0, kAniPathPoints);
    // The clamped count keeps both copies inside these arrays.
    AniPathPoint points[kAniPathPoints];
    int32_t heights[kAniPathPoints];
    std::copy(path->points, path->points + count, points);
    std::copy(path->heights, path->heights + count, heights);
    char name[kAniPathNameSize];
    CopyBoundedName(name, path->name);
    // The far cell goes along as its middle pixel, so cell 10 with a size of 8 becomes 84.
    // ReplaceActorsOnWalkMaps puts an actor caught on the path there.
    QueueEnterAniPath(name, farX * cellSize + cellSize / 2, farY * cellSize + cellSize / 2);
    // Direction, point and name are set before the first script call, so CurrentPathHeading can
    // already answer for this path.
    walk.apPnt = direction > 0 ? 0 : count - 1;
    CopyBoundedName(walk.walkPathName, name);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t point = direction > 0 ? k : count - 1 - k;
      // Runs now, while the queue is built, and not when the actor gets to the point. What
      // BeforeNode queues therefore lies ahead of the move to the point, and what NodeResponse
      // queues lies behind it.
      CallPathScript(*this, name, "BeforeNode", point, direction);
      QueueStraightMove(
          WalkMapToWorld(points[point].x, points[point].y, float(heights[point]) + FloorHeight));
      ++walk.trackLength;
      CallPathScript(*this, name, "NodeResponse", point, direction);
    }
    QueueSetWalkAnimation("walk", 0);
    QueueLeaveAniPath(name);
  }
}

// --- The walk step ---

bool Actor::WalkStep(ActorCommand& command) {
  // Waiting ticks return before the progress check, so a follower told to wait is not taken for a
  // blocked one.
  if (walk.waitTime > 0) {
    if (anim.constPhaseAnim == 0) PlayIdle();
    --walk.waitTime;
    return false;
  }
  const Vec3 position = Position();
  const float step = SpeedScale * walk.speed;
  const bool arrived =
      LengthSquared(Minus(command.values.point, position)) <= kArrivalFactor * step * step;
  Vec3 moved = ZeroVec3;
  if (!arrived) {
    const Pathfinder* map = GetWalkMap(walk.actMap);
    const Vec3 candidate = Plus(position, walk.dir);
    int32_t px = 0, py = 0;
    ProjectedPixel(candidate, &px, &py);
    // If the candidate is blocked and cannot slide, the actor stays put and the zero move counts
    // against it in the progress check.
    Vec3 next = position;
    if (PixelWalkable(map, px, py)) {
      next = candidate;
    } else if (Slide(map, &px, &py)) {
      next = WalkMapToWorld(px, py, candidate.z);
      // After a slide the old direction no longer leads to the point, so it is aimed again at step
      // length: a remainder of 3, 4, 0 with a step of 2 gives 1.2, 1.6, 0.
      Vec3 toPoint = Minus(command.values.point, next);
      float length = std::sqrt(LengthSquared(toPoint));
      walk.dir = length > 0.0f ? Vec3{toPoint.x / length * step, toPoint.y / length * step,
                                      toPoint.z / length * step}
                               : ZeroVec3;
    }
    moved = Minus(next, position);
    *x = next.x;
    *y = next.y;
    *z = next.z;
    TurnStep();
    int32_t cx = 0, cy = 0;
    ProjectedPixel(next, &cx, &cy);
    const int32_t size = CellSizeOf(map);
    walk.xPaste = cx / size;
    walk.yPaste = cy / size;
  }
  // The progress check: a walk that makes too little way idles, then is marked blocked and
  // finally given up.
  ++walk.moveCheckTime;
  // The moves are summed as vectors, so steps back and forth cancel out instead of counting as way
  // made.
  walk.moveCheck = Plus(walk.moveCheck, moved);
  if (walk.moveCheckTime % kCheckEvery == 0) {
    const float made = std::sqrt(LengthSquared(walk.moveCheck));
    // With a step of 2 the distance must exceed 7 * 2 / 3.6, about 3.9: five free steps make 10
    // and pass, one step in five makes 2 and fails. A step of 0 cannot pass.
    if (step > 0.0f && made * kProgressScale > kProgressNeeded * step) {
      if (anim.walkAnim == 0) StartWalkAnimation();
      // Cleared only on a pass. After a failed check count and sum run on, so slower progress may
      // still pass at step 10 or 15; without a pass the walk is marked blocked at step 16 and
      // given up at step 41.
      walk.moveCheckTime = 0;
      walk.moveCheck = ZeroVec3;
      return arrived;
    }
    if (anim.constPhaseAnim == 0) PlayIdle();
  }
  if (walk.moveCheckTime > kBlockedAfter) walk.blocked = 1;
  if (walk.moveCheckTime > kAbandonAfter) {
    StopQueue();
    return true;
  }
  return arrived;
}

// --- Animation paths ---

void Actor::EnterAniPath(const ActorCommand& command) {
  // Until LeaveAniPath the far pixel stays noted, and the path is busy for whoever asks
  // AniPathBusy. The path is found by name, as it may be gone by now.
  walk.walkLinkActive = 1;
  walk.walkLinkDX = command.path.farX;
  walk.walkLinkDY = command.path.farY;
  if (AniPath* path = FindAniPath(CommandName(command))) path->busy = 1;
}

void Actor::LeaveAniPath(const ActorCommand& command) {
  if (AniPath* path = FindAniPath(CommandName(command))) path->busy = 0;
  walk.walkLinkDX = walk.walkLinkDY = -1;
  walk.walkLinkActive = 0;
}

bool Actor::AniPathBusy(const char* pathName) {
  const AniPath* path = FindAniPath(pathName);
  return path != nullptr && path->busy != 0;
}

// The direction of the segment that leaves point apPnt in the direction of travel (or, at the
// far end, of the one that reaches it), on the floor.
bool Actor::CurrentPathHeading(float* heading) {
  const AniPath* path = walk.walkPathName[0] != '\0' ? FindAniPath(walk.walkPathName) : nullptr;
  if (path == nullptr) return false;
  const int32_t count = std::clamp(path->count, 0, kAniPathPoints);
  if (count < 2) return false;
  const int32_t step = walk.apDir < 0 ? -1 : 1;
  int32_t from = std::clamp(walk.apPnt, 0, count - 1);
  int32_t to = from + step;
  // At the far end there is no next point, so the segment that reaches it is used: with four
  // points, forward from point 3, the heading runs from 2 to 3; backward from point 0 it runs from
  // 1 to 0.
  if (to < 0 || to >= count) {
    to = from;
    from -= step;
  }
  auto at = [&](int32_t i) {
    return WalkMapToWorld(path->points[i].x, path->points[i].y,
                          float(path->heights[i]) + FloorHeight);
  };
  const Vec3 d = Minus(at(to), at(from));
  *heading = std::atan2(d.y, d.x);
  return true;
}

// --- Placements ---

void Actor::PlaceAtPoint(const char* areaName, int32_t pointIndex, int32_t walkMap) {
  // The queue stops even when the area or the point turns out not to exist; the position then
  // stays as it was.
  StopQueue();
  const AreaPolygon* area = areaName != nullptr ? FindAreaPolygon(areaName) : nullptr;
  if (area == nullptr || pointIndex < 0 ||
      pointIndex >= std::clamp(area->count, 0, kAreaPointCapacity))
    return;
  *angle = area->angles[pointIndex];
  walk.actMap = walkMap;
  const Pathfinder* map = GetWalkMap(walkMap);
  const AreaPoint& point = area->points[pointIndex];
  const int32_t size = CellSizeOf(map);
  walk.xPaste = point.x / size;
  walk.yPaste = point.y / size;
  const Vec3 floor = FloorUnder(map, point.x, point.y);
  *x = floor.x;
  *y = floor.y;
  *z = floor.z;
  walk.waitTime = 0;
  walk.blocked = 0;
  walk.moveCheckTime = 0;
}

void Actor::PlaceOnWalkMap(int32_t px, int32_t py, int32_t walkMap, float heading) {
  // A negative walk map keeps the one the actor is on.
  if (walkMap >= 0) walk.actMap = walkMap;
  const Pathfinder* map = GetWalkMap(walk.actMap);
  const int32_t size = CellSizeOf(map);
  walk.xPaste = px / size;
  walk.yPaste = py / size;
  const Vec3 floor = FloorUnder(map, px, py);
  SetPosition(floor.x, floor.y, floor.z, heading, walkMap);
}

void Actor::SetPosition(float px, float py, float pz, float heading, int32_t walkMap) {
  StopQueue();
  *x = px;
  *y = py;
  *z = pz;
  *angle = heading;
  walk.waitTime = 0;
  walk.blocked = 0;
  walk.moveCheckTime = 0;
  if (walkMap >= 0) walk.actMap = walkMap;
  // The cell is taken last: it needs the new position, which WalkMapPoint projects, and the cell
  // size of the new walk map.
  int32_t cx = 0, cy = 0;
  WalkMapPoint(&cx, &cy);
  const int32_t size = CellSizeOf(GetWalkMap(walk.actMap));
  walk.xPaste = cx / size;
  walk.yPaste = cy / size;
}

// Sets position and angle alone: unlike SetPosition it leaves the queue, the walk map and the
// recorded cell as they are.
void Actor::PlaceOnCell(float column, float row, float degrees) {
  Vec3 point = ZeroVec3;
  CellToWorld(column, row, &point);
  *x = point.x;
  *y = point.y;
  *z = point.z;
  *angle = degrees * kDegrees;
}

void ReplaceActorsOnWalkMaps() {
  if (Walking.replaceActors == 0) return;
  if (CurrentLevel != nullptr && CurrentLevel->IsLevel() != 0 &&
      static_cast<Level*>(CurrentLevel)->IsCombatLevel() != 0)
    return;
  ForEachWorldObject([](GameObject& object) {
    if (object.IsActor() == 0) return;
    auto& actor = static_cast<Actor&>(object);
    // Only actors caught on an animation path are moved; the others already stand on the walk map.
    if (actor.walk.walkLinkActive == 0) return;
    actor.PlaceOnWalkMap(actor.walk.walkLinkDX, actor.walk.walkLinkDY, actor.walk.actMap, 0.0f);
    // Cleared by hand, because PlaceOnWalkMap has stopped the queue and the leave command cannot
    // be relied on.
    actor.walk.walkLinkActive = 0;
  });
}

// --- Click walking ---

void FloodWalkWindow(const Pathfinder* map, int32_t cx, int32_t cy,
                     uint8_t window[kClickWindowCells]) {
  std::fill(window, window + kClickWindowCells, uint8_t(0));
  constexpr int32_t kListSize = kClickWindowCells * 8;
  struct Cell {
    int32_t wx, wy;
  };
  // Every window cell is expanded at most once and adds four entries: the list cannot fill.
  static thread_local Cell list[kListSize];
  int32_t cnt = 0, taken = 0;
  // The centre stands for map cell cx, cy and enters without a test, so it is marked even without
  // a map.
  list[cnt++] = {kClickWindowCentre, kClickWindowCentre};
  static constexpr int32_t kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (taken < cnt) {
    const Cell cell = list[taken++];
    if (cell.wx < 0 || cell.wy < 0 || cell.wx >= kClickWindowSize || cell.wy >= kClickWindowSize)
      continue;
    // The window is indexed column first, as in ClearFootprint and WalkPartyToClick; all three
    // must agree.
    uint8_t& mark = window[cell.wx * kClickWindowSize + cell.wy];
    // Several neighbours may list the same cell, so the mark is tested when the cell is taken.
    if (mark != 0) continue;
    mark = 1;
    for (const auto& n : kNeighbours) {
      const int32_t wx = cell.wx + n[0], wy = cell.wy + n[1];
      const int32_t mx = cx - kClickWindowCentre + wx, my = cy - kClickWindowCentre + wy;
      if (map == nullptr || !map->Contains(mx, my) || (map->Cell(mx, my).flags & kWalkBit30) == 0)
        continue;
      if (!(cnt < kListSize))
        RaiseAssert("cnt < GM_MAPSIZE*GM_MAPSIZE*8", "main/gameobj/actor", __LINE__);
      list[cnt++] = {wx, wy};
    }
  }
}

void ClearFootprint(uint8_t window[kClickWindowCells], int32_t wx, int32_t wy) {
  const int32_t reach = kFootprintSize / 2;
  for (int32_t dy = -reach; dy <= reach; ++dy)
    for (int32_t dx = -reach; dx <= reach; ++dx) {
      if (kFootprintMask[dy + reach][dx + reach] == 0) continue;
      const int32_t x = wx + dx, y = wy + dy;
      // Cells outside are skipped, so the centre itself may lie outside the window, as it can for
      // a distant hero.
      if (x < 0 || y < 0 || x >= kClickWindowSize || y >= kClickWindowSize) continue;
      window[x * kClickWindowSize + y] = 0;
    }
}

bool WalkHeroToClick(int32_t x, int32_t y, float finalHeading) {
  GameObject* selected = SelectedHero();
  Actor* hero =
      selected != nullptr && selected->IsActor() != 0 ? static_cast<Actor*>(selected) : nullptr;
  return WalkPartyToClick(hero, x, y, finalHeading);
}

bool WalkPartyToClick(Actor* selected, int32_t x, int32_t y, float finalHeading) {
  // Map 0 gives the bounds and the cell size of the click, while walkability is asked of the
  // selected actor's own map.
  const Pathfinder* bounds = GetWalkMap(0);
  if (selected == nullptr || bounds == nullptr || x < 0 || y < 0) return false;
  const int32_t size = CellSizeOf(bounds);
  int32_t cx = x / size, cy = y / size;
  if (!bounds->Contains(cx, cy)) return false;
  const Pathfinder* map = GetWalkMap(selected->walk.actMap);
  int32_t tx = x, ty = y;
  if (map == nullptr || !map->IsWalkable(cx, cy)) {
    // The nearest walkable cell of the eight by eight cells around; the first of a distance
    // in row order wins.
    bool found = false;
    int32_t best = 0, bestX = cx, bestY = cy;
    for (int32_t row = std::max(cy - 4, 0); map != nullptr && row <= cy + 3; ++row)
      for (int32_t column = std::max(cx - 4, 0); column <= cx + 3; ++column) {
        if (!map->IsWalkable(column, row)) continue;
        const int32_t distance = (column - cx) * (column - cx) + (row - cy) * (row - cy);
        if (!found || distance < best) {
          found = true;
          best = distance;
          bestX = column;
          bestY = row;
        }
      }
    // If no walkable cell was found this is still the clicked cell, and the target becomes its
    // middle.
    cx = bestX;
    cy = bestY;
    tx = cx * size + size / 2;
    ty = cy * size + size / 2;
  }
  uint8_t window[kClickWindowCells];
  FloodWalkWindow(map, cx, cy, window);
  DeferDestruction keepParty;
  // A selected hero goes first and takes its place at the target out of the window. If it finds no
  // way, nobody walks. A selected actor that is no hero does not walk, but the party still
  // gathers.
  if (selected->IsHero() != 0) {
    ClearFootprint(window, kClickWindowCentre, kClickWindowCentre);
    if (!selected->WalkToMapPosition(tx, ty, finalHeading, 0)) return false;
  }
  for (WorldPass pass; GameObject* object = pass.Next();) {
    if (object->IsHero() == 0 || object->IsActor() == 0 || object->enabled == 0 ||
        ScriptInt(*object, "avoidEnumerate") != 0)
      continue;
    auto& hero = static_cast<Actor&>(*object);
    const int32_t dx = hero.walk.xPaste - cx, dy = hero.walk.yPaste - cy;
    const int32_t wx = kClickWindowCentre + dx, wy = kClickWindowCentre + dy;
    const bool inWindow = wx >= 0 && wy >= 0 && wx < kClickWindowSize && wy < kClickWindowSize;
    // Zero here means the hero stands on a cell that the flood did not reach or that an earlier
    // footprint has taken.
    const bool outOfPlace = inWindow && window[wx * kClickWindowSize + wy] == 0;
    bool follows = false;
    // The limit is drawn from 5 to 14 cells for each hero: one 4 cells away stays unless out of
    // place, one 15 away always follows, and those between vary from click to click.
    if (&hero != selected)
      follows = outOfPlace || std::sqrt(float(dx * dx + dy * dy)) > float(RandomBelow(10) + 5);
    if (follows) {
      int32_t fx = -1, fy = -1;
      // The number of draws is bounded because the footprints may have used up the window. Without
      // a hit the hero stays where it is.
      for (int32_t draw = 0; draw < 1000; ++draw) {
        const int32_t rx = RandomBelow(kClickWindowSize);
        const int32_t ry = RandomBelow(kClickWindowSize);
        if (window[rx * kClickWindowSize + ry] != 0) {
          fx = rx;
          fy = ry;
          break;
        }
      }
      if (fx >= 0) {
        if (!outOfPlace) {
          const bool busy = !hero.IsIdle() || hero.walk.waitTime > 0;
          // An idle hero sets off after 15 to 49 ticks, so the party does not start as one; a busy
          // or already waiting hero goes at once.
          hero.walk.waitTime = busy ? 0 : RandomBelow(35) + 15;
        }
        const int32_t mx = cx - kClickWindowCentre + fx, my = cy - kClickWindowCentre + fy;
        hero.WalkToMapPosition(mx * size + size / 2, my * size + size / 2, -1.0f, 0);
        // Taken out of the window so that the next hero is not sent to the same spot.
        ClearFootprint(window, fx, fy);
        continue;
      }
    }
    // Heroes who stay, the selected one included, keep the ground around their present cell free
    // of followers.
    ClearFootprint(window, wx, wy);
  }
  return true;
}
