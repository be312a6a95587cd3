// The attack geometry: the tiles a weapon strikes from a tile, line by line, the area an attack
// covers, the fighters standing there and the AI's danger marks. Cells come from the bounded
// accessors of the current combat map, so a tile off the grid is never listed.
#include <algorithm>
#include <limits>

#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/weapon.h"

namespace {

// The cell (col + dx, row + dy) when it lies on the map; the sum is taken wide, so no
// coordinate wraps.
bool OnMap(const CombatMap& map, int32_t col, int32_t row, int32_t dx, int32_t dy, AreaTile* cell) {
  // The cell is written only on success, so callers must not read it after false. For column
  // 2147483647 and dx 1 the wide sum is 2147483648, which fails the width test instead of turning
  // negative.
  const int64_t c = int64_t(col) + dx, r = int64_t(row) + dy;
  if (c < 0 || r < 0 || c >= map.width || r >= map.height) return false;
  *cell = {int32_t(c), int32_t(r)};
  return true;
}

bool Usable(const CombatMap& map, const AreaTile& cell) { return map.IsUsable(cell.col, cell.row); }

bool Occupied(const CombatMap& map, const AreaTile& cell) {
  return map.GetOccupant(cell.col, cell.row) != nullptr;
}

// The second tile's offset a wide marker sets; other kinds leave it.
void ApplyWideMarker(uint8_t kind, int32_t* sx, int32_t* sy) {
  // Kinds 0 and 2 put the second tile one column further, kinds 1 and 3 one row further.
  switch (kind) {
    case 0:
    case 2:
      *sx = 1;
      *sy = 0;
      break;
    case 1:
    case 3:
      *sx = 0;
      *sy = 1;
      break;
    default:
      break;
  }
}

// Keeps loops inside their arrays whatever count is stored: -3 becomes 0, and a count above the
// capacity becomes the capacity.
int32_t HeldCount(int32_t count, int32_t capacity) { return std::clamp(count, 0, capacity); }

}  // namespace

// Walks the pattern entries in order, with broken telling whether the current line has been cut.
// An entry that continues a line is skipped while it is cut; any other entry that is not a marker
// starts afresh.
int32_t Weapon::GetAttackTiles(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                               int32_t stopAtOccupied, int32_t includeSecond) {
  *count = 0;
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return 1;
  const int32_t capacity = includeSecond != 0 ? kWideAttackTileCapacity : kAttackTileCapacity;
  // Starts as true, so a continuation with no line before it lists nothing.
  bool broken = true;
  int32_t sx = 0, sy = 0;
  const int32_t entries = HeldCount(attackPatternCount, kAttackPatternCapacity);
  for (int32_t i = 0; i < entries; ++i) {
    const AttackPatternEntry& e = attackPattern[i];
    // A marker lists no tile and leaves the line state alone; its offset holds until a later
    // marker changes it.
    if (e.chain == kPatternWideMarker) {
      ApplyWideMarker(e.maskIndex, &sx, &sy);
      continue;
    }
    if (e.chain == kPatternLineContinues && broken) continue;
    // Set before the checks so that each early continue leaves the line cut. In a line of three
    // whose second tile is unusable, the first is listed and the third skipped.
    broken = true;
    AreaTile tile;
    if (!OnMap(*map, x, y, e.dx, e.dy, &tile)) continue;
    const AttackTile listed = {tile.col, tile.row, e.maskIndex, e.hitPercent};
    if (patternWidth == 1) {
      if (!Usable(*map, tile)) continue;
      if (*count < capacity) tiles[(*count)++] = listed;
      // The occupied tile is already listed, so the first fighter in a line can be struck while
      // those behind are shielded. A full list stops the adding but not this tracking.
      broken = stopAtOccupied != 0 && Occupied(*map, tile);
    } else if (patternWidth == 2) {
      AreaTile second;
      // A second tile off the grid counts as unusable.
      if (!Usable(*map, tile) || !OnMap(*map, tile.col, tile.row, sx, sy, &second) ||
          !Usable(*map, second))
        continue;
      if (*count < capacity) tiles[(*count)++] = listed;
      if (includeSecond != 0 && *count < capacity)
        tiles[(*count)++] = {second.col, second.row, e.maskIndex, e.hitPercent};
      // A fighter on either of the two tiles cuts the line.
      broken = stopAtOccupied != 0 && (Occupied(*map, tile) || Occupied(*map, second));
    }
  }
  return 1;
}

