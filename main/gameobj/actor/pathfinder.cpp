// The walk map and its A* search.
//
// The open list is the original's: a linked list in which a new node goes before the first
// node whose f is equal or greater (so the newest of equal f comes first), the head is taken
// next, and a node whose g improves keeps its place, so the list is not always sorted. To find
// the insertion point without walking the list, the nodes that are strict running maxima of f
// from the head ("records") are indexed by their f: the first node with f >= v is always the
// record with the smallest f >= v, and records' f values rise strictly along the list. Taking
// the head, or lowering the f of a record, can only promote nodes of the stretch up to the
// next record, which is rescanned (and the scan stops once it meets that stretch's bound, so
// runs of equal f cost nothing). The order of expansion, and so every path, is the original's.
#include "main/gameobj/actor/pathfinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/debug_flags.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/gameobj/actor/ani_paths.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr int32_t kStraightCost = 5;
constexpr int32_t kDiagonalCost = 7;
constexpr int32_t kLinkCost = 5;
constexpr size_t kWalkMapHeader = 8;
constexpr size_t kWalkMapCellBytes = 3;

int32_t ClampSide(int32_t cells) { return std::clamp<int32_t>(cells, 0, int32_t(kMaxWalkMapSide)); }

// Truncated toward zero and kept inside 16 bits; NaN gives 0.
int16_t Saturate16(float value) {
  if (!(value == value)) return 0;
  return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

// The file's cell record as the grid holds it.
uint32_t CellFlagsFromFile(uint8_t bits, int16_t height) {
  uint32_t flags = 0;
  if (bits & 1) flags |= kWalkableBits;
  if (bits & 2) flags |= kLinkStartBit;
  if (bits & 4) flags |= kLinkEndBit;
  flags |= uint32_t((bits >> 3) & 7) << kFloorTagShift;
  flags |= (uint32_t(uint16_t(height)) & 0x0FFFu) << kHeightShift;
  return flags;
}

uint8_t CellBitsForFile(uint32_t flags) {
  uint8_t bits = uint8_t(((flags & kFloorTagMask) >> kFloorTagShift) << 3);
  if (flags & kWalkBit30) bits |= 1;
  if (flags & kLinkStartBit) bits |= 2;
  if (flags & kLinkEndBit) bits |= 4;
  return bits;
}

AniPath* FirstPathEndingAt(int32_t x, int32_t y) {
  for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next)
    if (path->dx == x && path->dy == y) return path;
  return nullptr;
}

AniPath* FirstPathStartingAt(int32_t x, int32_t y) {
  for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next)
    if (path->sx == x && path->sy == y) return path;
  return nullptr;
}

// The integer part of the square root of n, found from a nearby value when there is one (a
// neighbour's h differs from its parent's by at most 2).
int32_t FloorSqrt(int64_t n, int32_t near) {
  int64_t h = near;
  if (h >= 2 && (h - 2) * (h - 2) <= n && (h + 3) * (h + 3) > n) {
    while (h * h > n) --h;
    while ((h + 1) * (h + 1) <= n) ++h;
    return int32_t(h);
  }
  return int32_t(std::sqrt(double(n)));
}

// The first sample at or after `low` of the lattice start + k * step (k >= 0).
int64_t FirstSampleFrom(int64_t start, int64_t low, int64_t step) {
  if (start >= low) return start;
  return start + (low - start + step - 1) / step * step;
}

}  // namespace

Pathfinder::Pathfinder(const char* fileName, int32_t defaultW, int32_t defaultH, int32_t size)
    : defaultWidth(ClampSide(defaultW)),
      defaultHeight(ClampSide(defaultH)),
      cellSize(size < 1 ? kDefaultWalkCellSize : size) {
  snprintf(name, sizeof name, "%s", fileName != nullptr ? fileName : "");
  Allocate(defaultWidth, defaultHeight);
}

Pathfinder::~Pathfinder() = default;

