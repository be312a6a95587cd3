/*
 * Turns a weapon's attack tiles, or the area of one attack, into a text grid of the current combat
 * map. Both public functions first collect tile lists from the weapon, then hand Grid a function
 * that gives the value text of one cell; Grid walks the map and adds the sign from Marker. The
 * lambdas capture those lists by reference, which holds because Grid calls them before it returns.
 */
#include "main/weapons/weapon_tiles_picture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/weapon.h"

namespace {

// The body is tested before the occupant, so a body cell shows '@' whatever the map holds there.
// The ranges are half-open: x = 5 with bodySize 2 covers columns 5 and 6.
char Marker(const CombatMap& map, const WeaponTilesView& view, int32_t col, int32_t row) {
  const bool body = col >= view.x && col < view.x + view.bodySize && row >= view.y &&
                    row < view.y + view.bodySize;
  if (body) return '@';
  return map.GetOccupant(col, row) != nullptr ? 'o' : ' ';
}

// The grid, each cell its marker and the value the function gives.
std::string Grid(const CombatMap& map, const WeaponTilesView& view,
                 const std::function<std::string(int32_t col, int32_t row)>& value) {
  std::string text;
  for (int32_t row = 0; row < map.height; ++row) {
    for (int32_t col = 0; col < map.width; ++col) {
      char cell[8];
      // Values of up to three characters keep the columns aligned: 75 on an occupied cell gives "
      // o 75".
      snprintf(cell, sizeof cell, " %c%3s", Marker(map, view, col, row), value(col, row).c_str());
      text += cell;
    }
    text += "\n";
  }
  return text;
}

}  // namespace

std::string AttackTilesPicture(Weapon& weapon, const WeaponTilesView& view) {
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return "";
  std::vector<AttackTile> wide(kWideAttackTileCapacity);
  int32_t count = 0;
  weapon.GetAttackTilesWide(view.x, view.y, wide.data(), &count, 1);
  // The count bounds the iterator range below, so it must stay within the buffer.
  count = std::clamp(count, 0, kWideAttackTileCapacity);
  auto second = [&](int32_t col, int32_t row) {
    return std::any_of(wide.begin(), wide.begin() + count,
                       [&](const AttackTile& t) { return t.col == col && t.row == row; });
  };
  return Grid(*map, view, [&](int32_t col, int32_t row) -> std::string {
    int32_t percent = 0;
    const int32_t mask = weapon.FindAttackTile(view.x, view.y, col, row, &percent);
    // Zero is a valid mask; a negative result means the cell is not reached directly, and then the
    // wide list is tried before the plain map.
    if (mask >= 0) return view.masks ? "m" + std::to_string(mask) : std::to_string(percent);
    if (second(col, row)) return "+";
    return map->IsUsable(col, row) ? "." : "#";
  });
}

std::string EffectAreaPicture(Weapon& weapon, const WeaponTilesView& view, int32_t tx, int32_t ty) {
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return "";
  std::vector<AreaTile> area(kAreaTileCapacity);
  int32_t count = 0;
  weapon.GetEffectArea(view.x, view.y, tx, ty, area.data(), &count, -1);
  count = std::clamp(count, 0, kAreaTileCapacity);
  GameObject* targets[kTargetCapacity];
  int32_t targetCount = 0;
  const int32_t percent = weapon.GetTargetsInArea(view.x, view.y, tx, ty, targets, &targetCount);
  char head[96];
  snprintf(head, sizeof head, "area of %d,%d: %d percent, %d targets\n", tx, ty, percent,
           targetCount);
  return head + Grid(*map, view, [&](int32_t col, int32_t row) -> std::string {
           if (std::any_of(area.begin(), area.begin() + count,
                           [&](const AreaTile& t) { return t.col == col && t.row == row; }))
             return "*";
           return map->IsUsable(col, row) ? "." : "#";
         });
}
