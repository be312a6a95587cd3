// A weapon's reach drawn as text on the current combat map, for the weapon_tiles tool and the
// geometry tests: one row of the grid per line, five characters a cell (a blank, the marker and
// the value), row 0 first.
//
// A cell is a marker and a value. Marker: '@' a cell of the attacker's body, 'o' an occupied
// cell, ' ' otherwise. Value, for the attack tiles: the hit percentage (or "m0".."m3", the area
// mask) where FindAttackTile reaches the cell, "+" a second tile of a wide attack only, "#" an
// unusable cell, "." nothing; for an area: "*" a covered cell, "#" unusable, "." nothing.
#pragma once

#include <cstdint>
#include <string>

class Weapon;

struct WeaponTilesView {
  int32_t x = 0, y = 0;  // the attacker's cell
  int32_t bodySize = 1;  // its body covers bodySize x bodySize cells from (x, y)
  bool masks = false;    // the area masks instead of the hit percentages
};

// Empty without a combat map.
std::string AttackTilesPicture(Weapon& weapon, const WeaponTilesView& view);
// The area an attack on (tx, ty) covers, after a line "area of TX,TY: P percent, N targets".
std::string EffectAreaPicture(Weapon& weapon, const WeaponTilesView& view, int32_t tx, int32_t ty);