void Pathfinder::Allocate(int32_t w, int32_t h) {
  width = w;
  height = h;
  stride = w + 2;
  rows = h + 2;
  cellCount = rows * stride;
  grid.assign(size_t(cellCount), WalkCell{});
  nodes.clear();
  cellNode.assign(size_t(cellCount), CellNode{});
  std::fill(keyWords.begin(), keyWords.end(), 0);
  std::fill(keySummary.begin(), keySummary.end(), 0);
  openHead = openTail = -1;
  result = -1;
  valid = 0;
}

void Pathfinder::Load() {
  DStream stream("pathfinder");
  if (trybBD)
    stream.Open(name, 'r', 0);
  else
    LevelDataFile.OpenStream(stream, name);
  if (stream.kodw != kStreamOk) return;  // the default map stays: nothing walkable
  const uint8_t* direct = nullptr;
  if (stream.IsMemory() && stream.GetDirectPtr(&direct) == stream.Size()) {
    LoadFromBytes(direct, size_t(stream.Size()), name, &stream);
    return;
  }
  std::vector<uint8_t> bytes(size_t(std::max(stream.Size(), 0)));
  if (!bytes.empty()) stream.Read(bytes.data(), int32_t(bytes.size()));
  stream.Close();
  LoadFromBytes(bytes.data(), bytes.size(), name);
}

void Pathfinder::LoadFromBytes(const uint8_t* data, size_t size, const char* what,
                               BStream* stream) {
  if (what == nullptr) what = name;
  using ull = unsigned long long;
  if (data == nullptr || size < kWalkMapHeader) {
    // The header's two words are read from the stream: a cut one is its read past the end.
    if (stream != nullptr) stream->ReportReadOutside();
    RaiseError("Walk map %s: the header needs %llu bytes, the file has %llu", what,
               ull(kWalkMapHeader), ull(data != nullptr ? size : 0));
  }
  ByteReader reader(data, size);
  reader.Named(what);
  uint32_t w = reader.U32LE();
  uint32_t h = reader.U32LE();
  if (w > kMaxWalkMapSide || h > kMaxWalkMapSide)
    RaiseError("Walk map %s: %u x %u cells, at most %u x %u", what, w, h, kMaxWalkMapSide,
               kMaxWalkMapSide);
  uint64_t expected = kWalkMapHeader + kWalkMapCellBytes * uint64_t(w) * uint64_t(h);
  if (expected > size)
    RaiseError("Walk map %s: %u x %u cells need %llu bytes, the file has %llu", what, w, h,
               ull(expected), ull(size));
  Allocate(int32_t(w), int32_t(h));
  for (int32_t y = 0; y < height; ++y) {
    WalkCell* row = &grid[size_t(CellIndex(0, y))];
    for (int32_t x = 0; x < width; ++x) {
      uint8_t bits = reader.U8();
      int16_t cellHeight = reader.I16LE();
      row[x].flags = CellFlagsFromFile(bits, cellHeight);
    }
  }
}

void Pathfinder::Write(DStream& out) const {
  std::vector<uint8_t> bytes;
  bytes.reserve(kWalkMapHeader + kWalkMapCellBytes * size_t(width) * size_t(height));
  auto put32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  put32(uint32_t(width));
  put32(uint32_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const WalkCell& cell = grid[size_t(CellIndex(x, y))];
      uint16_t cellHeight = uint16_t(int16_t(cell.Height()));
      bytes.push_back(CellBitsForFile(cell.flags));
      bytes.push_back(uint8_t(cellHeight & 0xFF));
      bytes.push_back(uint8_t(cellHeight >> 8));
    }
  out.Write(bytes.data(), int32_t(bytes.size()));
}

bool Pathfinder::Save() const {
  DStream out("pathfinder");
  out.Open(name, 'c', 0);
  if (out.kodw != kStreamOk) return false;
  Write(out);
  bool written = out.kodw == kStreamOk;
  out.Close();
  return written;
}

bool Pathfinder::PixelCell(int32_t px, int32_t py, int32_t* cx, int32_t* cy) const {
  *cx = px / cellSize;
  *cy = py / cellSize;
  return px >= 0 && py >= 0 && Contains(*cx, *cy);
}

