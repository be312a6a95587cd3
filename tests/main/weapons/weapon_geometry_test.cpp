// The attack geometry on built grids: lines of fire ended by the grid's edge, unusable and
// occupied tiles; continuations after a break; duplicates; wide patterns and their markers at
// the edges; the effect area with looked-up and given masks; the targets of an area; the AI's
// danger marks; listings far from the origin and without a combat map.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

// A grid from rows, row 0 first: '.' usable, '#' unusable, a letter an occupant of that name
// (a letter twice is one occupant on two cells).
class GeometryTest : public WeaponTest {
 protected:
  void Grid(const std::vector<std::string>& rows) {
    CombatMap& map = UseMap(int32_t(rows[0].size()), int32_t(rows.size()));
    for (auto& occupant : occupants_) occupant.reset();
    for (int32_t row = 0; row < int32_t(rows.size()); ++row)
      for (int32_t col = 0; col < int32_t(rows[size_t(row)].size()); ++col) {
        const char c = rows[size_t(row)][size_t(col)];
        if (c == '#') map.CellAt(col, row)->flags = 0;
        if (c >= 'A' && c <= 'Z') map.SetOccupant(col, row, Occupant(c));
      }
  }
  GameObject* Occupant(char name) {
    auto& slot = occupants_[size_t(name - 'A')];
    if (slot == nullptr) slot = std::make_unique<Named>(std::string(1, name));
    return slot.get();
  }
  Weapon* Armed(const WeaponPattern& pattern, int32_t maxDamage = 10) {
    return MakeWeapon("w" + std::to_string(++made_), {.maxDamage = maxDamage}, pattern);
  }
  // "col,row:mask/percent" for each listed tile.
  static std::string Tiles(Weapon& weapon, int32_t x, int32_t y, int32_t stop, int32_t second) {
    std::vector<AttackTile> tiles(kWideAttackTileCapacity);
    int32_t count = -1;
    EXPECT_EQ(weapon.GetAttackTiles(x, y, tiles.data(), &count, stop, second), 1);
    std::string text;
    for (int32_t i = 0; i < count; ++i)
      text += (text.empty() ? "" : " ") + std::to_string(tiles[size_t(i)].col) + "," +
              std::to_string(tiles[size_t(i)].row) + ":" +
              std::to_string(tiles[size_t(i)].areaMask) + "/" +
              std::to_string(tiles[size_t(i)].hitPercent);
    return text;
  }
  // The answer, then "col,row" for each covered tile.
  static std::string Area(Weapon& weapon, int32_t x, int32_t y, int32_t tx, int32_t ty,
                          int32_t mask) {
    AreaTile area[kAreaTileCapacity];
    int32_t count = -1;
    const int32_t answer = weapon.GetEffectArea(x, y, tx, ty, area, &count, mask);
    std::string text = std::to_string(answer);
    for (int32_t i = 0; i < count; ++i)
      text += " " + std::to_string(area[i].col) + "," + std::to_string(area[i].row);
    return text;
  }
  static std::string Targets(Weapon& weapon, int32_t x, int32_t y, int32_t tx, int32_t ty) {
    GameObject* targets[kTargetCapacity];
    int32_t count = -1;
    std::string text = std::to_string(weapon.GetTargetsInArea(x, y, tx, ty, targets, &count));
    for (int32_t i = 0; i < count; ++i) text += std::string(" ") + targets[i]->GetName();
    return text;
  }

 private:
  class Named : public GameObject {
   public:
    explicit Named(std::string objectName) : GameObject(nullptr), name_(std::move(objectName)) {}
    const char* GetName() override { return name_.c_str(); }

   private:
    std::string name_;
  };
  std::unique_ptr<Named> occupants_[26];
  int made_ = 0;
};

