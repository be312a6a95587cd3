// What the level, its areas and its items call of the walk maps (walk_data.h): the level loads
// them, areas mark cells walkable or blocked, items mark their circles and read the floor
// height. With the cell word they write and read.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultWalkCellSize = 8;

// Cell flag bits. Both walkable bits are set or both clear; the search tests both, the click
// flood fill bit 30 alone.
constexpr uint32_t kWalkBit31 = 0x80000000u;
constexpr uint32_t kWalkBit30 = 0x40000000u;
constexpr uint32_t kWalkableBits = kWalkBit31 | kWalkBit30;
constexpr uint32_t kLinkStartBit = 1u << 29;
constexpr uint32_t kLinkEndBit = 1u << 28;
constexpr int kHeightShift = 16;  // bits 27..16: signed 12-bit height
constexpr uint32_t kHeightMask = 0x0FFF0000u;
constexpr int kFloorTagShift = 13;  // bits 15..13: floor tag 0..7
constexpr uint32_t kFloorTagMask = 0x0000E000u;

struct WalkCell {
  uint32_t flags = 0;

  bool Walkable() const { return (flags & kWalkableBits) == kWalkableBits; }
  // Sign-extended from bit 11 of the stored 12 bits.
  int32_t Height() const { return int32_t(flags << 4) >> 20; }
  int32_t FloorTag() const { return int32_t((flags & kFloorTagMask) >> kFloorTagShift); }
};
static_assert(sizeof(WalkCell) == 4, "a cell is one 32-bit word");

// The cell size the walk maps loaded next are read with; 8 when below 1.
void SetWalkMapCellSize(int32_t size);
// Frees the old data, then loads both maps (each defaulting to the background's size in
// cells, nothing walkable, when its file is missing) and the level's animation paths.
void LoadWalkData(const char* levelName);
// Frees the animation paths with their scripts, then walk map 1 and walk map 0.
void FreeWalkData();
// The names the level calls.
inline void LoadLevelWalkData(const char* levelName) { LoadWalkData(levelName); }
inline void FreeLevelWalkData() { FreeWalkData(); }

// The items' walk circles: MarkCircle with walkable 1 or 0 on that walk map (nothing without).
void EnableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius);
void DisableWalkCircle(int32_t walkMap, int32_t x, int32_t y, int32_t radius);

// What the areas write through: one walk map's cell words. The cell (c, r) of the map is
// cells[(r + 1) * stride + c + 1]; the border cells around the width x height map must stay 0.
// cells is null while the level has no such map.
struct WalkMapView {
  int32_t cellSize = kDefaultWalkCellSize;
  int32_t width = 0, height = 0;  // cells, without the border
  int32_t stride = 0, rows = 0;   // width + 2 and height + 2
  WalkCell* cells = nullptr;
};
WalkMapView GetWalkMapView(int32_t walkMap);
