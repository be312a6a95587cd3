// ".cm" combat maps: the input is the file, loaded as a loose file (development mode) the way a
// combat location loads its map; then a search and a reach map over it.
#include "main/gameobj/actor/combat_map.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("fuzz.cm", std::string_view(reinterpret_cast<const char*>(data), size));
  RunFuzzInput([&] {
    trybBD = 1;
    CombatMap map;
    map.Load("fuzz.cm");
    map.FindPath(0, 0, map.width - 1, map.height - 1, 0, 40.0f);
    map.ComputeReach(map.width / 2, map.height / 2, 1, 6.0f);
    std::vector<CellPoint> cells;
    map.ListReachCells(cells);
    map.MarkCell(map.GetLayer(&map), map.width / 2, 0, 300);
    map.SumMarks(map.width / 2, 0);
  });
  RemoveFuzzFile("fuzz.cm");
  return 0;
}
