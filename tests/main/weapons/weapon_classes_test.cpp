// The 71 weapon classes through the factory: every row against the tables it was written from
// (class, counts, width, masks, miss rule, charge), spot entries and tiles per shorthand of the
// notation, the registry building each class by name with the same shape, and the notation's
// own errors.
#include "main/weapons/weapon_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/class_registry.h"
#include "main/weapons/weapon_class_shape.h"
#include "main/weapons/weapon_class_table.h"
#include "main/weapons/weapon_factory.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/raised_error.h"

namespace {

struct ClassCase {
  int32_t classType;
  const char* className;
  int32_t entries;
  int32_t width;
  std::vector<int32_t> masks;  // the tile counts of masks 0.., the rest empty
  int32_t canMiss;
  int32_t rechargeTurns;
};

// Written from the class tables, independently of the rows' notation.
const ClassCase kClasses[] = {
    {1, "WeaponPistol", 24, 1, {1}, 1, 0},
    {2, "WeaponRifle", 48, 1, {1}, 1, 0},
    {3, "WeaponTranqGun", 12, 1, {1}, 1, 0},
    {4, "WeaponFlameThrower", 4, 1, {4, 4, 4, 4}, 0, 3},
    {5, "WeaponRocketLauncher", 20, 1, {9}, 0, 0},
    {6, "WeaponIonRifle", 4, 1, {80, 80, 80, 80}, 0, 4},
    {7, "WeaponEnergyBlaster", 4, 1, {9, 9, 9, 9}, 0, 3},
    {8, "WeaponSatelite", 0, 1, {37}, 0, 0},
    {9, "WeaponTimeBomb", 4, 1, {8}, 0, 0},
    {10, "WeaponHandWeapon", 4, 1, {1}, 0, 0},
    {11, "WeaponGrenade", 49, 1, {9}, 0, 0},
    {12, "WeaponThrowingKnife", 16, 1, {1}, 1, 0},
    {13, "WeaponChaingun", 24, 1, {3, 3}, 0, 0},
    {14, "WeaponShotgun", 56, 1, {1}, 1, 0},
    {15, "WeaponMolotov", 49, 1, {5}, 0, 0},
    {16, "WeaponNapalmLauncher", 20, 1, {9}, 0, 0},
    {17, "WeaponBarrel", 0, 1, {8}, 0, 0},
    {18, "WeaponDistractor", 4, 1, {1}, 0, 0},
    {19, "WeaponNitrogen", 4, 1, {1}, 0, 3},
    {20, "WeaponGasoline", 49, 1, {1}, 0, 0},
    {21, "WeaponMatches", 4, 1, {1}, 0, 0},
    {22, "WeaponStunGrenade", 49, 1, {9}, 0, 0},
    {23, "WeaponGasGrenade", 49, 1, {9}, 0, 0},
    {24, "WeaponShocker", 4, 1, {1}, 0, 4},
    {101, "WeaponGarciaShort", 8, 2, {1}, 0, 0},
    {102, "WeaponGarciaLong", 24, 2, {2, 2}, 0, 0},
    {103, "WeaponHound", 4, 1, {1}, 0, 0},
    {104, "WeaponInvisible", 4, 1, {1}, 0, 0},
    {105, "WeaponJetElmerShort", 8, 1, {1}, 0, 0},
    {106, "WeaponJetElmerLong", 24, 2, {4}, 0, 0},
    {107, "WeaponNeedle", 8, 1, {1}, 0, 0},
    {108, "WeaponRC", 8, 1, {1}, 0, 0},
    {109, "WeaponSphinx", 8, 1, {1}, 0, 0},
    {110, "WeaponSiner", 8, 1, {1}, 0, 0},
    {111, "WeaponSqueaker", 8, 2, {12, 12, 12, 12}, 0, 0},
    {112, "WeaponCutterPill", 8, 1, {1}, 0, 0},
    {113, "WeaponFang", 24, 1, {9}, 0, 0},
    {114, "WeaponHarvester", 8, 2, {4, 4}, 0, 0},
    {115, "WeaponHeadnail", 8, 1, {1}, 0, 0},
    {116, "WeaponHornet", 8, 1, {1}, 0, 0},
    {117, "WeaponLilith", 4, 1, {1}, 0, 0},
    {118, "WeaponLucyShort", 4, 1, {1}, 0, 0},
    {119, "WeaponLucyLong", 20, 1, {1}, 0, 0},
    {120, "WeaponPainGod", 4, 1, {1}, 0, 0},
    {121, "WeaponReverendInsect", 8, 2, {2, 2}, 0, 0},
    {122, "WeaponSisterOfMercy", 20, 1, {9}, 0, 0},
    {123, "WeaponMedusaShort", 8, 1, {1}, 0, 4},
    {124, "WeaponMedusaLong", 4, 1, {4, 4, 4, 4}, 0, 0},
    {125, "WeaponInvisibleSpecialMFD", 4, 1, {1}, 0, 0},
    {126, "WeaponEnemyPistol", 24, 1, {1}, 1, 0},
    {127, "WeaponEnemyRifle", 48, 1, {1}, 1, 0},
    {1001, "WeaponSmokeRider", 20, 1, {9}, 0, 0},
    {1002, "WeaponGrandma", 480, 1, {1}, 0, 0},
    {1003, "WeaponGrandmaChild", 4, 1, {1}, 0, 0},
    {1004, "WeaponStingerShort", 4, 1, {2, 2, 2, 2}, 0, 0},
    {1005, "WeaponStingerLong", 16, 1, {9, 9, 9, 9}, 0, 0},
    {1006, "WeaponFatmanShort", 8, 2, {1}, 0, 0},
    {1007, "WeaponFatmanLong", 24, 2, {2, 2}, 0, 0},
    {1008, "WeaponIncubus", 40, 1, {9}, 0, 0},
    {1009, "WeaponCripple", 20, 1, {1}, 0, 0},
    {1010, "WeaponPuppet", 30, 1, {1}, 0, 0},
    {1011, "WeaponGuardShortLeft", 4, 1, {1}, 0, 0},
    {1012, "WeaponGuardShortRight", 4, 1, {1}, 0, 0},
    {1013, "WeaponGuardLong", 16, 1, {1}, 0, 0},
    {1014, "WeaponJudge", 8, 2, {1}, 0, 0},
    {1015, "WeaponJudgeChild", 4, 1, {1}, 0, 0},
    {1016, "WeaponSchizo1", 8, 1, {1}, 0, 0},
    {1017, "WeaponSchizo2", 8, 1, {9}, 0, 0},
    {1018, "WeaponSchizo3", 8, 1, {1}, 0, 0},
    {1019, "WeaponMessiahLeft", 1, 1, {9}, 0, 0},
    {1020, "WeaponMessiahRight", 1, 1, {9}, 0, 0},
};

class WeaponClassesTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    InitClassRegistry();
  }
  std::unique_ptr<Weapon> Build(int32_t classType) {
    return std::unique_ptr<Weapon>(CreateWeapon(
        Script("w" + std::to_string(classType), WeaponScriptText({.classType = classType}))));
  }
};

