// The combat map's life, its ".cm" file, its geometry and the cells' contents; the current map
// as the combat controller holds it.
#include "main/gameobj/actor/combat_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/other/datafile_amiga/data_file.h"

// Holds at most one current combat map, in TheCombatController, from the reading of its text file
// to its release, and keeps what lies on each cell. LoadCombatMap frees the old map and has Load
// fill a new one from the file or with the default grid, build its edges and publish its geometry.
// The conversions between cells and world points read only the CombatGrid globals, so
// ApplyGeometry must run again after a map's centre, rotation or cell size changes. Marks belong
// to layers, and each registered layer is tied to a key that is compared by address only.
constinit CombatGridGeometry CombatGrid = {};
constinit int32_t gridDisplayState = 0;
constinit int32_t gridGrowBudget = 0;
constinit CombatController TheCombatController;

namespace {

constexpr int32_t kDefaultSide = 10;
// Wide enough for a row of the widest grid with its line end; header lines are read the same.
constexpr int32_t kLineSize = 512;
constexpr char kRowBlocked = 'O';
constexpr char kRowUsable = '.';

// CellOrEmpty returns a reference, so the cell for positions outside the grid needs an object that
// outlives the call. Its zero flags make it unusable.
const CombatMapCell kOutsideCell = {};

// Goes further than the location reset below, which frees the map but leaves the grid globals and
// the display state alone.
void ResetCombatMapState() {
  FreeCombatMap();
  CombatGrid = {};
  gridDisplayState = 0;
  gridGrowBudget = 0;
}
const StateReset kCombatMapReset(ResetLayer::kGame, ResetCombatMapState);
// Leaving a location frees its combat map.
std::string DescribeLocationCombatMap() { return CurrentCombatMap() != nullptr ? "map" : "none"; }
const StateReset kLocationCombatMapReset(ResetLifetime::kLocation, ResetLayer::kGame, "combat map",
                                         FreeCombatMap, DescribeLocationCombatMap);

bool SideFits(int64_t side) { return side >= 1 && side <= kCombatMapLargestSide; }

[[noreturn]] void SizeError(const char* name, int64_t width, int64_t height) {
  RaiseError("Combat map %s: width %lld and height %lld must each be 1 to %d", name,
             static_cast<long long>(width), static_cast<long long>(height), kCombatMapLargestSide);
}

// The line without its line end; an empty text at the end of the stream.
const char* NextLine(DStream& stream, char* line) {
  if (stream.ReadLine(line, kLineSize) == nullptr) {
    line[0] = '\0';
    return line;
  }
  size_t length = strlen(line);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
  line[length] = '\0';
  return line;
}

// A whole number of the pattern; scanning into 64 bits, so huge values stay huge instead of
// wrapping into range.
bool MatchWhole(const char* line, const char* pattern, int64_t* value) {
  long long scanned = 0;
  // Anything but 1 is a failure: 0 when the text does not match, EOF when the line is empty. The
  // caller's value is then untouched.
  if (sscanf(line, pattern, &scanned) != 1) return false;
  *value = scanned;
  return true;
}

void MatchFloat(const char* line, const char* pattern, float* value) {
  sscanf(line, pattern, value);  // no match leaves the field as it was
}

// Names from scripts and save games stay inside the data tree.
bool AcceptableLevelName(const char* name) {
  // A refused name leaves LoadCombatMap with an empty file name. A name such as "..\x" is turned
  // away twice, for the dots and for the separator.
  return name != nullptr && name[0] != '\0' && strstr(name, "..") == nullptr &&
         strpbrk(name, "/\\:") == nullptr;
}

}  // namespace

CombatMap::CombatMap() = default;

CombatMap::~CombatMap() { FreeArrays(); }

// Callers check the sides first; at the limit, 255 x 255 makes 65025 cells. The edges are dropped
// because they name cells of the old grid, and stay empty until BuildEdges runs.
void CombatMap::Allocate(int32_t newWidth, int32_t newHeight) {
  width = newWidth;
  height = newHeight;
  cellCount = newWidth * newHeight;
  cells.assign(size_t(cellCount), CombatMapCell{});
  visited.assign(size_t(cellCount), 0);
  reach.assign(size_t(cellCount), 0);
  edges.clear();
}

// Swapping with an empty temporary gives the storage back at once, where clear() would keep the
// capacity.
void CombatMap::FreeArrays() {
  std::vector<CombatMapCell>().swap(cells);
  std::vector<uint8_t>().swap(visited);
  std::vector<uint8_t>().swap(reach);
  std::vector<float>().swap(searchLeft);
  std::vector<float>().swap(searchNeed);
  std::vector<int32_t>().swap(searchSteps);
  std::vector<std::pair<float, int32_t>>().swap(searchHeap);
  width = height = cellCount = 0;  // an empty grid: every accessor finds nothing
}

