// ".ap" animation paths: the input is the file, read from a memory stream as the level load
// reads it (each path's script is looked up and not found), then the editor's point
// operations on every path and the list freed.
#include "main/gameobj/actor/ani_paths.h"

#include <cstdint>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  RunFuzzInput([&] {
    DStream stream("aniPaths");
    stream.OpenMemory(data, int32_t(size), 1);
    ReadAniPaths(stream, "fuzz.ap");
    for (AniPath* path = AniPathListHead(); path != nullptr; path = path->next) {
      path->InsertPoint(0);
      path->InsertPoint(path->count - 2);
      if (FindAniPath(path->name) == nullptr) abort();
    }
    FreeAniPaths();
  });
  return 0;
}
