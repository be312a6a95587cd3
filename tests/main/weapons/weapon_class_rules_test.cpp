// The weapon classes' own rules: every hit form against targets doused, burning, energy
// protected or refusing conditions, with and without the apply flag; the resolution forms with
// the fuel and the fire object; the time bomb's placing and the distractor's lure, with and
// without an owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/gameobj/actor/distractor.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/flame_effects.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/location_builder.h"

namespace {

constexpr int32_t kTargetKind = 4711;

// A fighter that counts the hits it is given.
class CountingFighter : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) override {
    ++hits;
    return Fighter::Hit(damage, weapon, attacker, apply);
  }
  int32_t hits = 0;
};

// How the target stands before the hit.
struct TargetState {
  bool doused = false, burning = false;
  bool energyProtected = false;  // the protection table's energy protection (kind 4)
  bool refuses = false;          // protected against fire, freeze, tranquilliser, gas, flammable
};

class CombatArena : public Level {
 public:
  using Level::Level;
  int32_t IsCombatLevel() override { return 1; }
};

class ClassRulesTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    savedProtections_ = Protections;
    UseMap(8, 8);
  }
  void TearDown() override {
    CurrentLevel = nullptr;
    level_.reset();
    Protections = savedProtections_;
    WeaponTest::TearDown();
  }
  void UseCombatLevel() {
    scripts.Add("ft_time_bomb.ss", Fighters().Set("hp", 11).Text());
    scripts.Add("ft_distractor.ss", Fighters().Set("hp", 13).Text());
    level_ = std::make_unique<CombatArena>(
        Script("arena", LocationBuilder::LevelScript("int killedEnemies;")));
    CurrentLevel = level_.get();
  }
  // The target on (3,3), 30 hit points, as the state says.
  CountingFighter* Target(const TargetState& state) {
    auto* target = Make<CountingFighter>("target" + std::to_string(++targets_));
    target->PlaceOnCell(3, 3, 0.0f);
    target->nameID = kTargetKind;
    target->dousedTurns = state.doused ? 3 : 0;
    target->burningTurns = state.burning ? 2 : 0;
    if (state.energyProtected || state.refuses) {
      int32_t* entry = Protections.entries[Protections.count++];
      for (int32_t w = 0; w < kProtectionWords; ++w) entry[w] = 0;
      entry[0] = kTargetKind;
      entry[9] = -1;
      entry[4] = state.energyProtected ? 1 : 0;
      for (int32_t kind : {1, 5, 6, 7, 8}) entry[kind] = state.refuses ? 1 : 0;
    }
    return target;
  }
  // "hit" when Fighter::Hit ran, "hp" when hit points went, then the conditions held, and
  // "source" when the attacker caused them.
  static std::string Outcome(const CountingFighter& t, const Fighter& attacker) {
    std::string text;
    auto word = [&](bool present, const char* name) {
      if (present) text += (text.empty() ? "" : " ") + std::string(name);
    };
    word(t.hits > 0, "hit");
    word(*t.hp < 30, "hp");
    word(t.burningTurns > 0, "burning");
    word(t.frozenTurns > 0, "frozen");
    word(t.gassedTurns > 0, "gassed");
    word(t.stunnedTurns > 0, "stunned");
    word(t.dousedTurns > 0, "doused");
    word(t.lastingDamage > 0, "wounded");
    word(t.conditionSource == &attacker, "source");
    return text;
  }

  ProtectionTable savedProtections_ = {};
  std::unique_ptr<CombatArena> level_;
  int32_t targets_ = 0;
};

