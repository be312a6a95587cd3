// The walk-map search written out as the original lays it out, for comparing the engine's
// Pathfinder against (tests) and for timing beside it (bench): nodes allocated one by one, a
// singly linked open list sorted by insertion (before the first node of equal or greater f),
// improved nodes left in place, descendants updated through a stack with an increment of 1.
// Header-only, so the benchmark can use it without the test library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "main/gameobj/actor/ani_paths.h"
#include "main/gameobj/actor/pathfinder.h"

// Finds a path over the walk map by searching backwards, from the destination to the start, so
// following parent from the result leads forwards along the walk. FindPath settles both end cells,
// then repeatedly closes the head of the open list and lets Expand reach its neighbours and path
// links through Link. Each reached cell has one node, held in either the open or the closed table.
// The nodes belong to the search and are freed when a later FindPath clears it.
struct LiteralPathNode {
  // g is the cost from the destination, h the estimate to the start and f their sum. x and y are
  // map cells, while cell indexes the grid with its border.
  int32_t f = 0, h = 0, g = 0, x = 0, y = 0, cell = 0;
  LiteralPathNode* parent = nullptr;
  // Holds every cell reached from this node when it was expanded, even those whose parent is
  // another node. One expansion adds at most ten: eight neighbours and two path links.
  LiteralPathNode* children[kPathNodeChildren] = {};
  int32_t childCount = 0;
  LiteralPathNode* next = nullptr;
  AniPath* link = nullptr;
};

class LiteralPathSearch {
 public:
  // Reads the map's cells and cell size; the map must outlive the search.
  explicit LiteralPathSearch(const Pathfinder& map)
      : map_(map), open_(map.grid.size(), nullptr), closed_(map.grid.size(), nullptr) {}

