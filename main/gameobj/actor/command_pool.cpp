/*
 * Hands out runs of cells from a fixed array by a next-fit search. The Store methods round a size
 * up to whole cells, have Take mark a run, copy into it and return its first cell plus 1; Text and
 * Bytes turn that back into a pointer, and Release finds the run's length at its first cell. A
 * pointer into a run may be used only until that run is released.
 */
#include "main/gameobj/actor/command_pool.h"

#include <cstring>

#include "core/rdzen/log.h"

namespace {

constexpr int32_t kMostBytes = CommandPool::kCellSize * 16;

// Rounds up: 16 bytes take one cell, 17 take (17 + 15) / 16 = 2.
int32_t CellsFor(int32_t size) {
  return (size + CommandPool::kCellSize - 1) / CommandPool::kCellSize;
}

}  // namespace

int32_t CommandPool::Take(int32_t cells) {
  for (int32_t tried = 0; tried < kCellCount; ++tried) {
    const int32_t first = (next_ + tried) % kCellCount;
    if (first + cells > kCellCount) continue;  // a run never wraps
    int32_t free = 0;
    while (free < cells && runs_[first + free] == kFree) ++free;
    if (free < cells) continue;
    runs_[first] = uint8_t(cells);
    for (int32_t i = 1; i < cells; ++i) runs_[first + i] = kInside;
    // A run of 6 from cell 250 ends at 256, so the next search starts at cell 0.
    next_ = (first + cells) % kCellCount;
    return first;
  }
  return -1;
}

bool CommandPool::StoreText(const char* text, int32_t limit, CommandText* ref) {
  *ref = 0;
  // With limit 8, "attack_gun" is cut to the 7 characters "attack_", leaving room for the
  // terminator.
  const size_t length = text != nullptr && limit > 0 ? strnlen(text, size_t(limit - 1)) : 0;
  if (length == 0) return true;
  const int32_t first = Take(CellsFor(int32_t(length) + 1));
  if (first < 0) return false;
  char* run = Cell(first);
  memcpy(run, text, length);
  run[length] = '\0';
  *ref = CommandText(first + 1);
  return true;
}

bool CommandPool::StoreBytes(const void* bytes, int32_t size, CommandText* ref) {
  *ref = 0;
  KASSERT(size > 0 && size <= kMostBytes, "main/gameobj/actor");
  const int32_t first = Take(CellsFor(size));
  if (first < 0) return false;
  memcpy(Cell(first), bytes, size_t(size));
  *ref = CommandText(first + 1);
  return true;
}

const char* CommandPool::Text(CommandText ref) const { return ref != 0 ? Cell(ref - 1) : ""; }

const void* CommandPool::Bytes(CommandText ref) const { return ref != 0 ? Cell(ref - 1) : nullptr; }

void CommandPool::Release(CommandText& ref) {
  if (ref == 0) return;
  const int32_t first = ref - 1;
  // The reference must name the first cell of a run still held; a copy kept after the release no
  // longer does.
  KASSERT(first < kCellCount && runs_[first] != kFree && runs_[first] != kInside,
          "main/gameobj/actor");
  const int32_t cells = runs_[first];
  for (int32_t i = 0; i < cells; ++i) runs_[first + i] = kFree;
  ref = 0;
}

int32_t CommandPool::FreeCells() const {
  int32_t free = 0;
  for (uint8_t run : runs_) free += run == kFree ? 1 : 0;
  return free;
}
