// The fighter on the combat grid: the cells it covers, occupying and leaving them, placement,
// the reachable cells, the queued combat walk and the entrance.
#include <cmath>

#include "core/angles.h"
#include "main/gameobj/actor/fighter.h"

namespace {

// PlaceOnCell counts its facing in these eighths of a turn, so facing 2 gives pi/2, or 90 degrees.
constexpr float kFacingStep = kPiF / 4.0f;  // 45 degrees
constexpr int32_t kInvisibleOnPlacementNameId = 120;
constexpr int32_t kOccupiedBlocks = 1;  // FindPath and ComputeReach: occupied cells block

float HeadingTo(const Vec3& from, const Vec3& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

Vec3 CellCentre(const CellPoint& cell) {
  Vec3 centre;
  CellToWorld(float(cell.col) + 0.5f, float(cell.row) + 0.5f, &centre);
  return centre;
}

}  // namespace

// The given cell is the corner with the lowest column and row. A fighter of size 4 at (5, 7)
// covers (5, 7), (5, 8), (6, 8) and (6, 7). Any size other than 1, 4 or 9 covers nothing, so
// occupying then marks no cell.
int32_t Fighter::CoveredCells(int32_t col, int32_t row, CellPoint (&out)[kFighterMostCells]) const {
  switch (*charSize) {
    case 1:
      out[0] = {col, row};
      return 1;
    case 4:
      out[0] = {col, row};
      out[1] = {col, row + 1};
      out[2] = {col + 1, row + 1};
      out[3] = {col + 1, row};
      return 4;
    case 9: {
      int32_t count = 0;
      for (int32_t c = col; c < col + 3; ++c)
        for (int32_t r = row; r < row + 3; ++r) out[count++] = {c, r};
      return count;
    }
    default:
      return 0;
  }
}

int32_t Fighter::GetOccupiedCells(CellPoint (&out)[kFighterMostCells]) const {
  if (CurrentCombatMap() == nullptr) return 0;
  return CoveredCells(mapx, mapy, out);
}

// The cells held before are not released here, so VacateCells must run first, as MoveToCell does.
// Without a combat map even mapx and mapy stay as they were.
void Fighter::OccupyCells(int32_t col, int32_t row) {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  mapx = col;
  mapy = row;
  CellPoint cells[kFighterMostCells];
  int32_t count = CoveredCells(col, row, cells);
  for (int32_t i = 0; i < count; ++i) map->SetOccupant(cells[i].col, cells[i].row, this);
  walkLength = 0.0f;
}

// The cells to clear are worked out from mapx and mapy, so this must run before either changes.
// Afterwards -1 stands for being on no cell.
void Fighter::VacateCells() {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  CellPoint cells[kFighterMostCells];
  int32_t count = CoveredCells(mapx, mapy, cells);
  for (int32_t i = 0; i < count; ++i) map->ClearOccupant(cells[i].col, cells[i].row);
  mapx = mapy = -1;
  walkLength = 0.0f;
}

void Fighter::MoveToCell(int32_t col, int32_t row) {
  // Vacating and occupying both reset walkLength, so it is kept aside; otherwise each move would
  // hand back the walk range already spent.
  float walked = walkLength;
  VacateCells();
  OccupyCells(col, row);
  walkLength = walked;
}

void Fighter::GetCellCentreOffset(float* outX, float* outY) const {
  CellCentreOffsetForSize(*charSize, outX, outY);
}

void Fighter::PlaceOnCell(int32_t col, int32_t row, float facing) {
  if (nameID == kInvisibleOnPlacementNameId) display.intensity = 0;
  float ox = 0.0f, oy = 0.0f;
  GetCellCentreOffset(&ox, &oy);
  Vec3 at;
  CellToWorld(float(col) + ox, float(row) + oy, &at);
  *x = at.x;
  *y = at.y;
  *z = at.z;
  *angle = facing * kFacingStep;
  // A negative column or row still positions and turns the fighter in the world, but takes no cell
  // on the grid.
  if (col >= 0 && row >= 0) OccupyCells(col, row);
}

void Fighter::GetReachableCells(std::vector<CellPoint>& out) {
  out.clear();
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  map->ComputeReach(mapx, mapy, kOccupiedBlocks, float(*walk_range) - walkLength);
  map->ListReachCells(out);
}

// Returns the budget left over, or -1 when there is no map, the target is off the grid or no path
// was found. The walk is only queued, while the grid position changes at once.
float Fighter::WalkCombatPath(int32_t col, int32_t row, float budget) {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr || !map->InGrid(col, row)) return -1.0f;
  float left = map->FindPath(mapx, mapy, col, row, kOccupiedBlocks, budget);
  if (map->bestLength <= 0) return -1.0f;
  QueueCombatMoveStart();
  // Each step turns from the centre of the cell before it, where the walk will stand.
  for (int32_t i = 1; i < map->bestLength; ++i) {
    Vec3 from = CellCentre(map->bestPath[i - 1]), to = CellCentre(map->bestPath[i]);
    QueueTurn(HeadingTo(from, to));
    QueueStraightMove(to);
  }
  QueueIdle();
  QueueCombatMoveEnd();
  MoveToCell(col, row);
  return left;
}

// walkLength ends as the whole distance spent this turn: with range 6 and 2 already walked the
// budget is 4, and if 1.5 is left, 4.5 is stored. A refused walk leaves walkLength alone, but
// StopQueue has already run.
int32_t Fighter::WalkToCell(int32_t col, int32_t row) {
  StopQueue();
  float left = WalkCombatPath(col, row, float(*walk_range) - walkLength);
  if (left < 0.0f) return 0;
  walkLength = float(*walk_range) - left;
  return 1;
}

// Only the movement is queued: mapx, mapy and the occupants of the grid are not touched here.
void Fighter::AppearAtCell(int32_t col, int32_t row) {
  float ox = 0.0f, oy = 0.0f;
  GetCellCentreOffset(&ox, &oy);
  Vec3 at;
  CellToWorld(float(col) + ox, float(row) + oy, &at);
  QueueCombatMoveStart();
  QueueSetAngle(HeadingTo(Position(), at));
  QueueStraightMove(at);
  QueueAsyncIdle();
  QueueAnimationByKind("appearEnd", 0, 1, 0);
  QueueCombatMoveEnd();
}
