// The input layer's tables: key names, the raw-key map and the combined codes.
#pragma once

#include <cstdint>

struct CombinedKey {
  uint8_t code, first, second;
};
constexpr int kCombinedKeyCount = 16;
extern const CombinedKey kCombinedKeys[kCombinedKeyCount];

// Fills the name table and the raw-key map (run by the static initialiser).
void BuildKeyTables();
