/*
 * Keeps a fixed set of light records and tracks them through two arrays of pointers. The lights in
 * use are packed at the front of one, the free ones form a stack in the other, and usedCount fixes
 * the end of both, so taking or returning a light must change all three together. The renderer
 * reads the used array through two functions registered during static initialization.
 */
#include "main/gameobj/gameobj/dynamic_lights.h"

#include "core/rdzen/state_reset.h"
#include "renderapi/scene_lights.h"

namespace {

// Free lights are entries 0 .. 127 - usedCount of the free stack, its top the last of them.
struct LightPool {
  OmniLight records[kDynamicLights];
  OmniLight* used[kDynamicLights];
  OmniLight* free[kDynamicLights];
  int32_t usedCount;

  constexpr LightPool() : records{}, used{}, free{}, usedCount(0) {
    for (int32_t i = 0; i < kDynamicLights; ++i) free[i] = &records[i];
  }
};

// Filled at compile time, so the pool is ready before any static initializer runs.
constinit LightPool pool;

const StateReset lightPoolReset(ResetLayer::kGame, DynamicLightPool::Init);

// The model lighting, below the game, reads the lights in use through the renderer's source.
struct LightSourceEntry {
  LightSourceEntry() {
    SetDynamicLightSource({DynamicLightPool::UsedCount, DynamicLightPool::Used});
  }
};
const LightSourceEntry lightSourceEntry;

}  // namespace

void DynamicLightPool::Init() {
  pool.usedCount = 0;
  for (int32_t i = 0; i < kDynamicLights; ++i) {
    pool.free[i] = &pool.records[i];
    pool.used[i] = nullptr;
  }
}

OmniLight* DynamicLightPool::Alloc() {
  if (pool.usedCount > kDynamicLights - 1) return nullptr;
  OmniLight* light = pool.free[kDynamicLights - 1 - pool.usedCount];
  pool.used[pool.usedCount++] = light;
  light->specular = 0.0f;
  return light;
}

void DynamicLightPool::Release(OmniLight* light) {
  if (light == nullptr) return;
  for (int32_t i = 0; i < pool.usedCount; ++i) {
    if (pool.used[i] != light) continue;
    // With 3 in use the light goes to entry 125, which is the top once usedCount is 2. The last
    // used light then fills the gap, so the order of the used list can change.
    pool.free[kDynamicLights - pool.usedCount] = light;
    pool.used[i] = pool.used[pool.usedCount - 1];
    pool.used[--pool.usedCount] = nullptr;
    return;
  }
}

int32_t DynamicLightPool::UsedCount() { return pool.usedCount; }

OmniLight* DynamicLightPool::Used(int32_t i) {
  return i >= 0 && i < pool.usedCount ? pool.used[i] : nullptr;
}