void CombatMap::MakeDefault(int32_t newWidth, int32_t newHeight) {
  if (!SideFits(newWidth) || !SideFits(newHeight)) SizeError("(default)", newWidth, newHeight);
  centerX = centerY = centerZ = 0.0f;
  rotation = 0.0f;
  xSize = ySize = 1.0f;
  Allocate(newWidth, newHeight);
  for (CombatMapCell& cell : cells) cell.flags = kCellUsable;
}

void CombatMap::Load(const char* name) {
  // With all keys gone, GetLayer hands out slots from 0 again.
  std::fill(std::begin(layerKeys), std::end(layerKeys), nullptr);
  snprintf(fileName, sizeof fileName, "%s", name != nullptr ? name : "");
  DStream stream("combatMap");
  if (fileName[0] != '\0') {
    if (trybBD != 0)
      stream.Open(fileName, 'r', 0);
    else
      LevelDataFile.OpenStream(stream, fileName);
  }
  // The stream's status decides, so a file that could not be opened also ends in the default 10 x
  // 10 grid.
  if (stream.kodw == kStreamOk)
    Read(stream);
  else
    MakeDefault(kDefaultSide, kDefaultSide);
  // The edges depend on the cells' usable flags and the geometry copies the grid's sides, so both
  // steps wait until the cells are there.
  BuildEdges();
  ApplyGeometry();
}

void CombatMap::Read(DStream& stream) {
  char line[kLineSize];
  // The header is read by position: each pattern is tried on one line only. With a line missing,
  // the later ones are tested against the wrong patterns and their fields keep the old values.
  MatchFloat(NextLine(stream, line), " centerX=%f ", &centerX);
  MatchFloat(NextLine(stream, line), " centerY=%f ", &centerY);
  MatchFloat(NextLine(stream, line), " centerZ=%f ", &centerZ);
  MatchFloat(NextLine(stream, line), " rotation=%f ", &rotation);
  MatchFloat(NextLine(stream, line), " xSize=%f ", &xSize);
  MatchFloat(NextLine(stream, line), " ySize=%f ", &ySize);
  // Passes over the blank line that Save writes after the six fields; two more such lines follow,
  // after the height and after the rows.
  NextLine(stream, line);
  // A new map starts with sides of 0, so a file without its width or height line ends in the size
  // error.
  int64_t newWidth = width, newHeight = height;
  MatchWhole(NextLine(stream, line), " width=%lld ", &newWidth);
  MatchWhole(NextLine(stream, line), " height=%lld ", &newHeight);
  NextLine(stream, line);
  // Checked while still 64 bits wide: 4294967306 would turn into an acceptable 10 once narrowed to
  // int32_t.
  if (!SideFits(newWidth) || !SideFits(newHeight)) SizeError(fileName, newWidth, newHeight);
  Allocate(int32_t(newWidth), int32_t(newHeight));
  ReadRows(stream);
  NextLine(stream, line);
  ReadHeights(stream);
}

// Character c of row r describes cell (c, r): 'O' blocks it, anything else leaves it usable.
// The cells past the end of a row line shorter than the grid are usable, as are those of a
// missing one: the line's end is no 'O', and a map without a file is all usable too.
void CombatMap::ReadRows(DStream& stream) {
  char line[kLineSize];
  for (int32_t row = 0; row < height; ++row) {
    NextLine(stream, line);
    int32_t length = int32_t(strlen(line));
    for (int32_t col = 0; col < width; ++col) {
      // With a width of 5, the line "..O" blocks cell 2 and leaves cells 0, 1, 3 and 4 usable.
      bool usable = col >= length || line[col] != kRowBlocked;
      cells[size_t(Index(col, row))].flags = usable ? kCellUsable : 0;
    }
  }
}

// Entries outside the grid or not of three numbers are skipped; the count never reads past
// the end of the text.
void CombatMap::ReadHeights(DStream& stream) {
  char line[kLineSize];
  int64_t count = 0;
  if (!MatchWhole(NextLine(stream, line), " heightCnt=%lld ", &count) || count <= 0) return;
  for (int64_t i = 0; i < count; ++i) {
    // The end of the text stops the loop, however large the count claims to be.
    if (stream.ReadLine(line, kLineSize) == nullptr) return;
    long long col = 0, row = 0, value = 0;
    if (sscanf(line, " %lld %lld %lld ", &col, &row, &value) != 3) continue;
    if (col < 0 || row < 0 || col >= width || row >= height) continue;
    // Clamped before narrowing: 40000 is kept as 32767, where the cast alone would give -25536.
    cells[size_t(Index(int32_t(col), int32_t(row)))].height =
        int16_t(std::clamp<long long>(value, INT16_MIN, INT16_MAX));
  }
}