int32_t Weapon::GetAttackTilesWide(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                                   int32_t stopAtOccupied) {
  return GetAttackTiles(x, y, tiles, count, stopAtOccupied, 1);
}

int32_t Weapon::FindAttackTile(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t* hitPercent) {
  AttackTile tiles[kAttackTileCapacity];
  int32_t count = 0;
  // Lines stop at occupied tiles, so a target behind another fighter on the same line is not
  // reached through it. Second tiles are left out and cannot be aimed at.
  GetAttackTiles(x, y, tiles, &count, 1, 0);
  count = HeldCount(count, kAttackTileCapacity);
  for (int32_t i = 0; i < count; ++i) {
    if (tiles[i].col != tx || tiles[i].row != ty) continue;
    if (hitPercent != nullptr) *hitPercent = tiles[i].hitPercent;
    // The first match wins when several entries reach the same tile.
    return tiles[i].areaMask;
  }
  return -1;
}

int32_t Weapon::GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                              int32_t* count, int32_t maskIndex) {
  *count = 0;
  int32_t result = -1;
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr || !map->InGrid(x, y) || !map->InGrid(tx, ty)) return 0;
  // A negative index asks for the lookup, which also fills result; a tile out of reach stays
  // negative and ends in 0 below. With a given index result remains -1, so such callers must use
  // the tiles and not the answer.
  if (maskIndex < 0) maskIndex = FindAttackTile(x, y, tx, ty, &result);
  if (maskIndex < 0 || maskIndex >= kAreaMaskCount) return 0;
  const int32_t offsets = HeldCount(areaMaskCounts[maskIndex], kAreaMaskCapacity);
  for (int32_t i = 0; i < offsets && *count < kAreaTileCapacity; ++i) {
    const AreaMaskOffset& offset = areaMasks[maskIndex][i];
    AreaTile cell;
    if (OnMap(*map, tx, ty, offset.dx, offset.dy, &cell) && Usable(*map, cell))
      tiles[(*count)++] = cell;
  }
  return result;
}

int32_t Weapon::GetTargetsInArea(int32_t x, int32_t y, int32_t tx, int32_t ty, GameObject** targets,
                                 int32_t* count) {
  *count = 0;
  AreaTile area[kAreaTileCapacity];
  int32_t cells = 0;
  const int32_t percent = GetEffectArea(x, y, tx, ty, area, &cells, -1);
  // Covers both 0 and the -1 that stands for no known percentage.
  if (percent < 1) return 0;
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return 0;
  cells = HeldCount(cells, kAreaTileCapacity);
  for (int32_t i = 0; i < cells && *count < kTargetCapacity; ++i) {
    GameObject* occupant = map->GetOccupant(area[i].col, area[i].row);
    // An occupant standing on several covered cells is listed once, so one attack does not count
    // it twice.
    if (occupant != nullptr && std::find(targets, targets + *count, occupant) == targets + *count)
      targets[(*count)++] = occupant;
  }
  return percent;
}

void Weapon::MarkThreatTiles(int32_t markLayer, int32_t x, int32_t y) {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr || *max_damage <= 0) return;
  AttackTile tiles[kAttackTileCapacity];
  int32_t tileCount = 0;
  // Occupied tiles do not cut the lines here, so cells behind a fighter are marked too.
  GetAttackTiles(x, y, tiles, &tileCount, 0, 0);
  tileCount = HeldCount(tileCount, kAttackTileCapacity);
  AreaTile area[kAreaTileCapacity];
  for (int32_t t = 0; t < tileCount; ++t) {
    const AttackTile& tile = tiles[t];
    int32_t cells = 0;
    // The tile's own mask is passed, which spares a lookup that would stop at occupied tiles.
    GetEffectArea(x, y, tile.col, tile.row, area, &cells, tile.areaMask);
    cells = HeldCount(cells, kAreaTileCapacity);
    // With 75 percent and a maximum damage of 30 the mark is 2250 / 100 = 22, rounded down. The
    // product is taken in 64 bits, as a large damage times 100 would not fit in 32.
    const int64_t mark = int64_t(tile.hitPercent) * *max_damage / 100;
    const int32_t value = int32_t(std::min<int64_t>(mark, std::numeric_limits<int32_t>::max()));
    for (int32_t i = 0; i < cells; ++i) map->MarkCell(markLayer, area[i].col, area[i].row, value);
  }
}
