// Weapons: the input's first bytes build a combat grid (its size, unusable cells and occupants)
// and a pattern with its masks, as the weapon classes will give them; the rest is a ".wpn"
// script, made into a weapon by CreateWeapon ("class_init" and "init" under a budget of
// processor time) and added to the world. Then the geometry from cells inside, at the edges and
// far outside the grid, a roll and two resolutions without fighters, the ammunition and the
// fire. Every listing must stay within its capacity and list only usable cells on the grid.
#include "main/weapons/weapon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/script_budget.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"
#include "main/weapons/weapon_factory.h"

namespace {

constexpr int kBudgetMilliseconds = 300;

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "fuzz: %s\n", what);
  abort();
}

// The grid: width and height 1 to 40, up to 15 unusable cells, up to 7 occupants (plain
// objects, the area's targets).
CombatMap* BuildGrid(FuzzBytes& in, std::vector<std::unique_ptr<GameObject>>& occupants) {
  auto* map = new CombatMap;
  map->MakeDefault(1 + int32_t(in.Below(40)), 1 + int32_t(in.Below(40)));
  for (uint32_t n = in.Below(16); n > 0; --n)
    map->CellAt(int32_t(in.Below(uint32_t(map->width))), int32_t(in.Below(uint32_t(map->height))))
        ->flags = 0;
  for (uint32_t n = in.Below(8); n > 0; --n) {
    occupants.push_back(std::make_unique<GameObject>(nullptr));
    map->SetOccupant(int32_t(in.Below(uint32_t(map->width))),
                     int32_t(in.Below(uint32_t(map->height))), occupants.back().get());
  }
  map->ApplyGeometry();
  return map;
}

// The pattern as the input gives it: up to 63 entries (the chain byte mostly a line start, a
// continuation or a marker), the width 0 to 3 and up to 15 offsets in each mask.
struct Pattern {
  std::vector<AttackPatternEntry> entries;
  std::vector<AreaMaskOffset> masks[kAreaMaskCount];
  int32_t width = 1;
};

Pattern ReadPattern(FuzzBytes& in) {
  Pattern p;
  for (uint32_t n = in.Below(64); n > 0; --n) {
    AttackPatternEntry e;
    e.dx = int8_t(in.Byte());
    e.dy = int8_t(in.Byte());
    const uint8_t chain = in.Byte();
    e.chain = chain % 4 == 3 ? kPatternWideMarker : uint8_t(chain % 4 == 2 ? chain : chain % 2);
    e.maskIndex = in.Byte();
    e.hitPercent = in.Byte();
    p.entries.push_back(e);
  }
  p.width = int32_t(in.Below(4));
  for (auto& mask : p.masks)
    for (uint32_t n = in.Below(16); n > 0; --n)
      mask.push_back({int8_t(in.Byte()), int8_t(in.Byte())});
  return p;
}

void ApplyPattern(const Pattern& p, Weapon& weapon) {
  weapon.attackPatternCount = int32_t(p.entries.size());
  for (size_t i = 0; i < p.entries.size(); ++i) weapon.attackPattern[i] = p.entries[i];
  for (int32_t m = 0; m < kAreaMaskCount; ++m) {
    weapon.areaMaskCounts[m] = int32_t(p.masks[m].size());
    for (size_t i = 0; i < p.masks[m].size(); ++i) weapon.areaMasks[m][i] = p.masks[m][i];
  }
  weapon.patternWidth = p.width;
}

void CheckCell(const CombatMap& map, int32_t col, int32_t row) {
  if (!map.InGrid(col, row) || !map.IsUsable(col, row)) Fail("a listed cell off the grid");
}

void Geometry(Weapon& weapon, const CombatMap& map, int32_t x, int32_t y) {
  std::vector<AttackTile> tiles(kWideAttackTileCapacity);
  for (int32_t second : {0, 1})
    for (int32_t stop : {0, 1}) {
      int32_t count = -1;
      weapon.GetAttackTiles(x, y, tiles.data(), &count, stop, second);
      if (count < 0 || count > (second != 0 ? kWideAttackTileCapacity : kAttackTileCapacity))
        Fail("an attack listing past its capacity");
      for (int32_t i = 0; i < count; ++i)
        CheckCell(map, tiles[size_t(i)].col, tiles[size_t(i)].row);
    }
  int32_t count = 0;
  weapon.GetAttackTiles(x, y, tiles.data(), &count, 1, 0);
  AreaTile area[kAreaTileCapacity];
  GameObject* targets[kTargetCapacity];
  for (int32_t t = 0; t < count && t < 8; ++t) {
    const AttackTile tile = tiles[size_t(t)];
    int32_t percent = -1;
    if (weapon.FindAttackTile(x, y, tile.col, tile.row, &percent) < 0) Fail("a listed tile lost");
    for (int32_t mask : {-1, tile.areaMask, 4}) {
      int32_t cells = -1;
      weapon.GetEffectArea(x, y, tile.col, tile.row, area, &cells, mask);
      if (cells < 0 || cells > kAreaMaskCapacity) Fail("an area past its mask");
      for (int32_t i = 0; i < cells; ++i) CheckCell(map, area[i].col, area[i].row);
    }
    int32_t found = -1;
    weapon.GetTargetsInArea(x, y, tile.col, tile.row, targets, &found);
    if (found < 0 || found > kTargetCapacity) Fail("targets past their capacity");
    for (int32_t i = 0; i < found; ++i)
      for (int32_t j = 0; j < i; ++j)
        if (targets[i] == nullptr || targets[i] == targets[j]) Fail("a target twice");
    weapon.RollAttack(nullptr, x, y, tile.col, tile.row);
    weapon.ResolveAttack(nullptr, x, y, tile.col, tile.row, 1);
    weapon.ResolveAttack(nullptr, x, y, tile.col, tile.row, 0);
    weapon.BurnArea(x, y, tile.col, tile.row);
    weapon.IgniteFuelTiles(x, y, tile.col, tile.row);
  }
  weapon.MarkThreatTiles(0, x, y);
}

void Run(FuzzBytes& in) {
  std::vector<std::unique_ptr<GameObject>> occupants;
  CombatMap* map = BuildGrid(in, occupants);
  TheCombatController.map = map;
  const Pattern pattern = ReadPattern(in);
  SetScriptMessageSink([](const char*) {});
  MemoryScriptSource source;
  const std::string_view script = in.Rest();
  source.Add("w", std::string(script));
  SetScriptSource(&source);
  Weapon* weapon = nullptr;
  {
    ScriptBudget budget(kBudgetMilliseconds);
    if (Scripter* s = RegisterScripterFromSource("w", "w")) {
      weapon = CreateWeapon(s);
      AddObject(weapon);  // its Init runs the script's functions again
    }
  }
  if (weapon != nullptr && IsLiveObject(weapon)) {
    ApplyPattern(pattern, *weapon);
    const int32_t w = map->width, h = map->height;
    for (const auto& [x, y] : {std::pair{0, 0},
                               {w / 2, h / 2},
                               {w - 1, h - 1},
                               {-1, 3},
                               {w, 0},
                               {std::numeric_limits<int32_t>::max(), 1},
                               {std::numeric_limits<int32_t>::min(), -1}})
      Geometry(*weapon, *map, x, y);
    weapon->GetAmmoCount();
    weapon->ConsumeAmmo();
    weapon->OnEnemyTurnStart();
  }
  SetScriptSource(nullptr);
  SetScriptMessageSink(nullptr);
  FreeCombatMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] {
    FuzzBytes in(data, size);
    Run(in);
  });
  return 0;
}
