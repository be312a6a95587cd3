// One walk map of a level: a grid of cells over the background that says where actors may
// stand, how high the floor is, which floor sound plays and where an animation path joins two
// cells; and the A* search over it, from the target back to the start, whose graph also holds
// the animation-path links.
//
// The search keeps the order of the original sorted open list exactly (see pathfinder.cpp):
// the same nodes are expanded in the same order, so the same path comes out, quirks included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "main/gameobj/actor/level_walk_maps.h"

class AniPath;
class BStream;
class DStream;

// Larger walk-map files are refused: no level needs them, and a damaged header must not ask
// for a huge grid.
constexpr uint32_t kMaxWalkMapSide = 4096;
constexpr int32_t kWalkMapNameSize = 128;
// The cell word, its bits and the default cell size are in level_walk_maps.h.

// Room for the eight neighbours and both links of a cell that starts one path and ends another.
constexpr int kPathNodeChildren = 10;

// One cell reached by the search. Nodes live in the map's pool; links between them are pool
// indices (-1 for none), which Pathfinder::Node turns into records.
struct PathNode {
  int32_t f = 0, h = 0, g = 0;
  int32_t x = 0, y = 0;  // the cell, in file coordinates
  int32_t cell = 0;      // (y + 1) * stride + x + 1
  int32_t parent = -1;   // towards the target
  int32_t children[kPathNodeChildren] = {};
  int32_t childCount = 0;
  AniPath* link = nullptr;  // the animation path recorded for the node's cell
  // The open list: a doubly linked list in the original's order (pathfinder.cpp).
  int32_t next = -1, previous = -1;
  uint8_t closed = 0;
  uint8_t record = 0;  // a strict running maximum of f along the open list
};

class Pathfinder {
 public:
  // A map of the default size in which nothing is walkable, until Load.
  Pathfinder(const char* fileName, int32_t defaultWidth, int32_t defaultHeight,
             int32_t cellSize = kDefaultWalkCellSize);
  ~Pathfinder();
  Pathfinder(const Pathfinder&) = delete;
  Pathfinder& operator=(const Pathfinder&) = delete;

  // Reads the file through the stream "pathfinder": the level's packed data file, or the loose
  // file in development mode. A missing file keeps the default map; a damaged one is fatal.
  void Load();
  // The walk-map file's bytes; `what` names it in messages (the file name when null). When
  // they are what `stream` holds, a header cut short is the stream's read past its end.
  void LoadFromBytes(const uint8_t* data, size_t size, const char* what = nullptr,
                     BStream* stream = nullptr);
  // Writes the map to its file name; false when it cannot be created.
  bool Save() const;
  void Write(DStream& out) const;

  // A path from the cell of the from point (background pixels) to the cell of the to point, or
  // to the nearest walkable cell within `radius` cells of it. After success Result() is the
  // from cell's node and parents lead to the target.
  bool FindPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t radius);
  // Sets or clears both walkable bits of every cell whose sample point lies inside the circle;
  // samples outside the map are skipped.
  void MarkCircle(int32_t centreX, int32_t centreY, int32_t radius, int32_t walkable);
  // The last path as 16-bit triples (cell x * scaleX, cell y * scaleY, 0), from the from cell
  // on; at most `count` triples. Returns the number written.
  int32_t GetPathPoints(float scaleX, float scaleY, int16_t* out, int32_t count) const;
  // Drops the last search's nodes (they record animation paths that are going away).
  void ForgetSearch();

  // Cells in file coordinates. Outside the map a cell is 0: not walkable, height 0.
  bool Contains(int32_t cx, int32_t cy) const {
    return cx >= 0 && cy >= 0 && cx < width && cy < height;
  }
  WalkCell Cell(int32_t cx, int32_t cy) const {
    return Contains(cx, cy) ? grid[CellIndex(cx, cy)] : WalkCell{};
  }
  bool IsWalkable(int32_t cx, int32_t cy) const { return Cell(cx, cy).Walkable(); }
  int32_t CellIndex(int32_t cx, int32_t cy) const { return (cy + 1) * stride + cx + 1; }
  // The cell under a background pixel; false outside the map.
  bool PixelCell(int32_t px, int32_t py, int32_t* cx, int32_t* cy) const;

  // The node of the last search at a cell, or null.
  const PathNode* NodeAtCell(int32_t cx, int32_t cy) const;
  // Null unless the last search found a path.
  const PathNode* Result() const { return valid != 0 ? Node(result) : nullptr; }
  const PathNode* Node(int32_t index) const {
    return index >= 0 && size_t(index) < nodes.size() ? &nodes[size_t(index)] : nullptr;
  }
  const PathNode* Parent(const PathNode& node) const { return Node(node.parent); }
  int32_t NodeCount() const { return int32_t(nodes.size()); }

  char name[kWalkMapNameSize] = {};
  int32_t defaultWidth = 0, defaultHeight = 0;
  int32_t cellSize = kDefaultWalkCellSize;
  int32_t width = 0, height = 0;  // in cells, without the border
  int32_t rows = 0, stride = 0;   // height + 2 and width + 2
  int32_t cellCount = 0;
  // rows x stride cells, row by row; the border cells stay 0.
  std::vector<WalkCell> grid;
  uint8_t valid = 0;
  // Set by every search and never narrower than the map (see pathfinder.cpp).
  int32_t minX = -1, maxX = 1000, minY = -1, maxY = 1000;

 private:
  void Allocate(int32_t w, int32_t h);
  void ClearSearch();
  bool CorrectTarget(int32_t* tx, int32_t* ty, int32_t radius) const;
  int32_t Search(int32_t tx, int32_t ty);
  void Expand(int32_t index);
  void LinkNeighbour(int32_t parent, int32_t cell, int32_t x, int32_t y, int32_t cost);
  void UpdateDescendants(int32_t index);
  void SetG(PathNode& node, int32_t g) {
    node.g = g;
    node.f = g + node.h;
    cellNode[size_t(node.cell)].g = g;
  }
  // nearH: an h close to the new node's (its parent's), or -1.
  int32_t NewNode(int32_t cell, int32_t x, int32_t y, int32_t g, int32_t nearH);
  void RecordLink(PathNode& node) const;

  // Open list (pathfinder.cpp).
  void OpenInsert(int32_t index);
  int32_t OpenPopFirst();
  void OpenLowered(int32_t index, int32_t oldF);
  void Rescan(int32_t from, int32_t until, int32_t below, int32_t bound);
  void MakeRecord(int32_t index);
  void EnsureKeys(int32_t f);
  void SetKey(int32_t f);
  void ClearKey(int32_t f);
  int32_t NextKey(int32_t from) const;
  int32_t PreviousKey(int32_t from) const;

  std::vector<PathNode> nodes;
  // Per cell: its node of the last search (-1 for none) and a copy of that node's g, so that
  // the common test of a neighbour (no better way through here) reads no node.
  struct CellNode {
    int32_t node = -1;
    int32_t g = 0;
  };
  std::vector<CellNode> cellNode;
  std::vector<int32_t> stack;  // descendants to update
  int32_t result = -1;
  int32_t startX = 0, startY = 0;  // of the search under way: h is measured to it
  int32_t openHead = -1, openTail = -1;
  // Keys: one bit per f value that has a record on the open list, with a summary bit per
  // word, and the record of each such f.
  std::vector<uint64_t> keyWords;
  std::vector<uint64_t> keySummary;
  std::vector<int32_t> recordOfKey;
};