TEST_F(WeaponClassesTest, EveryClassTypeBuildsItsClassAsTabled) {
  ASSERT_EQ(std::size(kClasses), WeaponClassTable().size());
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<Weapon> weapon = Build(c.classType);
    EXPECT_STREQ(weapon->GetClassName(), c.className);
    EXPECT_EQ(weapon->GetTypeCode(), kTypeWeapon);
    EXPECT_EQ(weapon->attackPatternCount, c.entries);
    EXPECT_EQ(weapon->patternWidth, c.width);
    for (int32_t m = 0; m < kAreaMaskCount; ++m)
      EXPECT_EQ(weapon->areaMaskCounts[m], size_t(m) < c.masks.size() ? c.masks[m] : 0) << m;
    EXPECT_EQ(weapon->CanMiss(), c.canMiss);
    EXPECT_EQ(weapon->IsRechargeable(), c.rechargeTurns > 0 ? 1 : 0);
    EXPECT_EQ(RechargeTurnsOf(c.className), c.rechargeTurns);
    weapon->ConsumeAmmo();
    EXPECT_EQ(weapon->GetRechargeTurns(), c.rechargeTurns);
    EXPECT_EQ(weapon->GetAmmoCount(), c.rechargeTurns > 0 ? 0 : 1);
  }
}

