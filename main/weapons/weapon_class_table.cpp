// The class table's rows, in classType order. Patterns and masks are written in the notation of
// weapon_class_shape.h; tests/main/weapons/weapon_classes_test.cpp checks every row's counts.
#include "main/weapons/weapon_class_table.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "main/weapons/weapon_class_shape.h"
#include "main/weapons/weapon_classes.h"

namespace {

// A constructor has no address to store, so each row points to its own instance of this function
// instead. The class must derive from Weapon and take a Scripter pointer. Each call creates a new
// object and hands the raw pointer to the caller.
template <class C>
Weapon* Make(Scripter* script) {
  return new C(script);
}

using H = WeaponHit;
using R = WeaponResolution;

// The line weapons' fall-off and the shared masks.
#define FALLOFF6 "p:100/100/100/75/50/25"
// The masks follow the order of n4, which is +x, -x, +y, -y, so a row using them pairs the lines
// with m:0/1/2/3. Each holds the attacked tile and the three cells one step further out: an attack
// on (1,0) with mask 0 covers (1,0), (2,0), (2,-1) and (2,1). The compiler joins the two string
// pieces, so the blank at the end of the first is what keeps its last tile apart from the "2:"
// that follows.
#define CONE_MASKS                                              \
  "0: (0,0) (1,0) (1,-1) (1,1) 1: (0,0) (-1,0) (-1,-1) (-1,1) " \
  "2: (0,0) (0,1) (-1,1) (1,1) 3: (0,0) (0,-1) (-1,-1) (1,-1)"
// Each marker stands directly before the line it belongs to, and that order carries into the
// entries. The lines towards +x and +y start at 2 while the others start at -1, which leaves cells
// 0 and 1 free for a body two cells wide. Four markers and four lines of five cells make 24
// entries. No m: follows, so the lines keep mask 0.
#define WIDE_LINES_5 "W0 (0,-1)..(0,-5) W1 (2,0)..(6,0) W2 (0,2)..(0,6) W3 (-1,0)..(-5,0)"
// One cell per side, eight entries with the markers. The y sides use mask 0 and the x sides mask
// 1, so a row that uses this must define both masks, with mask 0 spreading along x and mask 1
// along y. Each m: has to stand after its line and before the next marker, because the marker
// flushes the group.
#define WIDE_PAIRS "W0 (0,-1) m:0 W1 (2,0) m:1 W2 (0,2) m:0 W3 (-1,0) m:1"
// Widens a single attacked cell to two across the line of attack. With WIDE_PAIRS, the attack on
// (2,0) uses mask 1 and covers (2,0) and (2,1); the one on (0,-1) uses mask 0 and covers (0,-1)
// and (1,-1). In both cases that is the full side of a body two cells wide.
#define PAIR_MASKS "0: (0,0) (1,0) 1: (0,0) (0,1)"
// Lines of two cells from the middle of each side of a body three cells wide, which takes up 0 to
// 2 on both axes: +x starts at 3, -x at -1, and both keep dy = 1. Each segment is written from the
// body outward, since distances are counted from its first cell. That makes eight entries, four of
// them line starts.
#define BODY3_LINES_2 "(3,1)..(4,1) (-1,1)..(-2,1) (1,3)..(1,4) (1,-1)..(1,-2)"

// clang-format off
const WeaponClassRow kRows[] = {
  // The heroes' weapons.
  {1, "WeaponPistol", &Make<WeaponPistol>, 1, "lines:6 " FALLOFF6, "0: self",
   H::kIgnitesDoused, R::kIgnitesFuel, 1, 0},
  {2, "WeaponRifle", &Make<WeaponRifle>, 1, "lines8:6 " FALLOFF6, "0: self",
   H::kIgnitesDoused, R::kIgnitesFuel, 1, 0},
  {3, "WeaponTranqGun", &Make<WeaponTranqGun>, 1, "lines:3", "0: self",
   H::kStunsThenHit, R::kBase, 1, 0},
  {4, "WeaponFlameThrower", &Make<WeaponFlameThrower>, 1, "n4 m:0/1/2/3", CONE_MASKS,
   H::kFireRequired, R::kIgnitesFuel, 0, 3},
  {5, "WeaponRocketLauncher", &Make<WeaponRocketLauncher>, 1, "lines:5", "0: 3x3",
   H::kIgnitesDoused, R::kIgnitesFuel, 0, 0},
  {6, "WeaponIonRifle", &Make<WeaponIonRifle>, 1, "n4 m:0/1/2/3",
   "0: row:x/-1 1: row:x/1 2: row:y/-1 3: row:y/1", H::kEnergyProtection, R::kBase, 0, 4},
  {7, "WeaponEnergyBlaster", &Make<WeaponEnergyBlaster>, 1, "n4 m:0/1/2/3",
   "0: cone:+x/2/0 1: cone:-x/2/0 2: cone:+y/2/0 3: cone:-y/2/0",
   H::kEnergyProtection, R::kBase, 0, 3},
  {8, "WeaponSatelite", &Make<WeaponSatelite>, 1, "", "0: diamond:3/4",
   H::kBase, R::kBase, 0, 0},
  {9, "WeaponTimeBomb", &Make<WeaponTimeBomb>, 1, "n4", "0: ring8",
   H::kIgnitesDoused, R::kAnswersOne, 0, 0},
  {10, "WeaponHandWeapon", &Make<WeaponHandWeapon>, 1, "n4", "0: self", H::kBase, R::kBase, 0, 0},
  {11, "WeaponGrenade", &Make<WeaponGrenade>, 1, "sq:-3..3", "0: 3x3",
   H::kIgnitesDoused, R::kIgnitesFuel, 0, 0},
  {12, "WeaponThrowingKnife", &Make<WeaponThrowingKnife>, 1, "lines:4 p:100/100/66/33", "0: self",
   H::kBase, R::kBase, 1, 0},
  {13, "WeaponChaingun", &Make<WeaponChaingun>, 1, "lines:6 " FALLOFF6 " m:1/1/0/0",
   "0: (0,0) (1,0) (-1,0) 1: (0,0) (0,1) (0,-1)", H::kIgnitesDoused, R::kIgnitesFuel, 0, 0},
  {14, "WeaponShotgun", &Make<WeaponShotgun>, 1,
   "(1,1) (1,-1) (-1,1) (-1,-1) fan:5 p:100/100/100/100/25", "0: self",
   H::kIgnitesDoused, R::kIgnitesFuel, 1, 0},
  {15, "WeaponMolotov", &Make<WeaponMolotov>, 1, "sq:-3..3", "0: plus",
   H::kAlwaysSetsFire, R::kIgnitesFuel, 0, 0},
  {16, "WeaponNapalmLauncher", &Make<WeaponNapalmLauncher>, 1, "lines:5", "0: 3x3",
   H::kFireRequired, R::kBurnsArea, 0, 0},
  {17, "WeaponBarrel", &Make<WeaponBarrel>, 1, "", "0: ring8", H::kIgnitesDoused, R::kBase, 0, 0},
  {18, "WeaponDistractor", &Make<WeaponDistractor>, 1, "n4", "0: self",
   H::kBase, R::kDistractor, 0, 0},
  {19, "WeaponNitrogen", &Make<WeaponNitrogen>, 1, "n4", "0: self",
   H::kFreezesNoDamage, R::kBase, 0, 3},
  {20, "WeaponGasoline", &Make<WeaponGasoline>, 1, "sq:-3..3", "0: self",
   H::kDousesThenHit, R::kBase, 0, 0},
  {21, "WeaponMatches", &Make<WeaponMatches>, 1, "n4", "0: self", H::kOnlyDoused, R::kBase, 0, 0},
  {22, "WeaponStunGrenade", &Make<WeaponStunGrenade>, 1, "sq:-3..3", "0: 3x3",
   H::kStunsThenHit, R::kBase, 0, 0},
  {23, "WeaponGasGrenade", &Make<WeaponGasGrenade>, 1, "sq:-3..3", "0: 3x3",
   H::kGasRequired, R::kBase, 0, 0},
  {24, "WeaponShocker", &Make<WeaponShocker>, 1, "n4", "0: self", H::kStunsThenHit, R::kBase, 0, 4},
  // The monsters' weapons.
  {101, "WeaponGarciaShort", &Make<WeaponGarciaShort>, 2, "ring2", "0: self",
   H::kBase, R::kBase, 0, 0},
  {102, "WeaponGarciaLong", &Make<WeaponGarciaLong>, 2,
   "W0 (0,-1)..(0,-5) m:0 W1 (2,0)..(6,0) m:1 W2 (0,2)..(0,6) m:0 W3 (-1,0)..(-5,0) m:1",
   PAIR_MASKS, H::kIgnitesDoused, R::kBase, 0, 0},
  {103, "WeaponHound", &Make<WeaponHound>, 1, "n4", "0: self", H::kBase, R::kBase, 0, 0},
  {104, "WeaponInvisible", &Make<WeaponInvisible>, 1, "n4", "0: self",
   H::kGasThenHit, R::kBase, 0, 0},
  {105, "WeaponJetElmerShort", &Make<WeaponJetElmerShort>, 1, "ring2", "0: self",
   H::kBase, R::kBase, 0, 0},
  {106, "WeaponJetElmerLong", &Make<WeaponJetElmerLong>, 2, WIDE_LINES_5,
   "0: (0,0) (1,0) (0,1) (1,1)", H::kBase, R::kBase, 0, 0},
  {107, "WeaponNeedle", &Make<WeaponNeedle>, 1, "ring2", "0: self",
   H::kStunsThenHit, R::kBase, 0, 0},
  {108, "WeaponRC", &Make<WeaponRC>, 1, "ring2", "0: self", H::kBase, R::kBase, 0, 0},
  {109, "WeaponSphinx", &Make<WeaponSphinx>, 1, "ring2", "0: self", H::kBase, R::kBase, 0, 0},
  {110, "WeaponSiner", &Make<WeaponSiner>, 1, "ring2", "0: self", H::kBase, R::kBase, 0, 0},
  {111, "WeaponSqueaker", &Make<WeaponSqueaker>, 2,
   "W0 (0,-1) m:3 W1 (2,0) m:0 W2 (0,2) m:2 W3 (-1,0) m:1",
   "0: cone:+x/2/1 1: cone:-x/2/1 2: cone:+y/2/1 3: cone:-y/2/1", H::kBase, R::kBase, 0, 0},
  {112, "WeaponCutterPill", &Make<WeaponCutterPill>, 1, "ring2", "0: self",
   H::kBase, R::kBase, 0, 0},
  {113, "WeaponFang", &Make<WeaponFang>, 1,
   "W0 (0,-1)..(0,-5) W1 (1,0)..(5,0) W2 (0,1)..(0,5) W3 (-1,0)..(-5,0)", "0: 3x3",
   H::kBase, R::kBase, 0, 0},
  {114, "WeaponHarvester", &Make<WeaponHarvester>, 2, WIDE_PAIRS,
   "0: (-1,0)..(2,0) 1: (0,-1)..(0,2)", H::kBase, R::kBase, 0, 0},
  {115, "WeaponHeadnail", &Make<WeaponHeadnail>, 1, "ring2", "0: self",
   H::kIgnitesDoused, R::kBase, 0, 0},
  {116, "WeaponHornet", &Make<WeaponHornet>, 1, "ring2", "0: self",
   H::kDousesThenHit, R::kBase, 0, 0},
  {117, "WeaponLilith", &Make<WeaponLilith>, 1, "n4", "0: self", H::kBase, R::kBase, 0, 0},
  {118, "WeaponLucyShort", &Make<WeaponLucyShort>, 1, "n4", "0: self", H::kBase, R::kBase, 0, 0},
  {119, "WeaponLucyLong", &Make<WeaponLucyLong>, 1, "lines:5 p:100/100/100/100/50", "0: self",
   H::kBase, R::kBase, 0, 0},
  {120, "WeaponPainGod", &Make<WeaponPainGod>, 1, "n4", "0: self", H::kBase, R::kBase, 0, 0},
  {121, "WeaponReverendInsect", &Make<WeaponReverendInsect>, 2, WIDE_PAIRS, PAIR_MASKS,
   H::kFreezesOnly, R::kBase, 0, 0},
  {122, "WeaponSisterOfMercy", &Make<WeaponSisterOfMercy>, 1,
   "W0 (0,-1)..(0,-4) W1 (1,0)..(4,0) W2 (0,1)..(0,4) W3 (-1,0)..(-4,0)", "0: 3x3",
   H::kBase, R::kBase, 0, 0},
  {123, "WeaponMedusaShort", &Make<WeaponMedusaShort>, 1, "n8", "0: self",
   H::kStunsThenHit, R::kBase, 0, 4},
  {124, "WeaponMedusaLong", &Make<WeaponMedusaLong>, 1, "n4 m:0/1/2/3", CONE_MASKS,
   H::kBase, R::kBase, 0, 0},
  {125, "WeaponInvisibleSpecialMFD", &Make<WeaponInvisibleSpecialMFD>, 1, "n4", "0: self",
   H::kWoundThenHit, R::kBase, 0, 0},
  {126, "WeaponEnemyPistol", &Make<WeaponEnemyPistol>, 1, "lines:6", "0: self",
   H::kIgnitesDoused, R::kIgnitesFuel, 1, 0},
  {127, "WeaponEnemyRifle", &Make<WeaponEnemyRifle>, 1, "lines8:6", "0: self",
   H::kIgnitesDoused, R::kIgnitesFuel, 1, 0},
  // The bosses' weapons.
  {1001, "WeaponSmokeRider", &Make<WeaponSmokeRider>, 1,
   "(3,1)..(7,1) (-1,1)..(-5,1) (1,3)..(1,7) (1,-1)..(1,-5)", "0: 3x3", H::kBase, R::kBase, 0, 0},
  {1002, "WeaponGrandma", &Make<WeaponGrandma>, 1, "sq:-10..11/0..1", "0: self",
   H::kBase, R::kBase, 0, 0},
  {1003, "WeaponGrandmaChild", &Make<WeaponGrandmaChild>, 1, "n4", "0: self",
   H::kBase, R::kBase, 0, 0},
  {1004, "WeaponStingerShort", &Make<WeaponStingerShort>, 1,
   "(1,-1) m:0 (3,1) m:1 (1,3) m:2 (-1,1) m:3",
   "0: (0,0) (0,-1) 1: (0,0) (1,0) 2: (0,0) (0,1) 3: (0,0) (-1,0)", H::kBase, R::kBase, 0, 0},
  // Masks 1 to 3 are the 3x3 block of mask 0 (left open; the smoke rider's lines start there).
  {1005, "WeaponStingerLong", &Make<WeaponStingerLong>, 1,
   "(1,-1)..(1,-4) m:0 (3,1)..(6,1) m:1 (1,3)..(1,6) m:2 (-1,1)..(-4,1) m:3",
   "0: 3x3 1: 3x3 2: 3x3 3: 3x3", H::kStunsOnly, R::kBase, 0, 0},
  {1006, "WeaponFatmanShort", &Make<WeaponFatmanShort>, 2, "ring2", "0: self",
   H::kBase, R::kBase, 0, 0},
  {1007, "WeaponFatmanLong", &Make<WeaponFatmanLong>, 2,
   "W0 (0,-1)..(0,-5) m:0 W1 (2,0)..(6,0) m:1 W2 (0,2)..(0,6) m:0 W3 (-1,0)..(-5,0) m:1",
   PAIR_MASKS, H::kBase, R::kBase, 0, 0},
  {1008, "WeaponIncubus", &Make<WeaponIncubus>, 1,
   "(0,-1)..(0,-5) u (1,-1)..(1,-5) u (2,0)..(6,0) u (2,1)..(6,1) u "
   "(0,2)..(0,6) u (1,2)..(1,6) u (-1,0)..(-5,0) u (-1,1)..(-5,1) u", "0: 3x3",
   H::kBase, R::kBase, 0, 0},
  {1009, "WeaponCripple", &Make<WeaponCripple>, 1,
   "(1,-1)..(1,-5) (3,1)..(7,1) (1,3)..(1,7) (-1,1)..(-5,1)", "0: self", H::kBase, R::kBase, 0, 0},
  {1010, "WeaponPuppet", &Make<WeaponPuppet>, 1,
   "(0,-1)..(0,-5) p:20/20/20/20/20 (1,-1)..(1,-5) p:20/20/20/20/20 "
   "(2,0)..(6,0) (2,1)..(6,1) (-1,0)..(-5,0) (-1,1)..(-5,1)", "0: self", H::kBase, R::kBase, 0, 0},
  {1011, "WeaponGuardShortLeft", &Make<WeaponGuardShortLeft>, 1, "(2,1) (-1,0) (0,2) (1,-1)",
   "0: self", H::kBase, R::kBase, 0, 0},
  {1012, "WeaponGuardShortRight", &Make<WeaponGuardShortRight>, 1, "(2,0) (-1,1) (1,2) (0,-1)",
   "0: self", H::kBase, R::kBase, 0, 0},
  {1013, "WeaponGuardLong", &Make<WeaponGuardLong>, 1,
   "(3,0) (4,0) (3,1) (4,1) (0,3) (0,4) (1,3) (1,4) (0,-2) (0,-3) (1,-2) (1,-3) "
   "(-2,0) (-3,0) (-2,1) (-3,1)", "0: self", H::kStunsThenHit, R::kBase, 0, 0},
  {1014, "WeaponJudge", &Make<WeaponJudge>, 2, "ring2", "0: self", H::kBase, R::kBase, 0, 0},
  {1015, "WeaponJudgeChild", &Make<WeaponJudgeChild>, 1, "n4", "0: self",
   H::kBase, R::kBase, 0, 0},
  {1016, "WeaponSchizo1", &Make<WeaponSchizo1>, 1, BODY3_LINES_2, "0: self",
   H::kStunsThenHit, R::kBase, 0, 0},
  {1017, "WeaponSchizo2", &Make<WeaponSchizo2>, 1, BODY3_LINES_2,
   "0: (0,0) (0,1) (0,-1) (1,0) (-1,0) (1,1) (-1,-1) (1,-1) (-1,1)", H::kBase, R::kBase, 0, 0},
  {1018, "WeaponSchizo3", &Make<WeaponSchizo3>, 1, BODY3_LINES_2, "0: self",
   H::kBase, R::kBase, 0, 0},
  {1019, "WeaponMessiahLeft", &Make<WeaponMessiahLeft>, 1, "(-1,0)",
   "0: (0,-1)..(0,1) (-1,-1)..(-1,1) (-2,-1)..(-2,1)", H::kBase, R::kBase, 0, 0},
  {1020, "WeaponMessiahRight", &Make<WeaponMessiahRight>, 1, "(-1,0)",
   "0: (0,-1)..(0,1) (-1,-1)..(-1,1) (-2,-1)..(-2,1)", H::kBase, R::kBase, 0, 0},
};
// clang-format on

#undef FALLOFF6
#undef CONE_MASKS
#undef WIDE_LINES_5
#undef WIDE_PAIRS
#undef PAIR_MASKS
#undef BODY3_LINES_2

// Taken from the array's type, so it follows the rows by itself; the assertion below is what must
// be changed by hand when a row is added or removed.
constexpr size_t kRowCount = std::size(kRows);
static_assert(kRowCount == 71, "24 hero, 27 monster and 20 boss weapon classes");

}  // namespace

