// The combat grid of a combat location: square cells laid in the floor plane of the world and
// turned about the vertical axis. It knows which cells are usable, who stands on each, where
// fuel, fire and gas lie and the AI's danger marks; it converts between cells, world points and
// screen points, finds the cheapest path between two cells, floods the cells within a walking
// budget and draws its grid lines, which grow outward from one cell and vanish in reverse.
//
// Every cell accessor checks its cell: outside the grid a cell is unusable, unoccupied and
// unmarked, and writes there change nothing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/mat3.h"

class DStream;
class GameObject;

constexpr int32_t kCombatMarkLayers = 32;
constexpr int32_t kCombatPathCells = 100;  // the path arrays, start cell included
constexpr int32_t kCombatMapNameSize = 200;
constexpr int32_t kCombatMapLargestSide = 255;  // cells are stored as bytes in the edge list
constexpr uint8_t kCellUsable = 0x80;
constexpr float kOrthogonalStepCost = 1.0f;
constexpr float kDiagonalStepCost = 1.51f;
constexpr int32_t kEdgeFullGrowth = 16;
constexpr int32_t kGridGrowBudgetLimit = 80;

struct CombatMapCell {
  uint8_t flags;         // kCellUsable: part of the battlefield
  uint8_t fuel;          // non-zero: spilled fuel lies here
  uint8_t burning;       // turns the cell still burns
  uint8_t gas;           // turns a gas cloud still covers it
  int16_t height;        // kept from the file and written back; no other use
  GameObject* occupant;  // never owned; large fighters stand on every cell they cover
  uint8_t marks[kCombatMarkLayers];
};

// Side 1 faces row - 1, 2 col + 1, 3 row + 1, 4 col - 1.
struct CombatMapEdge {
  uint8_t col, row, side;
  int32_t growth;  // 0..16
};

struct CellPoint {
  int32_t col, row;
};

class CombatMap {
 public:
  CombatMap();
  ~CombatMap();
  CombatMap(const CombatMap&) = delete;
  CombatMap& operator=(const CombatMap&) = delete;

  // Clears the layer keys, keeps the name, reads the ".cm" text of that name (from the level's
  // data file, or the loose file in development mode) or, when there is none, makes the 10 x 10
  // default; then the edges and the grid globals. A damaged file raises an error naming it.
  void Load(const char* name);
  // Parses ".cm" text; the fields of lines that do not match stay as they were.
  void Read(DStream& stream);
  // Writes the map to the name it was loaded from; nothing when that file cannot be made.
  void Save();
  // Origin 0, no turn, cells of 1 x 1, every cell usable.
  void MakeDefault(int32_t newWidth, int32_t newHeight);
  void FreeArrays();
  // Sets the grid globals and the floor height from this map.
  void ApplyGeometry() const;

  bool InGrid(int32_t col, int32_t row) const {
    return col >= 0 && row >= 0 && col < width && row < height;
  }
  // Null outside the grid.
  CombatMapCell* CellAt(int32_t col, int32_t row);
  // An empty, unusable cell outside the grid.
  const CombatMapCell& CellOrEmpty(int32_t col, int32_t row) const;
  bool IsUsable(int32_t col, int32_t row) const {
    return (CellOrEmpty(col, row).flags & kCellUsable) != 0;
  }
  GameObject* GetOccupant(int32_t col, int32_t row) const { return CellOrEmpty(col, row).occupant; }
  void SetOccupant(int32_t col, int32_t row, GameObject* object);
  void ClearOccupant(int32_t col, int32_t row);

  // Marks keep their maximum: the mark becomes value (held to 0..255) only when greater.
  void MarkCell(int32_t layer, int32_t col, int32_t row, int32_t value);
  uint8_t GetMark(int32_t layer, int32_t col, int32_t row) const;
  // The cell's marks over the registered layers, slot by slot up to the first free key.
  int32_t SumMarks(int32_t col, int32_t row) const;
  // The slot of the key, stored in the first free slot when new; -1 when all are taken or the
  // key is null.
  int32_t GetLayer(const void* key);
  void ClearLayer(int32_t layer);
  // Frees the key's slot; the later layers move down one slot with their marks, so the
  // registered keys stay a prefix.
  void ReleaseLayer(const void* key);
  // The object stands nowhere any more and holds no layer: for an object being deleted.
  void ForgetObject(const GameObject* object);

  // Inside the grid, usable, not on the current search branch and, with flags bit 0, free.
  bool IsPassable(int32_t col, int32_t row, int32_t flags) const;
  // The budget left after the cheapest path (diagonal steps 1.51, others 1), or the budget
  // given when there is none; the path is in bestPath (start included) and bestLength (-1 when
  // none). Among paths of equal cost the first in the neighbour order wins.
  float FindPath(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow, int32_t flags,
                 float budget);
  // The reach map: every cell whose cheapest path from the start costs at most the budget.
  void ComputeReach(int32_t col, int32_t row, int32_t flags, float budget);
  // The reach map's cells, rows ascending, columns ascending within a row.
  void ListReachCells(std::vector<CellPoint>& out) const;
  // Occupants of type code 29, row by row (an object on several cells once per cell).
  void ListDistractors(std::vector<GameObject*>& out) const;