// A loaded game builds each weapon by its class name: the same shape as the factory's.
TEST_F(WeaponClassesTest, TheRegistryBuildsEveryClassWithTheSameShape) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<Weapon> built = Build(c.classType);
    std::unique_ptr<GameObject> object(CreateObjectByClass(
        c.className, Script(std::string("r") + c.className, WeaponScriptText())));
    auto& loaded = static_cast<Weapon&>(*object);
    EXPECT_STREQ(loaded.GetClassName(), c.className);
    ASSERT_EQ(loaded.attackPatternCount, built->attackPatternCount);
    for (int32_t i = 0; i < loaded.attackPatternCount; ++i) {
      const AttackPatternEntry &a = loaded.attackPattern[i], &b = built->attackPattern[i];
      EXPECT_TRUE(a.dx == b.dx && a.dy == b.dy && a.chain == b.chain &&
                  a.maskIndex == b.maskIndex && a.hitPercent == b.hitPercent)
          << i;
    }
    for (int32_t m = 0; m < kAreaMaskCount; ++m)
      EXPECT_EQ(loaded.areaMaskCounts[m], built->areaMaskCounts[m]);
    EXPECT_EQ(loaded.patternWidth, built->patternWidth);
  }
}

struct EntryCase {
  int32_t classType;
  int32_t index;
  AttackPatternEntry entry;
};
constexpr uint8_t S = kPatternLineStart, C = kPatternLineContinues, W = kPatternWideMarker;

// Spot entries of every pattern shorthand.
const EntryCase kEntries[] = {
    {1, 3, {4, 0, C, 0, 75}},      // lines to 6, fourth cell towards +x
    {1, 6, {-1, 0, S, 0, 100}},    // the -x line starts
    {1, 23, {0, -6, C, 0, 25}},    // the -y line ends
    {2, 24, {1, 1, S, 0, 100}},    // the rifle's first diagonal
    {2, 47, {-6, -6, C, 0, 25}},   // and its last
    {4, 2, {0, 1, S, 2, 100}},     // one entry per direction, mask = direction
    {11, 0, {-3, -3, S, 0, 100}},  // square 7, dx outer
    {11, 1, {-3, -2, S, 0, 100}},  //   dy inner
    {11, 24, {0, 0, S, 0, 100}},   //   the attacker's own tile
    {13, 0, {1, 0, S, 1, 100}},    // chaingun: +x uses mask 1
    {13, 12, {0, 1, S, 0, 100}},   //   +y mask 0
    {14, 3, {-1, -1, S, 0, 100}},  // shotgun: the diagonal singles
    {14, 4, {0, 1, S, 0, 100}},    //   +y centre line
    {14, 8, {0, 5, C, 0, 25}},     //   its end
    {14, 9, {1, 2, S, 0, 100}},    //   the +1 side from distance 2
    {14, 12, {1, 5, C, 0, 25}},
    {14, 13, {-1, 2, S, 0, 100}},  //   the -1 side
    {14, 30, {1, 0, S, 0, 100}},   //   the +x fan
    {14, 43, {-1, 0, S, 0, 100}},  //   the -x fan
    {101, 1, {2, 1, S, 0, 100}},   // ring of a 2x2 body
    {101, 7, {1, -1, S, 0, 100}},
    {102, 0, {0, 0, W, 0, 0}},  // wide marker kind 0 before -y
    {102, 1, {0, -1, S, 0, 100}},
    {102, 6, {0, 0, W, 1, 0}},
    {102, 7, {2, 0, S, 1, 100}},
    {111, 1, {0, -1, S, 3, 100}},  // squeaker: singles with their cone masks
    {111, 7, {-1, 0, S, 1, 100}},
    {119, 4, {5, 0, C, 0, 50}},    // lucy: the fifth cell at 50
    {123, 7, {-1, 1, S, 0, 100}},  // eight neighbours end with (-1,1)
    {1002, 0, {-10, -10, S, 0, 100}},
    {1002, 1, {-10, -9, S, 0, 100}},
    {1002, 479, {11, 11, S, 0, 100}},
    {1008, 1, {0, -2, S, 0, 100}},  // incubus: unchained
    {1009, 1, {1, -2, C, 0, 100}},  // cripple: chained
    {1010, 0, {0, -1, S, 0, 20}},   // puppet: -y at 20
    {1010, 10, {2, 0, S, 0, 100}},
    {1013, 15, {-3, 1, S, 0, 100}},
    {1016, 7, {1, -2, C, 0, 100}},
    {1019, 0, {-1, 0, S, 0, 100}},
};

