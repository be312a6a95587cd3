// Areas files: the input is the file, read from memory as the level load reads it; every area
// is then looked up by name and the walk marks applied.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "main/gameobj/gameobj/area_polygons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  RunFuzzInput([&] {
    LoadAreasFromMemory(data, int32_t(size));
    for (AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next) {
      std::string name(area->name);
      if (FindAreaPolygon(name.c_str()) == nullptr) abort();
    }
    ReapplyAreaWalkMarks();
    FreeAreaPolygons();
  });
  return 0;
}