const PathNode* Pathfinder::NodeAtCell(int32_t cx, int32_t cy) const {
  return Contains(cx, cy) ? Node(cellNode[size_t(CellIndex(cx, cy))].node) : nullptr;
}

// The bounds are set as the original sets them; they would exclude cells of maps wider or
// higher than 999 cells, which is a fault, so nothing tests them and the border alone limits.
bool Pathfinder::FindPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t radius) {
  minX = -1;
  maxX = 1000;
  minY = -1;
  maxY = 1000;
  valid = 0;
  result = -1;  // the nodes of the last search stay until the next one starts
  int32_t tx, ty;
  if (!PixelCell(toX, toY, &tx, &ty) || !grid[size_t(CellIndex(tx, ty))].Walkable()) {
    if (radius < 1 || !CorrectTarget(&tx, &ty, radius)) return false;
  }
  int32_t sx, sy;
  if (!PixelCell(fromX, fromY, &sx, &sy) || !grid[size_t(CellIndex(sx, sy))].Walkable())
    return false;
  ClearSearch();
  startX = sx;
  startY = sy;
  result = Search(tx, ty);
  valid = result >= 0 ? 1 : 0;
  return valid != 0;
}

// The nearest walkable cell of the window around the target, clipped to the map; the first of
// equal distance in row order wins.
bool Pathfinder::CorrectTarget(int32_t* tx, int32_t* ty, int32_t radius) const {
  int64_t x0 = std::max<int64_t>(int64_t(*tx) - radius, 0);
  int64_t x1 = std::min<int64_t>(int64_t(*tx) + radius, width - 1);
  int64_t y0 = std::max<int64_t>(int64_t(*ty) - radius, 0);
  int64_t y1 = std::min<int64_t>(int64_t(*ty) + radius, height - 1);
  bool found = false;
  int64_t best = 0;
  int32_t bestX = 0, bestY = 0;
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) {
      if (!grid[size_t(CellIndex(int32_t(x), int32_t(y)))].Walkable()) continue;
      int64_t distance = (x - *tx) * (x - *tx) + (y - *ty) * (y - *ty);
      if (!found || distance < best) {
        found = true;
        best = distance;
        bestX = int32_t(x);
        bestY = int32_t(y);
      }
    }
  if (found) {
    *tx = bestX;
    *ty = bestY;
  }
  return found;
}

void Pathfinder::ClearSearch() {
  for (const PathNode& node : nodes) {
    cellNode[size_t(node.cell)].node = -1;
    if (node.closed == 0 && node.record != 0) ClearKey(node.f);
  }
  nodes.clear();
  stack.clear();
  openHead = openTail = -1;
  result = -1;
}

void Pathfinder::ForgetSearch() {
  ClearSearch();
  valid = 0;
}

int32_t Pathfinder::Search(int32_t tx, int32_t ty) {
  NewNode(CellIndex(tx, ty), tx, ty, 0, -1);
  for (;;) {
    int32_t best = OpenPopFirst();
    if (best < 0) return -1;
    nodes[size_t(best)].closed = 1;
    if (nodes[size_t(best)].x == startX && nodes[size_t(best)].y == startY) {
      RecordLink(nodes[size_t(best)]);
      return best;
    }
    Expand(best);
  }
}