TEST_F(ClassRulesTest, EveryHitFormAsTabled) {
  struct Case {
    int32_t classType;
    int32_t apply;
    TargetState state;
    const char* outcome;
  };
  const Case cases[] = {
      // Ignites a doused target (pistol).
      {1, 1, {}, "hit hp"},
      {1, 1, {.doused = true}, "hit hp burning source"},
      {1, 0, {.doused = true}, "hit doused"},
      {1, 1, {.doused = true, .refuses = true}, "hit hp"},
      {115, 1, {.doused = true}, "hit hp burning source"},  // the monsters' form is the same
      // Always sets fire (molotov).
      {15, 1, {}, "hit hp burning source"},
      {15, 0, {.doused = true}, "hit doused"},
      {15, 1, {.doused = true}, "hit hp burning source"},
      // Fire, required (flame thrower): nothing without the fire.
      {4, 0, {}, ""},
      {4, 1, {}, "hit hp burning source"},
      {4, 1, {.refuses = true}, ""},
      {4, 1, {.doused = true, .refuses = true}, ""},
      // Only on a doused target (matches).
      {21, 1, {}, ""},
      {21, 1, {.doused = true}, "hit hp burning source"},
      {21, 0, {.doused = true}, "doused"},
      // The tranquilliser, then hit (tranquilliser gun, needle, guard): absorbed, still a hit.
      {3, 1, {}, "hit hp stunned"},
      {3, 0, {}, "hit"},
      {107, 1, {.refuses = true}, "hit hp"},
      {1013, 1, {.refuses = true}, "hit hp"},
      // Flammable, then hit (gasoline, hornet).
      {20, 1, {}, "hit hp doused"},
      {116, 1, {.refuses = true}, "hit hp"},
      // Gas, required (gas grenade).
      {23, 0, {}, ""},
      {23, 1, {}, "hit hp gassed"},
      {23, 1, {.refuses = true}, ""},
      // Freeze, no damage (nitrogen): the fire ends even when the freeze is refused.
      {19, 0, {.burning = true}, "burning"},
      {19, 1, {}, "frozen"},
      {19, 1, {.burning = true}, "frozen"},
      {19, 1, {.burning = true, .refuses = true}, ""},
      // Energy protection (ion rifle, energy blaster): a protected target takes nothing.
      {6, 1, {.energyProtected = true}, ""},
      {7, 0, {.energyProtected = true}, ""},
      {6, 1, {}, "hit hp"},
      {6, 0, {}, "hit"},
      // Gas and the lasting wound of the attacker's, then hit.
      {104, 1, {}, "hit hp gassed source"},
      {104, 1, {.refuses = true}, "hit hp"},
      {125, 1, {}, "hit hp wounded"},  // the wound keeps no causer
      // Freeze only (reverend insect) and the tranquilliser only (stinger): never a hit.
      {121, 1, {}, "frozen"},
      {121, 0, {}, ""},
      {1005, 1, {}, "stunned"},
      {1005, 1, {.refuses = true}, ""},
      // The base: a hit and nothing else.
      {10, 1, {.doused = true}, "hit hp doused"},
      {8, 1, {}, "hit hp"},
  };
  Fighter* attacker = Stand("attacker", 0, 0);
  for (const Case& c : cases) {
    Weapon* weapon = MakeClassWeapon(c.classType);
    SCOPED_TRACE(std::string(weapon->GetClassName()) + " apply " + std::to_string(c.apply) +
                 (c.state.doused ? " doused" : "") + (c.state.burning ? " burning" : "") +
                 (c.state.energyProtected ? " protected" : "") +
                 (c.state.refuses ? " refuses" : ""));
    CountingFighter* target = Target(c.state);
    EXPECT_EQ(weapon->ApplyHit(target, attacker, 10, c.apply), 0);
    EXPECT_EQ(Outcome(*target, *attacker), c.outcome);
    target->PlaceOnCell(-1, -1, 0.0f);
    RemoveObject(target);
    RemoveObject(weapon);
    Protections = savedProtections_;
  }
}

