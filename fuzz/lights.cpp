// ".lts" lights files: the input is the file, read from a memory stream as the level load
// reads its lights, then every light in use asked for.
#include <cstdint>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_support.h"
#include "renderapi/scene_lights.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  RunFuzzInput([&] {
    DStream stream("lights");
    stream.OpenMemory(data, int32_t(size), 1);
    ReadSceneLights(stream);
    for (int32_t i = -1; i <= DynamicLightCount(); ++i) DynamicLight(i);
  });
  return 0;
}