TEST_F(WeaponClassesTest, SpotEntriesOfEveryPatternShorthand) {
  for (const EntryCase& c : kEntries) {
    std::unique_ptr<Weapon> weapon = Build(c.classType);
    SCOPED_TRACE(std::string(weapon->GetClassName()) + " entry " + std::to_string(c.index));
    const AttackPatternEntry& e = weapon->attackPattern[c.index];
    EXPECT_EQ(e.dx, c.entry.dx);
    EXPECT_EQ(e.dy, c.entry.dy);
    EXPECT_EQ(e.chain, c.entry.chain);
    EXPECT_EQ(e.maskIndex, c.entry.maskIndex);
    EXPECT_EQ(e.hitPercent, c.entry.hitPercent);
  }
  // Grandma's pattern never lists its own 2x2 body.
  std::unique_ptr<Weapon> grandma = Build(1002);
  for (int32_t i = 0; i < grandma->attackPatternCount; ++i) {
    const AttackPatternEntry& e = grandma->attackPattern[i];
    EXPECT_FALSE((e.dx == 0 || e.dx == 1) && (e.dy == 0 || e.dy == 1)) << i;
  }
}

struct MaskCase {
  int32_t classType;
  int32_t mask;
  std::vector<AreaTile> tiles;  // the mask's first tiles, in order
};

const MaskCase kMasks[] = {
    {1, 0, {{0, 0}}},
    {5, 0, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
    {9, 0, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
    {15, 0, {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}},
    {4, 3, {{0, 0}, {0, -1}, {-1, -1}, {1, -1}}},
    {6, 0, {{-40, 0}, {-39, 0}}},
    {7, 3, {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}}},
    {7, 1, {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {-2, -2}}},
    {8, 0, {{-1, 3}, {0, 3}, {1, 3}, {-2, 2}}},
    {111,
     0,
     {{0, 0},
      {0, 1},
      {1, -1},
      {1, 0},
      {1, 1},
      {1, 2},
      {2, -2},
      {2, -1},
      {2, 0},
      {2, 1},
      {2, 2},
      {2, 3}}},
    {111,
     3,
     {{0, 0},
      {1, 0},
      {-1, -1},
      {0, -1},
      {1, -1},
      {2, -1},
      {-2, -2},
      {-1, -2},
      {0, -2},
      {1, -2},
      {2, -2},
      {3, -2}}},
    {114, 1, {{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
    {1004, 3, {{0, 0}, {-1, 0}}},
    {1019, 0, {{0, -1}, {0, 0}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {-2, -1}, {-2, 0}, {-2, 1}}},
};

TEST_F(WeaponClassesTest, SpotTilesOfEveryMaskShorthand) {
  for (const MaskCase& c : kMasks) {
    std::unique_ptr<Weapon> weapon = Build(c.classType);
    SCOPED_TRACE(std::string(weapon->GetClassName()) + " mask " + std::to_string(c.mask));
    ASSERT_GE(weapon->areaMaskCounts[c.mask], int32_t(c.tiles.size()));
    for (size_t i = 0; i < c.tiles.size(); ++i) {
      EXPECT_EQ(weapon->areaMasks[c.mask][i].dx, c.tiles[i].col) << i;
      EXPECT_EQ(weapon->areaMasks[c.mask][i].dy, c.tiles[i].row) << i;
    }
  }
  // The ion rifle's row leaves out the tile behind the attacker, keeps the attacker's own.
  std::unique_ptr<Weapon> ion = Build(6);
  int32_t own = 0;
  for (int32_t i = 0; i < ion->areaMaskCounts[0]; ++i) {
    EXPECT_FALSE(ion->areaMasks[0][i].dx == -1) << i;
    own += ion->areaMasks[0][i].dx == 0 ? 1 : 0;
  }
  EXPECT_EQ(own, 1);
}

// The notation guards its own table: what it cannot say is an assertion, never a short shape.
TEST_F(WeaponClassesTest, ABrokenNotationAsserts) {
  const struct {
    const char* pattern;
    const char* masks;
  } broken[] = {
      {"sq:-20..20", ""},            // 1681 entries: past the pattern's capacity
      {"", "0: row:x/99 row:x/99"},  // 162 tiles: past a mask's capacity
      {"(0,0)..(2,1)", ""},          // neither straight nor diagonal
      {"lines:3 p:100/50", ""},      // a line longer than its percentages
      {"n4 m:0/1", ""},              // masks that do not match the lines
      {"n4 m:4", ""},                // no mask 4
      {"p:50", ""},                  // percentages without a line
      {"(1,x)", ""},                 // not a number
      {"", "(0,0)"},                 // a tile before its mask
      {"", "0: cone:+z/2/0"},        // no such direction
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(std::string(b.pattern) + " | " + b.masks);
    const std::string text =
        RaisedErrorText([&] { BuildWeaponClassShape(b.pattern, b.masks, "Test"); });
    EXPECT_NE(text.find("weapon class Test: "), std::string::npos) << text;
  }
}

}  // namespace
