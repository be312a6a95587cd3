// The weapon classes' reach on built grids, drawn as text (weapon_tiles_picture.h): square 7
// without a line of fire, a diagonal line stopped by a fighter, the ion rifle's rows, the energy
// blaster's cone, Grandma's extent, the barrel, and the wide listing of a width-2 class without
// markers. The tool's cases (tests/tools/weapon_tiles) draw the other shorthands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_tiles_picture.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

class ClassGeometryTest : public WeaponTest {};

TEST_F(ClassGeometryTest, SquareSevenHasNoLineOfFire) {
  UseMap(9, 9);
  Stand("near", 4, 3);
  Weapon* grenade = MakeClassWeapon(11);
  EXPECT_EQ(AttackTilesPicture(*grenade, {.x = 4, .y = 4}),
            "    .    .    .    .    .    .    .    .    .\n"
            "    .  100  100  100  100  100  100  100    .\n"
            "    .  100  100  100  100  100  100  100    .\n"
            "    .  100  100  100 o100  100  100  100    .\n"
            "    .  100  100  100 @100  100  100  100    .\n"
            "    .  100  100  100  100  100  100  100    .\n"
            "    .  100  100  100  100  100  100  100    .\n"
            "    .  100  100  100  100  100  100  100    .\n"
            "    .    .    .    .    .    .    .    .    .\n");
}

TEST_F(ClassGeometryTest, TheRiflesDiagonalsStopAtAFighter) {
  UseMap(8, 8);
  Stand("near", 2, 2);
  Weapon* rifle = MakeClassWeapon(2);
  EXPECT_EQ(AttackTilesPicture(*rifle, {.x = 0, .y = 0}),
            " @  .  100  100  100   75   50   25    .\n"
            "  100  100    .    .    .    .    .    .\n"
            "  100    . o100    .    .    .    .    .\n"
            "  100    .    .    .    .    .    .    .\n"
            "   75    .    .    .    .    .    .    .\n"
            "   50    .    .    .    .    .    .    .\n"
            "   25    .    .    .    .    .    .    .\n"
            "    .    .    .    .    .    .    .    .\n");
}

// The row through the target on both sides of the attacker, without the attacker's tile.
TEST_F(ClassGeometryTest, TheIonRiflesRowAndTheBlastersCone) {
  UseMap(7, 5);
  Weapon* ion = MakeClassWeapon(6);
  EXPECT_EQ(EffectAreaPicture(*ion, {.x = 2, .y = 2}, 3, 2),
            "area of 3,2: 100 percent, 0 targets\n"
            "    .    .    .    .    .    .    .\n"
            "    .    .    .    .    .    .    .\n"
            "    *    * @  .    *    *    *    *\n"
            "    .    .    .    .    .    .    .\n"
            "    .    .    .    .    .    .    .\n");
  EXPECT_EQ(EffectAreaPicture(*ion, {.x = 2, .y = 2}, 2, 1),
            "area of 2,1: 100 percent, 0 targets\n"
            "    .    .    *    .    .    .    .\n"
            "    .    .    *    .    .    .    .\n"
            "    .    . @  .    .    .    .    .\n"
            "    .    .    *    .    .    .    .\n"
            "    .    .    *    .    .    .    .\n");
  Weapon* blaster = MakeClassWeapon(7);
  EXPECT_EQ(EffectAreaPicture(*blaster, {.x = 3, .y = 2}, 2, 2),
            "area of 2,2: 100 percent, 0 targets\n"
            "    *    .    .    .    .    .    .\n"
            "    *    *    .    .    .    .    .\n"
            "    *    *    * @  .    .    .    .\n"
            "    *    *    .    .    .    .    .\n"
            "    *    .    .    .    .    .    .\n");
}

TEST_F(ClassGeometryTest, GrandmaReachesEveryCellAroundHerBody) {
  UseMap(30, 30);
  Weapon* grandma = MakeClassWeapon(1002);
  AttackTile tiles[kAttackTileCapacity];
  int32_t count = 0;
  grandma->GetAttackTiles(12, 12, tiles, &count, 1, 0);
  ASSERT_EQ(count, 480);
  for (int32_t col = 0; col < 30; ++col)
    for (int32_t row = 0; row < 30; ++row) {
      const bool body = (col == 12 || col == 13) && (row == 12 || row == 13);
      const bool inReach = col >= 2 && col <= 23 && row >= 2 && row <= 23 && !body;
      EXPECT_EQ(grandma->FindAttackTile(12, 12, col, row, nullptr) == 0, inReach)
          << col << "," << row;
    }
  AreaTile area[kAreaTileCapacity];
  EXPECT_EQ(grandma->GetEffectArea(12, 12, 2, 23, area, &count, -1), 100);
  ASSERT_EQ(count, 1);  // the attacked cell alone
  EXPECT_EQ(area[0].col * 100 + area[0].row, 223);
}

// The barrel cannot be aimed; its area is the ring of eight at 100 percent.
TEST_F(ClassGeometryTest, TheBarrelCoversItsRing) {
  UseMap(5, 5);
  Weapon* barrel = MakeClassWeapon(17);
  int32_t percent = -7;
  EXPECT_EQ(barrel->FindAttackTile(2, 2, 2, 3, &percent), -1);
  EXPECT_EQ(percent, -7);
  EXPECT_EQ(EffectAreaPicture(*barrel, {.x = 2, .y = 2}, 2, 2),
            "area of 2,2: 100 percent, 0 targets\n"
            "    .    .    .    .    .\n"
            "    .    *    *    *    .\n"
            "    .    * @  .    *    .\n"
            "    .    *    *    *    .\n"
            "    .    .    .    .    .\n");
  // The satellite answers its percentage where it is asked for.
  Weapon* satellite = MakeClassWeapon(8);
  EXPECT_EQ(satellite->FindAttackTile(2, 2, 2, 2, &percent), 0);
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(satellite->FindAttackTile(2, 2, 4, 0, nullptr), 0);
}

// Width 2 without markers: each second tile is the first one again.
TEST_F(ClassGeometryTest, AWidthTwoClassWithoutMarkersRepeatsEachTile) {
  UseMap(6, 6);
  Weapon* judge = MakeClassWeapon(1014);
  std::vector<AttackTile> tiles(kWideAttackTileCapacity);
  int32_t count = 0;
  judge->GetAttackTilesWide(2, 2, tiles.data(), &count, 1);
  ASSERT_EQ(count, 16);
  for (int32_t i = 0; i < count; i += 2) {
    EXPECT_EQ(tiles[i].col, tiles[i + 1].col);
    EXPECT_EQ(tiles[i].row, tiles[i + 1].row);
  }
  EXPECT_EQ(tiles[0].col * 10 + tiles[0].row, 42);  // the ring starts at (2,0) of the body
}

}  // namespace