// Every non-zero height is written, so what the reader took from a file comes back.
void CombatMap::Save() {
  DStream stream;
  stream.Open(fileName, 'c', 0);
  if (stream.kodw != kStreamOk) return;
  char line[kLineSize];
  // The order and the blank lines must match what Read expects line by line. The %f format keeps
  // six decimals, so finer digits of a value are lost on saving.
  snprintf(line, sizeof line,
           "centerX=%f\ncenterY=%f\ncenterZ=%f\nrotation=%f\nxSize=%f\nySize=%f\n\n"
           "width=%d\nheight=%d\n\n",
           double(centerX), double(centerY), double(centerZ), double(rotation), double(xSize),
           double(ySize), width, height);
  stream.WriteText(line);
  for (int32_t row = 0; row < height; ++row) {
    std::string text;
    for (int32_t col = 0; col < width; ++col)
      text += (cells[size_t(Index(col, row))].flags & kCellUsable) != 0 ? kRowUsable : kRowBlocked;
    stream.WriteText((text + "\n").c_str());
  }
  int32_t count = 0;
  // Must count by the same test as the loop below, because the reader takes exactly this many
  // entries and would miss any beyond it.
  for (const CombatMapCell& cell : cells) count += cell.height != 0 ? 1 : 0;
  snprintf(line, sizeof line, "\nheightCnt=%d\n", count);
  stream.WriteText(line);
  for (int32_t row = 0; row < height; ++row)
    for (int32_t col = 0; col < width; ++col) {
      int16_t value = cells[size_t(Index(col, row))].height;
      if (value == 0) continue;
      snprintf(line, sizeof line, "%d %d %d\n", col, row, int32_t(value));
      stream.WriteText(line);
    }
  stream.Close();
}

void CombatMap::ApplyGeometry() const {
  // The axes are perpendicular and as long as a cell. Sizes of 2 and 3 without rotation give
  // columns (2, 0, 0) and rows (0, 3, 0); a quarter turn gives about (0, 2, 0) and (-3, 0, 0).
  float c = std::cos(rotation), s = std::sin(rotation);
  CombatGrid.origin = {centerX, centerY, centerZ};
  CombatGrid.columnAxis = {c * xSize, s * xSize, 0.0f};
  CombatGrid.rowAxis = {-s * ySize, c * ySize, 0.0f};
  CombatGrid.width = width;
  CombatGrid.height = height;
  FloorHeight = centerZ;
}

// The pointer leads into the cells vector, so it must not be kept across a load or FreeArrays.
CombatMapCell* CombatMap::CellAt(int32_t col, int32_t row) {
  return InGrid(col, row) ? &cells[size_t(Index(col, row))] : nullptr;
}

const CombatMapCell& CombatMap::CellOrEmpty(int32_t col, int32_t row) const {
  return InGrid(col, row) ? cells[size_t(Index(col, row))] : kOutsideCell;
}

// Replaces whoever was recorded there without a check. A fighter covering several cells needs one
// call for each.
void CombatMap::SetOccupant(int32_t col, int32_t row, GameObject* object) {
  if (CombatMapCell* cell = CellAt(col, row)) cell->occupant = object;
}

void CombatMap::ClearOccupant(int32_t col, int32_t row) { SetOccupant(col, row, nullptr); }

void CombatMap::MarkCell(int32_t layer, int32_t col, int32_t row, int32_t value) {
  CombatMapCell* cell = CellAt(col, row);
  if (cell == nullptr || layer < 0 || layer >= kCombatMarkLayers) return;
  // A value of 300 is stored as 255, and 40 on a cell already marked 60 changes nothing. Lowering
  // a mark takes ClearLayer.
  uint8_t mark = uint8_t(std::clamp(value, 0, 255));
  if (mark > cell->marks[layer]) cell->marks[layer] = mark;
}

uint8_t CombatMap::GetMark(int32_t layer, int32_t col, int32_t row) const {
  if (layer < 0 || layer >= kCombatMarkLayers) return 0;
  return CellOrEmpty(col, row).marks[layer];
}

