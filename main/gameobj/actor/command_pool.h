// The names, texts and link transforms of an actor's commands, kept beside the ring so that a
// command entry stays small: runs of 16-byte cells inside the actor (queueing never allocates),
// each run owned by one entry through a CommandText reference. An empty text takes no cell.
//
//   CommandText name = 0;
//   if (!pool.StoreText("attack_gun", kCommandNameSize, &name)) ...  // no room: refuse
//   PlayAnimation(pool.Text(name), ...);
//   pool.Release(name);  // name is 0 again
//
// A free run is searched from the cell after the last one taken, so cells given back are taken
// again as late as possible.
#pragma once

#include <cstddef>
#include <cstdint>

// A run of the pool: its first cell + 1; 0 is no run (an empty text).
using CommandText = uint16_t;

class CommandPool {
 public:
  static constexpr int32_t kCellSize = 16;
  static constexpr int32_t kCellCount = 256;

  // A copy of the text cut to at most limit - 1 characters (null is empty) into *ref: 0 for an
  // empty text. False, *ref 0 and nothing taken, when no run is free.
  bool StoreText(const char* text, int32_t limit, CommandText* ref);
  // A copy of `size` bytes (1 to 256) into *ref; false as above.
  bool StoreBytes(const void* bytes, int32_t size, CommandText* ref);
  // The text of a run; "" for 0.
  const char* Text(CommandText ref) const;
  // The bytes of a run; null for 0.
  const void* Bytes(CommandText ref) const;
  // Gives the run back; ref becomes 0.
  void Release(CommandText& ref);
  int32_t FreeCells() const;

 private:
  // Takes a free run of `cells`, searching from next_ on and wrapping; -1 for none.
  int32_t Take(int32_t cells);
  char* Cell(int32_t index) { return cells_ + ptrdiff_t(index) * kCellSize; }
  const char* Cell(int32_t index) const { return cells_ + ptrdiff_t(index) * kCellSize; }

  static constexpr uint8_t kFree = 0;
  static constexpr uint8_t kInside = 0xFF;  // a cell after the first of its run

  // The cells one after another: a run is contiguous bytes.
  alignas(8) char cells_[kCellCount * kCellSize] = {};
  // At a run's first cell its length, kInside in its other cells, kFree elsewhere.
  uint8_t runs_[kCellCount] = {};
  int32_t next_ = 0;
};
