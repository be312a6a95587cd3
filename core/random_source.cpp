/*
 * Keeps two independent generator states advanced by the same step; an installed source replaces
 * only the main one. The core-layer reset puts both seeds back to 1 and drops the source.
 */
#include "core/random_source.h"

#include <cstdlib>

#include "core/rdzen/state_reset.h"

namespace {

constexpr uint64_t kStartSeed = 1;

struct RandomState {
  uint64_t state = kStartSeed;
  RandomFunction source = nullptr;
  uint64_t cosmetic = kStartSeed;
};
constinit RandomState randomState;

const StateReset randomReset(ResetLayer::kCore, [] { randomState = RandomState(); });

int Step(uint64_t& state) {
  // A 64-bit linear congruential step; its high bits are well mixed, the low ones are not.
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  // The shift leaves 31 bits, so with a RAND_MAX of 2147483647 the modulo changes nothing.
  return int((state >> 33) % (uint64_t(RAND_MAX) + 1));
}

}  // namespace

int GameRandom() {
  if (randomState.source != nullptr) return randomState.source();
  return Step(randomState.state);
}

int CosmeticRandom() { return Step(randomState.cosmetic); }

void SeedGameRandom(uint32_t seed) { randomState.state = seed; }

void SetGameRandomSource(RandomFunction source) { randomState.source = source; }
