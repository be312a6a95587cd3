// Many small allocations of one lifetime family, cut from larger blocks.
#pragma once

#include <cstddef>
#include <cstdint>

// Each block counts its live pieces and goes back to the C library with its last one.
class BlockPool {
 public:
  // Piece alignment: 4 as the original, 8 or 16 for pools that hold structures.
  void Init(int32_t size, int32_t alignment = 4);
  // Null for 0 bytes, more than the block size, or when no block can be had.
  void* Alloc(int32_t n);
  // A pointer of no block is ignored.
  void Release(void* pointer);
  void FreeAll();

  struct Block;
  Block* newest = nullptr;
  int32_t blockSize = 0;
  int32_t remaining = 0;
  int32_t alignment = 4;
};