// A view of the static array, so it and the rows in it stay valid for the whole run. Pass
// references to these rows on to WeaponClassShapeOf, not copies.
std::span<const WeaponClassRow> WeaponClassTable() { return kRows; }

// Searches instead of indexing because the class types have gaps: they jump from 24 to 101 and
// from 127 to 1001, so type 101 is at index 24 and type 1001 at index 51. The answer points into
// the table; an unknown type gives null, which the caller has to check.
const WeaponClassRow* FindWeaponClassRow(int32_t classType) {
  for (const WeaponClassRow& row : kRows)
    if (row.classType == classType) return &row;
  return nullptr;
}

// Needs the exact name, upper and lower case included, as strcmp compares it. A null name matches
// no row and gives null like an unknown one, because it is tested before strcmp, which must not be
// given a null pointer.
const WeaponClassRow* FindWeaponClassRowNamed(const char* className) {
  for (const WeaponClassRow& row : kRows)
    if (className != nullptr && strcmp(row.className, className) == 0) return &row;
  return nullptr;
}

// The row must be an element of the table itself, as both Find functions and WeaponClassTable give
// it, since its position is worked out from its address. The shape returned is shared and lives
// until the program ends, so ApplyWeaponClassShape can copy it into many weapons without parsing
// the notation again.
const WeaponClassShape& WeaponClassShapeOf(const WeaponClassRow& row) {
  // Every row's shape once, the first time one is asked for: a broken row asserts at once.
  static const std::vector<WeaponClassShape> shapes = [] {
    // Built in row order, so a shape has the same index as its row. The class name goes along so
    // that an assertion can say which row's notation is broken. A static local is initialised once
    // even if several threads get here together.
    std::vector<WeaponClassShape> built;
    built.reserve(kRowCount);
    for (const WeaponClassRow& r : kRows)
      built.push_back(BuildWeaponClassShape(r.pattern, r.masks, r.className));
    return built;
  }();
  // The distance from the start of the array is the row's index: for class type 101 it is 24. A
  // copied row would lie outside the array, and the subtraction would then have no valid result.
  return shapes[size_t(&row - kRows)];
}
