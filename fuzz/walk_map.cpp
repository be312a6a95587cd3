// Walk maps: the input is the file, read from memory as the level load reads it; then searches
// between corners and the middle of the map, a circle marked, the path points taken.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "main/gameobj/actor/pathfinder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] {
    Pathfinder map("fuzz.wlk", 80, 60);
    map.LoadFromBytes(data, size);
    const int32_t right = map.width * map.cellSize, bottom = map.height * map.cellSize;
    int16_t points[3 * 64];
    const int32_t ends[][4] = {{0, 0, right - 1, bottom - 1},
                               {right / 2, bottom / 2, 3, bottom - 5},
                               {-20, 7, right + 40, bottom / 3}};
    for (const auto& e : ends) {
      if (map.FindPath(e[0], e[1], e[2], e[3], 3)) map.GetPathPoints(1.5f, 2.0f, points, 64);
      map.ForgetSearch();
    }
    map.MarkCircle(right / 2, bottom / 2, 40, 1);
    map.FindPath(right / 2, bottom / 2, 0, 0, 0);
  });
  return 0;
}