void Pathfinder::Expand(int32_t index) {
  const int32_t cell = nodes[size_t(index)].cell;
  const int32_t x = nodes[size_t(index)].x, y = nodes[size_t(index)].y;
  struct Step {
    int32_t dx, dy, cost;
  };
  static constexpr Step kSteps[8] = {{-1, -1, kDiagonalCost}, {0, -1, kStraightCost},
                                     {1, -1, kDiagonalCost},  {1, 0, kStraightCost},
                                     {1, 1, kDiagonalCost},   {0, 1, kStraightCost},
                                     {-1, 1, kDiagonalCost},  {-1, 0, kStraightCost}};
  // Locals: the calls below could change members as far as the compiler knows.
  const WalkCell* const cells = grid.data();
  const int32_t rowStep = stride;
  for (const Step& step : kSteps) {
    const int32_t neighbour = cell + step.dy * rowStep + step.dx;
    if (!cells[neighbour].Walkable()) continue;
    // Most neighbours have a node that this step does not improve: they only become children.
    // The expanded node's g is read each time, as an update of its descendants may lower it.
    const CellNode known = cellNode[size_t(neighbour)];
    PathNode& node = nodes[size_t(index)];
    if (known.node >= 0 && node.g + step.cost >= known.g) {
      KASSERT(node.childCount < kPathNodeChildren, "main/gameobj/actor");
      node.children[node.childCount++] = known.node;
      continue;
    }
    LinkNeighbour(index, neighbour, x + step.dx, y + step.dy, step.cost);
  }
  nodes[size_t(index)].link = nullptr;
  const uint32_t flags = grid[size_t(cell)].flags;
  if ((flags & (kLinkEndBit | kLinkStartBit)) == 0) return;
  if (flags & kLinkEndBit) {
    if (AniPath* path = FirstPathEndingAt(x, y)) {
      nodes[size_t(index)].link = path;
      if (path->enabled != 0 && IsWalkable(path->sx, path->sy))
        LinkNeighbour(index, CellIndex(path->sx, path->sy), path->sx, path->sy, kLinkCost);
    }
  }
  if (flags & kLinkStartBit) {
    if (AniPath* path = FirstPathStartingAt(x, y)) {
      nodes[size_t(index)].link = path;
      if (path->enabled != 0 && IsWalkable(path->dx, path->dy))
        LinkNeighbour(index, CellIndex(path->dx, path->dy), path->dx, path->dy, kLinkCost);
    }
  }
}

void Pathfinder::RecordLink(PathNode& node) const {
  const uint32_t flags = grid[size_t(node.cell)].flags;
  node.link = nullptr;
  if (flags & kLinkEndBit) {
    if (AniPath* path = FirstPathEndingAt(node.x, node.y)) node.link = path;
  }
  if (flags & kLinkStartBit) {
    if (AniPath* path = FirstPathStartingAt(node.x, node.y)) node.link = path;
  }
}

void Pathfinder::LinkNeighbour(int32_t parent, int32_t cell, int32_t x, int32_t y, int32_t cost) {
  const int32_t g = nodes[size_t(parent)].g + cost;
  const CellNode known = cellNode[size_t(cell)];
  const int32_t child =
      known.node >= 0 ? known.node : NewNode(cell, x, y, g, nodes[size_t(parent)].h);
  PathNode& from = nodes[size_t(parent)];
  KASSERT(from.childCount < kPathNodeChildren, "main/gameobj/actor");
  from.children[from.childCount++] = child;
  if (known.node < 0) {
    nodes[size_t(child)].parent = parent;
    return;
  }
  if (g >= known.g) return;
  PathNode& node = nodes[size_t(child)];
  const int32_t oldF = node.f;
  node.parent = parent;
  SetG(node, g);
  if (node.closed == 0)
    OpenLowered(child, oldF);
  else
    UpdateDescendants(child);
}

// Depth first through the stack; the increment is 1, not the step cost, as in the original.
void Pathfinder::UpdateDescendants(int32_t index) {
  stack.clear();
  stack.push_back(index);
  while (!stack.empty()) {
    const int32_t parent = stack.back();
    stack.pop_back();
    for (int32_t i = 0; i < nodes[size_t(parent)].childCount; ++i) {
      const int32_t child = nodes[size_t(parent)].children[i];
      PathNode& kid = nodes[size_t(child)];
      const int32_t g = nodes[size_t(parent)].g + 1;
      if (kid.g <= g) continue;
      const int32_t oldF = kid.f;
      SetG(kid, g);
      kid.parent = parent;
      if (kid.closed == 0) OpenLowered(child, oldF);
      stack.push_back(child);
    }
  }
}