int32_t CombatMap::SumMarks(int32_t col, int32_t row) const {
  const CombatMapCell& cell = CellOrEmpty(col, row);
  int32_t sum = 0;
  // May stop at the first free key because ReleaseLayer closes the gap it makes, so no registered
  // layer lies beyond.
  for (int32_t layer = 0; layer < kCombatMarkLayers && layerKeys[layer] != nullptr; ++layer)
    sum += cell.marks[layer];
  return sum;
}

int32_t CombatMap::GetLayer(const void* key) {
  if (key == nullptr) return -1;
  // The whole table is searched for the key before a free slot is taken, so one key never gets two
  // layers. A newly taken layer is not cleared here.
  for (int32_t layer = 0; layer < kCombatMarkLayers; ++layer)
    if (layerKeys[layer] == key) return layer;
  for (int32_t layer = 0; layer < kCombatMarkLayers; ++layer)
    if (layerKeys[layer] == nullptr) {
      layerKeys[layer] = key;
      return layer;
    }
  return -1;
}

void CombatMap::ClearLayer(int32_t layer) {
  if (layer < 0 || layer >= kCombatMarkLayers) return;
  for (CombatMapCell& cell : cells) cell.marks[layer] = 0;
}

void CombatMap::ReleaseLayer(const void* key) {
  if (key == nullptr) return;
  int32_t slot = 0;
  while (slot < kCombatMarkLayers && layerKeys[slot] != key) ++slot;
  if (slot == kCombatMarkLayers) return;
  // With keys A, B and C in slots 0 to 2, releasing B gives slot 1 and moved 30: C and its marks
  // go to slot 1 and slot 31 ends up empty. Layer numbers above the released slot are stale
  // afterwards, so callers must ask GetLayer again.
  int32_t moved = kCombatMarkLayers - 1 - slot;
  std::copy(layerKeys + slot + 1, layerKeys + kCombatMarkLayers, layerKeys + slot);
  layerKeys[kCombatMarkLayers - 1] = nullptr;
  for (CombatMapCell& cell : cells) {
    // The two ranges overlap, hence memmove; a mark is one byte, so the slot count is also the
    // byte count. Releasing the last slot moves nothing.
    memmove(cell.marks + slot, cell.marks + slot + 1, size_t(moved));
    cell.marks[kCombatMarkLayers - 1] = 0;
  }
}

void CombatMap::ForgetObject(const GameObject* object) {
  if (object == nullptr) return;
  // Goes through the whole grid, since a large fighter stands on several cells. A cell passed over
  // would keep a pointer to the deleted object, and ListDistractors calls through that pointer.
  for (CombatMapCell& cell : cells)
    if (cell.occupant == object) cell.occupant = nullptr;
  ReleaseLayer(object);
}

void CombatMap::ListDistractors(std::vector<GameObject*>& out) const {
  out.clear();
  for (const CombatMapCell& cell : cells)  // row-major: rows, then columns
    if (cell.occupant != nullptr && cell.occupant->GetTypeCode() == kTypeDistractor)
      out.push_back(cell.occupant);
}

void CombatMap::TickCellTimers() {
  for (CombatMapCell& cell : cells) {
    // The test keeps a counter at 0, where a further decrement would wrap the byte to 255.
    if (cell.burning != 0) --cell.burning;
    if (cell.gas != 0) --cell.gas;
  }
}

// The order of the spread changes nothing of the result, so an explicit stack stands in for
// the recursion, which a large field of fuel would take too deep.
void CombatMap::FloodMarkArea(int32_t col, int32_t row) {
  constexpr uint8_t kIgnitedTurns = 3;
  if (!InGrid(col, row)) return;
  std::vector<CellPoint> pending = {{col, row}};
  CombatMapCell& first = cells[size_t(Index(col, row))];
  // The first cell burns even without fuel; only its neighbours need some to catch fire.
  first.fuel = 0;
  first.burning = kIgnitedTurns;
  while (!pending.empty()) {
    CellPoint at = pending.back();
    pending.pop_back();
    const CellPoint sides[4] = {
        {at.col + 1, at.row}, {at.col - 1, at.row}, {at.col, at.row + 1}, {at.col, at.row - 1}};
    for (const CellPoint& next : sides) {
      CombatMapCell* cell = CellAt(next.col, next.row);
      if (cell == nullptr || cell->fuel == 0) continue;
      // Fuel is removed before the cell is pushed, so no cell is pushed twice and the loop ends.
      // With fuel at columns 3, 4 and 6 of one row, a fire started at 3 takes 4 and stops at the
      // gap. Diagonal neighbours do not pass it on.
      cell->fuel = 0;
      cell->burning = kIgnitedTurns;
      pending.push_back(next);
    }
  }
}

