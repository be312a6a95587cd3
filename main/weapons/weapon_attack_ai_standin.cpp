// Stand-in for the two weapon operations only the combat AI uses, built on the weapons in use
// (and so on a test's double): the wide tiles are the attack tiles, and the threat marks are
// hit percent x max_damage / 100 on every cell of every tile's effect area. Deleted by the real
// code.
#include <algorithm>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/game_weapons.h"

namespace {
constexpr int32_t kCapacity = 1000;
}  // namespace

int32_t GameWeapons::GetAttackTilesWide(Weapon& weapon, int32_t col, int32_t row, AttackTile* out,
                                        int32_t capacity) {
  return Weapons().GetAttackTiles(weapon, col, row, out, capacity);
}

void GameWeapons::MarkThreatTiles(Weapon& weapon, int32_t layer, int32_t col, int32_t row) {
  WeaponServices& weapons = Weapons();
  CombatMap* map = CurrentCombatMap();
  int32_t damage = weapons.WeaponMaxDamage(weapon);
  if (map == nullptr || damage <= 0) return;
  std::vector<AttackTile> tiles(kCapacity);
  std::vector<GridCell> area(kCapacity);
  int32_t tileCount =
      std::clamp(weapons.GetAttackTiles(weapon, col, row, tiles.data(), kCapacity), 0, kCapacity);
  for (int32_t t = 0; t < tileCount; ++t) {
    const AttackTile& tile = tiles[size_t(t)];
    int32_t cells = std::clamp(
        weapons.GetEffectArea(weapon, col, row, tile, area.data(), kCapacity), 0, kCapacity);
    for (int32_t i = 0; i < cells; ++i)
      map->MarkCell(layer, area[size_t(i)].col, area[size_t(i)].row,
                    int32_t(int64_t(tile.hitPercent) * damage / 100));
  }
}