  // Burning and gas counters that are not 0 drop by 1.
  void TickCellTimers();
  // Ignites the cell and, through side neighbours holding fuel, every fuel cell joined to it.
  void FloodMarkArea(int32_t col, int32_t row);
  // Fuel, occupants, fire and gas go; marks and usable flags stay.
  void ClearState();

  // The sides of the 4-connected usable region around the usable cell nearest (0, 0).
  void BuildEdges();
  // One tick of growth (display state 1) or shrinking (2).
  void AnimateGrid();
  void Draw();
  void DrawEdge(const CombatMapEdge& edge, uint32_t colour) const;

  float centerX = 0.0f, centerY = 0.0f, centerZ = 0.0f;  // outer corner of cell (0, 0)
  float rotation = 0.0f;
  float xSize = 0.0f, ySize = 0.0f;  // along the column axis and along the row axis
  const void* layerKeys[kCombatMarkLayers] = {};
  std::vector<CombatMapCell> cells;  // row-major
  std::vector<uint8_t> visited;      // the current search branch; all 0 between searches
  std::vector<uint8_t> reach;        // the last reach flood
  int32_t width = 0, height = 0, cellCount = 0;
  CellPoint path[kCombatPathCells] = {};
  CellPoint bestPath[kCombatPathCells] = {};
  int32_t bestLength = -1;
  float bestRemaining = -1.0f;
  char fileName[kCombatMapNameSize] = {};
  std::vector<CombatMapEdge> edges;

 private:
  int32_t Index(int32_t col, int32_t row) const { return row * width + col; }
  void Allocate(int32_t newWidth, int32_t newHeight);
  void ReadRows(DStream& stream);
  void ReadHeights(DStream& stream);
  // Best budget left at each cell from the start (searchLeft), not entering the start again
  // and, when target >= 0, not leaving the target.
  void FloodBudget(int32_t start, int32_t target, int32_t flags, float budget);
  void FloodNeed(int32_t start, int32_t target, int32_t flags);
  void SearchStep(int32_t col, int32_t row, int32_t target, int32_t flags, float left,
                  int32_t depth);

  // Scratch of the searches, kept so a search allocates nothing once the map is loaded.
  std::vector<float> searchLeft;
  std::vector<float> searchNeed;
  std::vector<int32_t> searchSteps;
  std::vector<std::pair<float, int32_t>> searchHeap;
  int64_t searchWork = 0;
  bool searchDone = false;
};

// The grid globals that CombatMap::ApplyGeometry sets (the combat level applies them again
// before every frame): the world point of cell (0, 0)'s outer corner and the world steps of
// one column and one row.
struct CombatGridGeometry {
  Vec3 origin;
  Vec3 columnAxis;
  Vec3 rowAxis;
  int32_t width, height;
};
extern CombatGridGeometry CombatGrid;

// 0 hidden, 1 shown and growing, 2 vanishing. The combat level's grid mode is this variable.
extern int32_t gridDisplayState;
extern int32_t gridGrowBudget;  // 0..80
// Tunables: half-width of a line as a fraction of xSize, 0 additive else opaque lines, colour
// of a fully grown line.
extern float grid_width;
extern int32_t grid_mode;
extern uint8_t grid_color[3];

// World point of fractional cell coordinates; the centre of cell (c, r) is (c + 0.5, r + 0.5).
void CellToWorld(float col, float row, Vec3* out);
// The cell of a world point, truncated toward zero (points just below the low edges give 0;
// callers test the bounds).
void WorldToCell(float x, float y, float z, int32_t* outCol, int32_t* outRow);
// Screen point in, cell out: through the view's scroll and the floor at the grid's height.
void ScreenToCell(int32_t* x, int32_t* y);
// The offset from a fighter's first cell to the centre of the square it covers, by charSize:
// 1 (0.5, 0.5), 4 (1, 1), 9 (1.5, 1.5), anything else (0, 0).
void CellCentreOffsetForSize(int32_t charSize, float* outX, float* outY);

// The current map, held by the combat controller; null outside combat locations.
CombatMap* CurrentCombatMap();
// Replaces the current map with the level's: "%s.cm" from the level's data file, or
// "dat\%s\Other\%s.cm" in development mode.
void LoadCombatMap(const char* levelName);
// Frees the location's combat map, when there is one.
void FreeCombatMap();
// What the current map must forget of an object being deleted (occupied cells, layer key).
void ForgetCombatMapObject(const GameObject* object);
// The "tab" key of the combat level: state 1 becomes 2, anything else 1; the grow budget
// starts again at 0 and the grid takes one step.
void ToggleCombatGridDisplay();
