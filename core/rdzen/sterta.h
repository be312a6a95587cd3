// Sterta: the guarded heap for raw buffers.
#pragma once

#include <cstddef>
#include <cstdint>

class Log;

// Every block carries guards before and after the caller's area and is entered in an
// address-ordered table of live blocks, so a release proves the pointer and both guards.
// The caller's area is 16-byte aligned; the statistics count 16 bytes of overhead per block.
class Sterta {
public:
  static constexpr int32_t kOverhead = 16;

  // Never returns null: size 0 raises code 6, exhaustion code 3.
  static void* Alloc(size_t size);
  // Null when memory is exhausted; size 0 gives a block with an empty area.
  static void* TryAlloc(size_t size);
  // Null is ignored; anything else must be a live block with intact guards.
  static void Free(void* pointer);
  static size_t BlockSize(const void* pointer);
  // Lists live blocks in address order and a summary line; never raises.
  static void ReportBlocks(Log& log);

  // A sub-block aligned to `alignment` (a power of two); the heap pointer is kept in the
  // pointer-sized slot just before the aligned start. Free with FreeAligned.
  static void* AllocAligned(size_t size, size_t alignment);
  static void FreeAligned(void* aligned);

  static int32_t aktlb;  // live blocks
  static int32_t maxlb;
  static int32_t aktup;  // bytes in use including overhead
  static int32_t maxup;
};