void CombatMap::ClearState() {
  for (CombatMapCell& cell : cells) {
    cell.fuel = 0;
    cell.occupant = nullptr;
    cell.burning = 0;
    cell.gas = 0;
  }
}

// With origin (10, 20, 0) and unrotated 2 x 2 cells, the centre of cell (3, 1), given as 3.5 and
// 1.5, lies at (17, 23, 0).
void CellToWorld(float col, float row, Vec3* out) {
  const CombatGridGeometry& g = CombatGrid;
  out->x = g.origin.x + col * g.columnAxis.x + row * g.rowAxis.x;
  out->y = g.origin.y + col * g.columnAxis.y + row * g.rowAxis.y;
  out->z = g.origin.z + col * g.columnAxis.z + row * g.rowAxis.z;
}

void WorldToCell(float x, float y, float z, int32_t* outCol, int32_t* outRow) {
  const CombatGridGeometry& g = CombatGrid;
  Vec3 d = {x - g.origin.x, y - g.origin.y, z - g.origin.z};
  auto along = [&d](const Vec3& axis) {
    // Projecting on an axis and dividing by its squared length gives the distance in cells. In a
    // grid with origin (10, 20, 0) and 2 x 2 cells, the point (17, 23, 0) gives 14 / 4 = 3.5 along
    // the columns and 6 / 4 = 1.5 along the rows, so cell (3, 1).
    float length2 = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    return SaturateToInt((d.x * axis.x + d.y * axis.y + d.z * axis.z) / length2);
  };
  *outCol = along(g.columnAxis);
  *outRow = along(g.rowAxis);
}

void ScreenToCell(int32_t* x, int32_t* y) {
  // The sum is made in 64 bits so that adding the scroll cannot overflow an int. Both inputs are
  // read before WorldToCell writes the cell over them.
  float fx = float(int64_t(*x) + TheBitmapEngine.scrollX);
  float fy = float(int64_t(*y) + TheBitmapEngine.scrollY);
  float fz = 0.0f;
  ScreenToFloor(&fx, &fy, &fz, CombatGrid.origin.z);
  WorldToCell(fx, fy, fz, x, y);
}

void CellCentreOffsetForSize(int32_t charSize, float* outX, float* outY) {
  // charSize counts the cells covered, so the offset is half the side of the square: 4 cells are 2
  // x 2, which gives 1.
  float offset = charSize == 1 ? 0.5f : charSize == 4 ? 1.0f : charSize == 9 ? 1.5f : 0.0f;
  *outX = offset;
  *outY = offset;
}

CombatMap* CurrentCombatMap() { return TheCombatController.map; }

void LoadCombatMap(const char* levelName) {
  FreeCombatMap();
  auto* map = new CombatMap;
  // Handed to the controller before loading, so a map whose file raises an error is still held
  // there and FreeCombatMap can release it.
  TheCombatController.map = map;
  char name[kCombatMapNameSize] = "";
  if (AcceptableLevelName(levelName)) {
    if (trybBD != 0)
      snprintf(name, sizeof name, "dat\\%s\\Other\\%s.cm", levelName, levelName);
    else
      snprintf(name, sizeof name, "%s.cm", levelName);
  }
  map->Load(name);
}

void FreeCombatMap() {
  CombatMap* map = TheCombatController.map;
  if (map == nullptr) return;
  // Cleared before the delete, so CurrentCombatMap never returns a map that is being destroyed.
  TheCombatController.map = nullptr;
  // The destructor frees the arrays again, which does nothing on vectors already emptied.
  map->FreeArrays();
  delete map;
}

void ForgetCombatMapObject(const GameObject* object) {
  if (CombatMap* map = CurrentCombatMap()) map->ForgetObject(object);
}

int32_t CombatGridShown() { return CurrentCombatMap() != nullptr && gridDisplayState != 0; }

void DrawCombatGrid() {
  if (CombatMap* map = CurrentCombatMap()) map->Draw();
}

void ToggleCombatGridDisplay() {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  // A press while the lines are vanishing makes them grow again. The state never returns to 0
  // here.
  gridDisplayState = gridDisplayState == 1 ? 2 : 1;
  gridGrowBudget = 0;
  map->AnimateGrid();
}

void CombatController::ClearGrid() {
  if (map != nullptr) map->ClearState();
}

// Does nothing when no map is loaded. Otherwise the occupants are only forgotten, not deleted.
void ClearCombatGrid() { TheCombatController.ClearGrid(); }