int32_t Pathfinder::NewNode(int32_t cell, int32_t x, int32_t y, int32_t g, int32_t nearH) {
  const int32_t index = int32_t(nodes.size());
  PathNode& node = nodes.emplace_back();
  node.cell = cell;
  node.x = x;
  node.y = y;
  const int64_t dx = x - startX, dy = y - startY;
  node.h = FloorSqrt(dx * dx + dy * dy, nearH);
  node.g = g;
  node.f = g + node.h;
  cellNode[size_t(cell)] = {index, g};
  OpenInsert(index);
  return index;
}

// ---- The open list ----

void Pathfinder::OpenInsert(int32_t index) {
  PathNode& node = nodes[size_t(index)];
  const int32_t key = NextKey(node.f);
  const int32_t before = key >= 0 ? recordOfKey[size_t(key)] : -1;
  if (before >= 0) {
    PathNode& after = nodes[size_t(before)];
    node.previous = after.previous;
    node.next = before;
    if (after.previous >= 0)
      nodes[size_t(after.previous)].next = index;
    else
      openHead = index;
    after.previous = index;
    if (after.f == node.f) after.record = 0;
  } else {
    node.previous = openTail;
    node.next = -1;
    if (openTail >= 0)
      nodes[size_t(openTail)].next = index;
    else
      openHead = index;
    openTail = index;
  }
  MakeRecord(index);
}

int32_t Pathfinder::OpenPopFirst() {
  const int32_t first = openHead;
  if (first < 0) return -1;
  PathNode& node = nodes[size_t(first)];
  const int32_t f = node.f;
  ClearKey(f);
  node.record = 0;
  const int32_t nextKey = NextKey(f + 1);
  const int32_t until = nextKey >= 0 ? recordOfKey[size_t(nextKey)] : -1;
  openHead = node.next;
  if (openHead >= 0)
    nodes[size_t(openHead)].previous = -1;
  else
    openTail = -1;
  node.next = node.previous = -1;
  Rescan(openHead, until, -1, f);
  return first;
}

// The node's f was lowered in place from oldF.
void Pathfinder::OpenLowered(int32_t index, int32_t oldF) {
  PathNode& node = nodes[size_t(index)];
  if (node.record == 0) return;  // it was below an earlier node and stays so
  ClearKey(oldF);
  node.record = 0;
  const int32_t below = PreviousKey(oldF - 1);
  const int32_t nextKey = NextKey(oldF + 1);
  const int32_t until = nextKey >= 0 ? recordOfKey[size_t(nextKey)] : -1;
  Rescan(index, until, below, oldF);
}

// Makes records of the strict running maxima above `below` from `from` up to `until`; every
// node there is at most `bound`, so the scan ends when it reaches it.
void Pathfinder::Rescan(int32_t from, int32_t until, int32_t below, int32_t bound) {
  int32_t highest = below;
  for (int32_t at = from; at >= 0 && at != until; at = nodes[size_t(at)].next) {
    if (nodes[size_t(at)].f <= highest) continue;
    MakeRecord(at);
    highest = nodes[size_t(at)].f;
    if (highest >= bound) return;
  }
}

void Pathfinder::MakeRecord(int32_t index) {
  PathNode& node = nodes[size_t(index)];
  node.record = 1;
  SetKey(node.f);
  recordOfKey[size_t(node.f)] = index;
}

void Pathfinder::EnsureKeys(int32_t f) {
  const size_t words = size_t(f >> 6) + 1;
  if (keyWords.size() < words) keyWords.resize(std::max(words, keyWords.size() * 2), 0);
  const size_t summary = (keyWords.size() + 63) / 64;
  if (keySummary.size() < summary) keySummary.resize(summary, 0);
  if (recordOfKey.size() < keyWords.size() * 64) recordOfKey.resize(keyWords.size() * 64, -1);
}

void Pathfinder::SetKey(int32_t f) {
  const size_t word = size_t(f >> 6);
  if (word >= keyWords.size()) EnsureKeys(f);
  keyWords[word] |= uint64_t(1) << (f & 63);
  keySummary[word >> 6] |= uint64_t(1) << (word & 63);
}