// Each case lists the tiles from the attacker's cell with stopAtOccupied and includeSecond.
TEST_F(GeometryTest, TilesAreListedLineByLine) {
  struct Case {
    const char* name;
    std::vector<std::string> grid;
    int32_t x, y;
    WeaponPattern pattern;
    int32_t stop, second;
    const char* tiles;
  };
  const Case cases[] = {
      {"a line of four falling off by ten",
       {"......"},
       0,
       0,
       WeaponPattern().Line(1, 0, 4, 100, 0, 10),
       1,
       0,
       "1,0:0/100 2,0:0/90 3,0:0/80 4,0:0/70"},
      {"the grid's edge ends the line",
       {"...."},
       1,
       0,
       WeaponPattern().Line(1, 0, 4),
       1,
       0,
       "2,0:0/100 3,0:0/100"},
      {"an unusable tile ends the line although the tiles behind it are free",
       {"..#..."},
       0,
       0,
       WeaponPattern().Line(1, 0, 5),
       0,
       0,
       "1,0:0/100"},
      {"an occupant is listed and ends the line when stopping",
       {".A..."},
       0,
       0,
       WeaponPattern().Line(1, 0, 4),
       1,
       0,
       "1,0:0/100"},
      {"an occupant does not end the line otherwise",
       {".A..."},
       0,
       0,
       WeaponPattern().Line(1, 0, 4),
       0,
       0,
       "1,0:0/100 2,0:0/100 3,0:0/100 4,0:0/100"},
      {"a first entry that continues lists nothing",
       {"....."},
       0,
       0,
       WeaponPattern().Continue(1, 0).Continue(2, 0).Single(3, 0, 50),
       1,
       0,
       "3,0:0/50"},
      {"a new line after a broken one lists again",
       {"..#..", "....."},
       0,
       0,
       WeaponPattern().Line(1, 0, 4).Line(0, 1, 1, 30, 2),
       1,
       0,
       "1,0:0/100 0,1:2/30"},
      {"single tiles are lines of their own: no line of fire",
       {".#.A."},
       0,
       0,
       WeaponPattern().Single(1, 0).Single(2, 0).Single(3, 0).Single(4, 0),
       1,
       0,
       "2,0:0/100 3,0:0/100 4,0:0/100"},
      {"tiles left of the grid are skipped, wide coordinates included",
       {"..."},
       0,
       0,
       WeaponPattern().Single(-1, 0).Single(-128, 0).Single(127, 0).Single(2, 0),
       1,
       0,
       "2,0:0/100"},
      {"a second tile beside each, marker kinds 0 and 1",
       {"....", "....", "...."},
       0,
       0,
       WeaponPattern().Width(2).Single(1, 0).Marker(1).Single(0, 1).Marker(0).Single(2, 2),
       0,
       1,
       "1,0:0/100 1,0:0/100 0,1:0/100 0,2:0/100 2,2:0/100 3,2:0/100"},
      {"kinds 2 and 3 as 0 and 1; another kind keeps the offset",
       {"....", "...."},
       0,
       0,
       WeaponPattern().Width(2).Marker(2).Single(1, 0).Marker(3).Marker(7).Single(0, 0),
       0,
       1,
       "1,0:0/100 2,0:0/100 0,0:0/100 0,1:0/100"},
      {"no tile whose second tile leaves the grid, at the right and the bottom",
       {"...", "..."},
       0,
       0,
       WeaponPattern().Width(2).Marker(0).Single(2, 0).Single(1, 1).Marker(1).Single(0, 1).Single(
           1, 0),
       0,
       1,
       "1,1:0/100 2,1:0/100 1,0:0/100 1,1:0/100"},
      {"without includeSecond only the first tiles",
       {"....", "...."},
       0,
       0,
       WeaponPattern().Width(2).Marker(0).Line(1, 0, 2),
       0,
       0,
       "1,0:0/100 2,0:0/100"},
      {"an unusable second tile skips the entry and breaks its line",
       {"..#."},
       0,
       0,
       WeaponPattern().Width(2).Marker(0).Line(1, 0, 2),
       1,
       1,
       ""},
      {"an occupied second tile ends the line when stopping",
       {"..A..", "....."},
       0,
       0,
       WeaponPattern().Width(2).Marker(0).Line(1, 0, 3),
       1,
       1,
       "1,0:0/100 2,0:0/100"},
      {"a width other than 1 and 2 lists nothing",
       {"..."},
       0,
       0,
       WeaponPattern().Width(3).Single(1, 0),
       1,
       1,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid(c.grid);
    Weapon* weapon = Armed(c.pattern);
    EXPECT_EQ(Tiles(*weapon, c.x, c.y, c.stop, c.second), c.tiles);
  }
}

// The wide listing is the listing with second tiles; a full wide pattern fills 2000 tiles.
TEST_F(GeometryTest, AFullWidePatternListsTwiceItsEntries) {
  Grid({std::string(6, '.'), std::string(6, '.')});
  WeaponPattern pattern;
  pattern.Width(2).Marker(1);
  for (int32_t i = 1; i < kAttackPatternCapacity; ++i) pattern.Single(i % 5, 0);
  Weapon* weapon = Armed(pattern);
  std::vector<AttackTile> tiles(kWideAttackTileCapacity);
  int32_t count = 0;
  weapon->GetAttackTilesWide(0, 0, tiles.data(), &count, 0);
  EXPECT_EQ(count, 2 * (kAttackPatternCapacity - 1));
  weapon->attackPatternCount = 5000;  // damaged: held to the pattern's size
  weapon->GetAttackTiles(0, 0, tiles.data(), &count, 0, 1);
  EXPECT_LE(count, kWideAttackTileCapacity);
}

// Grids wider than 127 cells: the columns are whole numbers, never bytes that wrap.
TEST_F(GeometryTest, TilesFarFromTheOriginKeepTheirColumns) {
  Grid({std::string(200, '.')});
  Weapon* weapon = Armed(WeaponPattern().Line(1, 0, 2).Single(-127, 0));
  EXPECT_EQ(Tiles(*weapon, 150, 0, 1, 0), "151,0:0/100 152,0:0/100 23,0:0/100");
  EXPECT_EQ(weapon->FindAttackTile(150, 0, 152, 0, nullptr), 0);
  EXPECT_EQ(Tiles(*weapon, std::numeric_limits<int32_t>::max(), 0, 1, 0), "");
  EXPECT_EQ(Tiles(*weapon, std::numeric_limits<int32_t>::min(), 0, 1, 0), "");
}

TEST_F(GeometryTest, FindAttackTileAnswersTheFirstListedTile) {
  Grid({"......", "......"});
  Weapon* weapon = Armed(WeaponPattern()
                             .Single(1, 0, 40, 2)
                             .Single(1, 0, 90, 3)  // the same tile again: the first wins
                             .Line(0, 1, 1, 70, 1)
                             .Width(1));
  int32_t percent = -5;
  EXPECT_EQ(weapon->FindAttackTile(0, 0, 1, 0, &percent), 2);
  EXPECT_EQ(percent, 40);
  EXPECT_EQ(weapon->FindAttackTile(0, 0, 0, 1, nullptr), 1);
  percent = -5;
  EXPECT_EQ(weapon->FindAttackTile(0, 0, 3, 0, &percent), -1);
  EXPECT_EQ(percent, -5);  // untouched
  // The own tile only when the pattern holds (0, 0), as a thrown weapon's does.
  EXPECT_EQ(weapon->FindAttackTile(0, 0, 0, 0, nullptr), -1);
  Weapon* thrown = Armed(WeaponPattern().Single(0, 0, 100, 1));
  EXPECT_EQ(thrown->FindAttackTile(2, 1, 2, 1, nullptr), 1);
  // An occupant stops the line: the tile behind it is out of range.
  Grid({".A.."});
  Weapon* rifle = Armed(WeaponPattern().Line(1, 0, 3));
  EXPECT_EQ(rifle->FindAttackTile(0, 0, 1, 0, nullptr), 0);
  EXPECT_EQ(rifle->FindAttackTile(0, 0, 2, 0, nullptr), -1);
  // The second tiles of a wide pattern are no targets of their own.
  Grid({"....", "...."});
  Weapon* wide = Armed(WeaponPattern().Width(2).Marker(0).Single(1, 0));
  EXPECT_EQ(wide->FindAttackTile(0, 0, 1, 0, nullptr), 0);
  EXPECT_EQ(wide->FindAttackTile(0, 0, 2, 0, nullptr), -1);
}

TEST_F(GeometryTest, TheEffectAreaCoversTheMasksUsableTiles) {
  Grid({".....", ".#...", "....."});
  Weapon* weapon = Armed(WeaponPattern()
                             .Single(2, 1, 60, 0)
                             .Single(1, 0, 0, 1)
                             .Single(3, 0, 80, 3)
                             .Single(4, 0, 50, 4)
                             .Area(0, {{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {5, 5}})
                             .Area(1, {{0, 0}})
                             .Area(3, {{0, 0}, {-1, 1}, {1, 0}, {2, 0}}));
  struct Case {
    const char* name;
    int32_t tx, ty, mask;
    const char* area;
  };
  const Case cases[] = {
      // The unusable tile of the mask is skipped, like the one off the grid.
      {"mask 0 looked up answers its percent", 2, 1, -1, "60 2,1 3,1 2,0"},
      {"a given mask answers -1 even with tiles", 2, 1, 0, "-1 2,1 3,1 2,0"},
      {"mask 3 around another tile, cut at the edge", 3, 0, -1, "80 3,0 2,1 4,0"},
      {"a 0 percent tile", 1, 0, -1, "0 1,0"},
      {"mask 4 and above list nothing", 4, 0, -1, "0"},
      {"a given mask beyond 3", 2, 1, 7, "0"},
      {"a tile the weapon cannot attack", 0, 2, -1, "0"},
      {"an empty mask", 2, 1, 2, "-1"},
      {"a target off the grid", 5, 0, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Area(*weapon, 0, 0, c.tx, c.ty, c.mask), c.area);
  }
  EXPECT_EQ(Area(*weapon, -1, 0, 2, 1, 0), "0");  // the attacker off the grid
  EXPECT_EQ(Area(*weapon, 0, 5, 2, 1, 0), "0");
}

TEST_F(GeometryTest, TargetsAreTheDistinctOccupantsOfTheArea) {
  Grid({"..BB.", "..BB.", ".A..C"});
  Weapon* weapon = Armed(WeaponPattern().Single(2, 0, 75).Single(4, 2, 0).Area(
      0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 2}, {5, 0}}));
  // The large fighter stands on four covered tiles and is listed once, then A.
  EXPECT_EQ(Targets(*weapon, 0, 0, 2, 0), "75 B A");
  // A 0 percent tile yields no targets, though C stands on it.
  EXPECT_EQ(Targets(*weapon, 0, 0, 4, 2), "0");
  EXPECT_EQ(Targets(*weapon, 0, 0, 1, 1), "0");  // not attackable
}

