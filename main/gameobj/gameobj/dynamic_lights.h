// The pool of 128 dynamic point lights that game objects attach to themselves; the model
// lighting reads the lights in use in the order of the used list.
#pragma once

#include <cstdint>

struct OmniLight;

constexpr int32_t kDynamicLights = 128;

class DynamicLightPool {
 public:
  // Every light free, the first to be handed out being record 127.
  static void Init();
  // A free light with specular 0.0, or null when all 128 are in use.
  static OmniLight* Alloc();
  // Puts a light in use back on top of the free stack, so it is the next one handed out. A
  // light not in use (null, released twice, not of the pool) is left alone.
  static void Release(OmniLight* light);

  static int32_t UsedCount();
  // Entry i of the used list, 0 <= i < UsedCount().
  static OmniLight* Used(int32_t i);
};
