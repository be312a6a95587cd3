// The tile lists that weapons hand to the combat controller, the AI and the screens.
#pragma once

#include <cstdint>

// One cell a weapon can strike from where it stands.
struct AttackTile {
  int32_t col = 0, row = 0;
  int32_t areaMask = 0;  // index of the effect-area mask
  int32_t hitPercent = 0;
};
// One cell of an effect area.
struct AreaTile {
  int32_t col = 0, row = 0;
};