// Every tile the weapon could strike, occupants not stopping its lines, marks every covered
// cell with percent x max_damage / 100; a mark only rises.
TEST_F(GeometryTest, ThreatMarksRiseToTheWorstAttackOnEachCell) {
  Grid({".A...", "....."});
  Weapon* weapon = Armed(WeaponPattern()
                             .Line(1, 0, 3, 90, 0, 30)
                             .Single(0, 1, 45, 1)
                             .Area(0, {{0, 0}})
                             .Area(1, {{0, 0}, {1, 0}, {1, -1}}),
                         21);
  CombatMap& map = *CurrentCombatMap();
  map.MarkCell(3, 3, 0, 7);
  weapon->MarkThreatTiles(3, 0, 0);
  std::string rows;
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t col = 0; col < 5; ++col) rows += std::to_string(map.GetMark(3, col, row)) + " ";
    rows += "/ ";
  }
  // (1,0) 90 % -> 18, then 9 from the mask-1 tile: 18 stays; (2,0) 60 % -> 12; (3,0) 30 % -> 6,
  // below the 7 there; (0,1) and (1,1) 45 % -> 9.
  EXPECT_EQ(rows, "0 18 12 7 0 / 9 9 0 0 0 / ");
  // A harmless weapon marks nothing.
  Weapon* harmless = Armed(WeaponPattern().Single(0, 1), 0);
  harmless->MarkThreatTiles(4, 0, 0);
  EXPECT_EQ(map.GetMark(4, 0, 1), 0);
}

TEST_F(GeometryTest, WithoutACombatMapNothingIsListedOrMarked) {
  Weapon* weapon = Armed(WeaponPattern().Neighbours());
  FreeCombatMap();
  ASSERT_EQ(CurrentCombatMap(), nullptr);
  EXPECT_EQ(Tiles(*weapon, 1, 1, 1, 1), "");
  EXPECT_EQ(weapon->FindAttackTile(1, 1, 2, 1, nullptr), -1);
  EXPECT_EQ(Area(*weapon, 1, 1, 2, 1, 0), "0");
  EXPECT_EQ(Targets(*weapon, 1, 1, 2, 1), "0");
  weapon->MarkThreatTiles(0, 1, 1);  // nothing to mark, nothing read
}

}  // namespace