  // Takes positions in map units. False when the start is not walkable, no destination is found
  // within radius cells, or the open list runs out.
  bool FindPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t radius) {
    result_ = nullptr;
    const int32_t size = map_.cellSize;
    int32_t tx = toX / size, ty = toY / size;
    // The sign is tested on the undivided position, because a small negative one divides to cell
    // 0.
    if (!(toX >= 0 && toY >= 0 && map_.IsWalkable(tx, ty))) {
      if (radius < 1) return false;
      int64_t best = -1;
      int32_t bx = 0, by = 0;
      for (int32_t y = std::max(ty - radius, 0); y <= std::min(ty + radius, map_.height - 1); ++y)
        for (int32_t x = std::max(tx - radius, 0); x <= std::min(tx + radius, map_.width - 1); ++x)
          if (map_.IsWalkable(x, y)) {
            // Squared distance picks the nearest cell: an offset of (1, 1) gives 2 and beats (2,
            // 0) with 4. On a tie the first one in row order stays.
            int64_t d = int64_t(x - tx) * (x - tx) + int64_t(y - ty) * (y - ty);
            if (best < 0 || d < best) best = d, bx = x, by = y;
          }
      if (best < 0) return false;
      tx = bx, ty = by;
    }
    const int32_t sx = fromX / size, sy = fromY / size;
    if (!(fromX >= 0 && fromY >= 0 && map_.IsWalkable(sx, sy))) return false;
    Clear();
    // Must be set before the first NewNode, which measures h to this cell.
    sx_ = sx, sy_ = sy;
    openHead_.next = nullptr;
    Insert(NewNode(map_.CellIndex(tx, ty), 0));
    for (;;) {
      LiteralPathNode* best = openHead_.next;
      if (best == nullptr) return false;
      openHead_.next = best->next;
      open_[size_t(best->cell)] = nullptr;
      closed_[size_t(best->cell)] = best;
      best->next = closedHead_.next;
      closedHead_.next = best;
      // Tested when a node leaves the open list, not when it is first reached, so a cheaper way
      // found in between still counts.
      if (best->x == sx && best->y == sy) {
        best->link = nullptr;
        uint32_t flags = map_.grid[size_t(best->cell)].flags;
        if (flags & kLinkEndBit)
          if (AniPath* p = EndingAt(best->x, best->y)) best->link = p;
        // When paths both end and start here, the starting one replaces the other.
        if (flags & kLinkStartBit)
          if (AniPath* p = StartingAt(best->x, best->y)) best->link = p;
        result_ = best;
        return true;
      }
      Expand(best);
    }
  }

  const LiteralPathNode* Result() const { return result_; }
  const LiteralPathNode* NodeAtCell(int32_t cx, int32_t cy) const {
    size_t cell = size_t(map_.CellIndex(cx, cy));
    return open_[cell] != nullptr ? open_[cell] : closed_[cell];
  }
  bool IsClosed(const LiteralPathNode* node) const { return closed_[size_t(node->cell)] == node; }

 private:
  LiteralPathNode* NewNode(int32_t cell, int32_t g) {
    pool_.push_back(std::make_unique<LiteralPathNode>());
    LiteralPathNode* node = pool_.back().get();
    node->cell = cell;
    // The grid has a border column and row before the map, hence the - 1: with a stride of 12,
    // cell 27 is x 2, y 1.
    node->x = cell % map_.stride - 1;
    node->y = cell / map_.stride - 1;
    node->g = g;
    int64_t dx = node->x - sx_, dy = node->y - sy_;
    // Counted in whole cells, rounded down, while a step costs 5 or 7: 3 across and 4 down gives
    // 5.
    node->h = int32_t(std::sqrt(double(dx * dx + dy * dy)));
    node->f = g + node->h;
    return node;
  }
  void Insert(LiteralPathNode* node) {
    open_[size_t(node->cell)] = node;
    LiteralPathNode* at = &openHead_;
    while (at->next != nullptr && at->next->f < node->f) at = at->next;
    node->next = at->next;
    at->next = node;
  }
  void Expand(LiteralPathNode* node) {
    const int32_t s = map_.stride;
    // Runs clockwise from the upper left, so even entries are diagonals (7) and odd ones straight
    // (5). There is no bounds test: the border cells must not be walkable.
    const int32_t offsets[8] = {-s - 1, -s, -s + 1, 1, s + 1, s, s - 1, -1};
    const int32_t costs[8] = {7, 5, 7, 5, 7, 5, 7, 5};
    for (int k = 0; k < 8; ++k)
      if (map_.grid[size_t(node->cell + offsets[k])].Walkable())
        Link(node, node->cell + offsets[k], costs[k]);
    node->link = nullptr;
    uint32_t flags = map_.grid[size_t(node->cell)].flags;
    // A path is followed both ways: from its end to its start here, and from start to end below.
    // The link is recorded even if the path is disabled, but only an enabled one is crossed.
    if (flags & kLinkEndBit)
      if (AniPath* p = EndingAt(node->x, node->y)) {
        node->link = p;
        if (map_.IsWalkable(p->sx, p->sy) && p->enabled)
          Link(node, map_.CellIndex(p->sx, p->sy), 5);
      }
    if (flags & kLinkStartBit)
      if (AniPath* p = StartingAt(node->x, node->y)) {
        node->link = p;
        if (map_.IsWalkable(p->dx, p->dy) && p->enabled)
          Link(node, map_.CellIndex(p->dx, p->dy), 5);
      }
  }
  void Link(LiteralPathNode* parent, int32_t cell, int32_t cost) {
    int32_t g = parent->g + cost;
    if (LiteralPathNode* check = open_[size_t(cell)]) {
      parent->children[parent->childCount++] = check;
      // The node keeps its place in the list despite the lower f, so the list may stop being
      // sorted.
      if (g < check->g) check->parent = parent, check->g = g, check->f = g + check->h;
    } else if (LiteralPathNode* check = closed_[size_t(cell)]) {
      parent->children[parent->childCount++] = check;
      if (g < check->g) {
        check->parent = parent, check->g = g, check->f = g + check->h;
        // A closed node is not reopened; its better cost is passed on to its children instead.
        UpdateParents(check);
      }
    } else {
      LiteralPathNode* made = NewNode(cell, g);
      made->parent = parent;
      Insert(made);
      parent->children[parent->childCount++] = made;
    }
  }
  void UpdateParents(LiteralPathNode* node) {
    std::vector<LiteralPathNode*> stack;
    for (int i = 0; i < node->childCount; ++i) {
      LiteralPathNode* kid = node->children[i];
      // Charges 1 whatever the step cost: with g 12 here, a child at 17 drops to 13. Costs only
      // ever fall, which ends the loop below even where children form a cycle.
      if (node->g + 1 < kid->g) {
        kid->g = node->g + 1, kid->f = kid->g + kid->h, kid->parent = node;
        stack.push_back(kid);
      }
    }
    while (!stack.empty()) {
      LiteralPathNode* parent = stack.back();
      stack.pop_back();
      for (int i = 0; i < parent->childCount; ++i) {
        LiteralPathNode* kid = parent->children[i];
        if (parent->g + 1 < kid->g) {
          kid->g = parent->g + 1, kid->f = kid->g + kid->h, kid->parent = parent;
          stack.push_back(kid);
        }
      }
    }
  }
  static AniPath* EndingAt(int32_t x, int32_t y) {
    for (AniPath* p = AniPathListHead(); p != nullptr; p = p->next)
      if (p->dx == x && p->dy == y) return p;
    return nullptr;
  }
  static AniPath* StartingAt(int32_t x, int32_t y) {
    for (AniPath* p = AniPathListHead(); p != nullptr; p = p->next)
      if (p->sx == x && p->sy == y) return p;
    return nullptr;
  }
  void Clear() {
    pool_.clear();
    // The tables hold plain pointers into the pool just freed, so they must be emptied with it.
    std::fill(open_.begin(), open_.end(), nullptr);
    std::fill(closed_.begin(), closed_.end(), nullptr);
    openHead_.next = closedHead_.next = nullptr;
  }

  const Pathfinder& map_;
  std::vector<LiteralPathNode*> open_, closed_;
  // Owning each node separately keeps its address fixed while the vector grows.
  std::vector<std::unique_ptr<LiteralPathNode>> pool_;
  LiteralPathNode openHead_, closedHead_;
  LiteralPathNode* result_ = nullptr;
  int32_t sx_ = 0, sy_ = 0;
};
