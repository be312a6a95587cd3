// Sterta: the guarded heap for raw buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

class Log;

// The allocating call's file and line. clang 14 lacks the builtin behind libstdc++'s
// std::source_location, so there the same two members come from the older builtins.
#ifdef __cpp_lib_source_location
using CallSite = std::source_location;
#else
struct CallSite {
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
    return {file, line};
  }
  constexpr const char* file_name() const { return file; }
  constexpr unsigned line() const { return lineNumber; }
  const char* file;
  unsigned lineNumber;
};
#endif

// Every block carries guards before and after the caller's area and is entered in a table of
// live blocks, so a release proves the pointer and both guards before it touches the block.
// The caller's area is 16-byte aligned; the statistics count 16 bytes of overhead per block.
// Each block's header records the allocating source file and line (the defaulted argument).
class Sterta {
 public:
  static constexpr int32_t kOverhead = 16;
  // The largest caller's area: the game's sizes are 32-bit, so a larger request is exhaustion.
  static constexpr size_t kMaxBlockSize = size_t(INT32_MAX) - 64;

  // Never returns null: size 0 raises code 6, exhaustion code 3.
  static void* Alloc(size_t size, CallSite origin = CallSite::current());
  // Null when memory is exhausted; size 0 gives a block with an empty area.
  static void* TryAlloc(size_t size, CallSite origin = CallSite::current());
  // Null is ignored; anything else must be a live block with intact guards.
  static void Free(void* pointer);
  static size_t BlockSize(const void* pointer);
  // Lists live blocks in address order and a summary line; never raises.
  static void ReportBlocks(Log& log);

  // A block whose caller's area is aligned to `alignment`, a power of two (anything else is a
  // failed assertion); a size that cannot be had with that alignment raises code 3. It is a
  // block like any other: Free, BlockSize and the report take it too.
  static void* AllocAligned(size_t size, size_t alignment, CallSite origin = CallSite::current());
  static void FreeAligned(void* aligned);

  // The source file and line recorded for a live block (checked like a release).
  struct Origin {
    const char* file;
    int32_t line;
  };
  static Origin BlockOrigin(const void* pointer);

  static int64_t aktlb;  // live blocks
  static int64_t maxlb;
  static int64_t aktup;  // bytes in use including overhead
  static int64_t maxup;
};