// A killing blow answers 1 where the weapon hits; the freezes and the stinger never kill, so
// ResolveAttack credits no kill for them.
TEST_F(ClassRulesTest, OnlyAHitCanKill) {
  Fighter* attacker = Stand("attacker", 0, 0);
  for (const auto& [classType, answer] :
       {std::pair{1, 1}, {126, 1}, {1013, 1}, {121, 0}, {1005, 0}, {19, 0}}) {
    Weapon* weapon = MakeClassWeapon(classType);
    SCOPED_TRACE(weapon->GetClassName());
    CountingFighter* target = Target({});
    EXPECT_EQ(weapon->ApplyHit(target, attacker, 100, 1), answer);
    EXPECT_EQ(*target->hp < 30, answer == 1);
    target->PlaceOnCell(-1, -1, 0.0f);
    RemoveObject(target);
    RemoveObject(weapon);
  }
}

// The forms that set fire resolve, then light the spilled fuel of the covered tiles (or burn
// the whole area) and make the fire object; each answers 1 even without a pending roll.
TEST_F(ClassRulesTest, TheResolutionFormsSetFireAndAnswerOne) {
  struct Case {
    int32_t classType;
    int32_t from, to;  // the columns of row 3 attacked from and on; the target stands on (3,3)
    const char* burning;
    bool fire;  // the tile fire object is made
    int32_t answer, noRollAnswer;
  };
  const Case cases[] = {
      {1, 0, 3, "3,3", true, 1, 1},    // ignites fuel (the target's tile)
      {126, 0, 3, "3,3", true, 1, 1},  // the monsters' pistol too
      {16, 0, 3, "2,2 3,2 4,2 2,3 3,3 4,3 2,4 3,4 4,4", true, 1, 1},  // the area
      {9, 2, 2, "", false, 1, 1},   // answers 1 (the bomb goes off on its own tile)
      {10, 2, 3, "", false, 1, 0},  // the base
  };
  for (const Case& c : cases) {
    UseMap(8, 8);
    CombatMap& map = *CurrentCombatMap();
    map.CellAt(3, 3)->fuel = 1;
    map.CellAt(4, 4)->fuel = 1;  // outside the pistol's area
    Weapon* weapon = MakeClassWeapon(c.classType, {.maxDamage = 5});
    SCOPED_TRACE(weapon->GetClassName());
    Fighter* target = Stand("target" + std::to_string(c.classType), 3, 3);
    StandInCalls().clear();
    if (auto* bomb = dynamic_cast<WeaponTimeBomb*>(weapon)) bomb->Exploding() = 1;
    ASSERT_EQ(weapon->RollAttack(nullptr, c.from, 3, c.to, 3), 1);
    EXPECT_EQ(weapon->ResolveAttack(nullptr, c.from, 3, c.to, 3, 1), c.answer);
    EXPECT_LT(*target->hp, 30);
    std::string burning;
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col)
        if (map.CellOrEmpty(col, row).burning != 0)
          burning += (burning.empty() ? "" : " ") + std::to_string(col) + "," + std::to_string(row);
    EXPECT_EQ(burning, c.burning);
    weapon->explosionPower = -1;  // no roll pending: the base answers 0
    EXPECT_EQ(weapon->ResolveAttack(nullptr, c.from, 3, c.to, 3, 1), c.noRollAnswer);
    int32_t fires = 0;
    ForEachWorldObject([&](GameObject& object) {
      if (dynamic_cast<Napalm*>(&object) == nullptr) return;
      ++fires;
      object.to_kill = 1;
    });
    EXPECT_EQ(fires, c.fire ? 1 : 0);  // one fire object, however often it is lit
    DeleteKilledObjects();
    target->PlaceOnCell(-1, -1, 0.0f);
    RemoveObject(target);
    RemoveObject(weapon);
  }
}