void Pathfinder::ClearKey(int32_t f) {
  const size_t word = size_t(f >> 6);
  keyWords[word] &= ~(uint64_t(1) << (f & 63));
  if (keyWords[word] == 0) keySummary[word >> 6] &= ~(uint64_t(1) << (word & 63));
}

// The smallest key >= from, or -1.
int32_t Pathfinder::NextKey(int32_t from) const {
  if (from < 0) from = 0;
  size_t word = size_t(from >> 6);
  if (word >= keyWords.size()) return -1;
  uint64_t bits = keyWords[word] & (~uint64_t(0) << (from & 63));
  if (bits != 0) return int32_t(word * 64 + size_t(std::countr_zero(bits)));
  size_t next = word + 1;
  size_t block = next >> 6;
  if (block >= keySummary.size()) return -1;
  uint64_t summary = keySummary[block] & (~uint64_t(0) << (next & 63));
  for (;;) {
    if (summary != 0) {
      size_t found = block * 64 + size_t(std::countr_zero(summary));
      return int32_t(found * 64 + size_t(std::countr_zero(keyWords[found])));
    }
    if (++block >= keySummary.size()) return -1;
    summary = keySummary[block];
  }
}

// The largest key <= from, or -1.
int32_t Pathfinder::PreviousKey(int32_t from) const {
  if (from < 0 || keyWords.empty()) return -1;
  size_t word = size_t(from >> 6);
  uint64_t bits;
  if (word >= keyWords.size()) {
    word = keyWords.size() - 1;
    bits = keyWords[word];
  } else {
    bits = keyWords[word] & (~uint64_t(0) >> (63 - (from & 63)));
  }
  if (bits != 0) return int32_t(word * 64 + 63 - size_t(std::countl_zero(bits)));
  if (word == 0) return -1;
  size_t previous = word - 1;
  size_t block = previous >> 6;
  uint64_t summary = keySummary[block] & (~uint64_t(0) >> (63 - (previous & 63)));
  for (;;) {
    if (summary != 0) {
      size_t found = block * 64 + 63 - size_t(std::countl_zero(summary));
      return int32_t(found * 64 + 63 - size_t(std::countl_zero(keyWords[found])));
    }
    if (block == 0) return -1;
    summary = keySummary[--block];
  }
}

// ---- Circles and path points ----

void Pathfinder::MarkCircle(int32_t centreX, int32_t centreY, int32_t radius, int32_t walkable) {
  if (radius <= 0) return;
  const int64_t r = radius, step = cellSize;
  const int64_t r2 = r * r;
  const int64_t mapRight = int64_t(width) * step, mapBottom = int64_t(height) * step;
  const int64_t lastY = std::min<int64_t>(centreY + r, mapBottom - 1);
  const int64_t lastX = std::min<int64_t>(centreX + r, mapRight - 1);
  const int64_t firstX = FirstSampleFrom(centreX - r, 0, step);
  for (int64_t py = FirstSampleFrom(centreY - r, 0, step); py <= lastY; py += step) {
    const int64_t dy = py - centreY;
    for (int64_t px = firstX; px <= lastX; px += step) {
      const int64_t dx = px - centreX;
      if (dx * dx + dy * dy >= r2) continue;
      WalkCell& cell = grid[size_t(CellIndex(int32_t(px / step), int32_t(py / step)))];
      if (walkable != 0)
        cell.flags |= kWalkableBits;
      else
        cell.flags &= ~kWalkableBits;
    }
  }
}

int32_t Pathfinder::GetPathPoints(float scaleX, float scaleY, int16_t* out, int32_t count) const {
  if (out == nullptr || count <= 0) return 0;
  int32_t written = 0;
  for (const PathNode* node = Result(); node != nullptr && written < count;
       node = Parent(*node), ++written) {
    out[3 * written] = Saturate16(float(node->x) * scaleX);
    out[3 * written + 1] = Saturate16(float(node->y) * scaleY);
    out[3 * written + 2] = 0;
  }
  return written;
}