// Placing lists only the free, usable neighbours on the grid, in their order; exploding, the
// bomb's own tile, whose ring of eight the attack covers.
TEST_F(ClassRulesTest, TheTimeBombsOwnTiles) {
  auto* bomb = MakeClassWeapon<WeaponTimeBomb>(9);
  ASSERT_NE(bomb, nullptr);
  auto listed = [&](int32_t x, int32_t y) {
    AttackTile tiles[kAttackTileCapacity];
    int32_t count = -1;
    EXPECT_EQ(bomb->GetAttackTiles(x, y, tiles, &count, 0, 0), 1);
    std::string text;
    for (int32_t i = 0; i < count; ++i)
      text += (i == 0 ? "" : " ") + std::to_string(tiles[i].col) + "," +
              std::to_string(tiles[i].row) + "@" + std::to_string(tiles[i].hitPercent);
    return text;
  };
  EXPECT_EQ(listed(3, 3), "3,4@100 3,2@100 4,3@100 2,3@100");
  EXPECT_EQ(listed(0, 0), "0,1@100 1,0@100");  // the grid's corner
  Stand("blocker", 3, 4);
  CurrentCombatMap()->CellAt(4, 3)->flags = 0;
  EXPECT_EQ(listed(3, 3), "3,2@100 2,3@100");
  Stand("b2", 3, 2);
  Stand("b3", 2, 3);
  EXPECT_EQ(listed(3, 3), "");  // nowhere to place it
  bomb->Exploding() = 1;
  EXPECT_EQ(listed(3, 3), "3,3@100");
  EXPECT_EQ(listed(8, 3), "");  // off the grid
  AreaTile area[kAreaTileCapacity];
  int32_t count = 0;
  EXPECT_EQ(bomb->GetEffectArea(3, 3, 3, 3, area, &count, -1), 100);
  EXPECT_EQ(count, 7);  // the ring of eight without the unusable (4,3)
}

TEST_F(ClassRulesTest, TheBombIsPlacedForItsOwnerAndSpent) {
  UseCombatLevel();
  Fighter* hero = Stand("hero", 1, 1, Fighters(), true);
  auto* bomb = MakeClassWeapon<WeaponTimeBomb>(9, {.owner = "hero", .place = 11});
  hero->carried.RHandItem = bomb;
  Weapons().PlaceBomb(*bomb, 1, 2);
  auto* placed = dynamic_cast<TimeBomb*>(CurrentCombatMap()->GetOccupant(1, 2));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->owner, hero);
  EXPECT_EQ(bomb->to_kill, 1);
  EXPECT_EQ(hero->carried.RHandItem, nullptr);
  // Without an owner nothing is placed and the weapon stays.
  auto* loose = MakeClassWeapon<WeaponTimeBomb>(9);
  Weapons().PlaceBomb(*loose, 2, 2);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(2, 2), nullptr);
  EXPECT_EQ(loose->to_kill, 0);
  // Another class places nothing.
  Weapon* pistol = MakeClassWeapon(1, {.owner = "hero"});
  Weapons().PlaceBomb(*pistol, 2, 2);
  EXPECT_EQ(CurrentCombatMap()->GetOccupant(2, 2), nullptr);
  EXPECT_EQ(&Weapons().WeaponTimeBombExploding(*bomb), &bomb->rechargeCounter);
}

// The lure goes on the target tile; the item stays in the world, disabled and on the floor,
// and leaves its owner's hand; nothing is spent.
TEST_F(ClassRulesTest, TheDistractorLuresAndLeavesTheHand) {
  UseCombatLevel();
  Fighter* hero = Stand("hero", 1, 1, Fighters(), true);
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned" : "no owner");
    Weapon* lure = MakeClassWeapon(18, {.ammoUsed = -1, .owner = owned ? "hero" : "", .place = 11});
    hero->carried.RHandItem = owned ? lure : nullptr;
    const int32_t col = owned ? 1 : 3;
    EXPECT_EQ(lure->ResolveAttack(hero, 1, 1, col, 2, 1), 1);
    EXPECT_NE(dynamic_cast<Distractor*>(CurrentCombatMap()->GetOccupant(col, 2)), nullptr);
    EXPECT_EQ(*lure->place, 0);
    EXPECT_EQ(lure->enabled, 0);
    EXPECT_EQ(lure->to_kill, 0);  // not used up
    EXPECT_EQ(hero->carried.RHandItem, nullptr);
    EXPECT_EQ(hero->experienceAct, 0);
  }
}

}  // namespace
