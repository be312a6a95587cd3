// What a weapon spends and sets alight: rounds of the owner's ammunition items, a thrown weapon
// used up, the charged cycle over enemy turns, the delayed explosion of an explosive fighter's
// weapon with its credit, the grenade's explosion on a tile, and fire on the grid and along fuel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/flame_effects.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_tunables.h"
#include "tests/main/weapons/weapon_fixture.h"

namespace {

constexpr int32_t kRounds = 9;  // the ammunition's nameID

class AmmunitionTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    UseMap(8, 8);
  }
  Weapon* Gun(int32_t ammoUsed, const std::string& owner = "hero") {
    return MakeWeapon("gun", {.ammoUsed = ammoUsed, .owner = owner}, WeaponPattern().Single(1, 0));
  }
};

TEST_F(AmmunitionTest, TheRoundsAreTheOwnersItemsOfTheKind) {
  struct Case {
    const char* name;
    int32_t ammoUsed;
    const char* owner;
    int32_t count;
  };
  Ammo("clip1", kRounds, "hero", 3);
  Ammo("clip2", kRounds, "hero", 4);
  Ammo("theirs", kRounds, "other", 50);
  Ammo("lying", kRounds, "", 70);
  Ammo("shells", kRounds + 1, "hero", 600);
  const Case cases[] = {
      {"no ammunition always answers 1", 0, "hero", 1},
      {"a weapon used up itself too", -1, "hero", 1},
      {"two items of the kind: their sum", kRounds, "hero", 7},
      {"another owner's", kRounds, "other", 50},
      {"a weapon nobody owns counts nothing lying around", kRounds, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Gun(c.ammoUsed, c.owner)->GetAmmoCount(), c.count);
  }
}

// A round comes off the first item in world order that still holds one (an empty first item
// does not make the shot free); the count shown is refreshed.
TEST_F(AmmunitionTest, ARoundComesOffTheFirstItemThatHoldsOne) {
  struct Case {
    const char* name;
    int32_t first, second;
    int32_t firstAfter, secondAfter;
  };
  const Case cases[] = {
      {"the first holds rounds", 2, 5, 1, 5},
      {"the first is empty", 0, 5, 0, 4},
      {"both empty: nothing to take", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld(0);
    calls.calls.clear();
    Item* later = Ammo("later", kRounds, "hero", c.second);
    Item* first = Ammo("first", kRounds, "hero", c.first);  // at the head: first in world order
    Weapon* gun = Gun(kRounds);
    gun->ConsumeAmmo();
    EXPECT_EQ(*first->counter, c.firstAfter);
    EXPECT_EQ(*later->counter, c.secondAfter);
    EXPECT_EQ(calls.Text(), "UpdateAmmoCount(1)");
  }
  // Without an owner no item is the weapon's.
  Item* lying = Ammo("lying", kRounds, "", 5);
  Gun(kRounds, "")->ConsumeAmmo();
  EXPECT_EQ(*lying->counter, 5);
  // No ammunition: nothing spent, nothing refreshed.
  calls.calls.clear();
  Gun(0)->ConsumeAmmo();
  EXPECT_EQ(calls.Text(), "");
}

// Throwing the last piece leaves the owner empty-handed; throwing one of two puts the other in
// its hand. The thrown piece is marked for deletion either way.
TEST_F(AmmunitionTest, AThrownWeaponIsUsedUp) {
  Fighter* hero = Stand("hero", 1, 1);
  auto knife = [&](const std::string& name) {
    Weapon* w =
        MakeWeapon(name, {.ammoUsed = -1, .owner = "hero", .place = 1}, WeaponPattern(), 1012);
    return w;
  };
  Weapon* first = knife("knife1");
  Weapon* second = knife("knife2");
  hero->carried.RHandItem = first;
  first->ConsumeAmmo();
  EXPECT_EQ(first->to_kill, 1);
  EXPECT_EQ(hero->carried.RHandItem, second);
  EXPECT_EQ(*second->place, kItemPlaceRightHand);
  EXPECT_EQ(calls.Text(), "");  // the count shown stays
  second->ConsumeAmmo();
  EXPECT_EQ(second->to_kill, 1);
  EXPECT_EQ(hero->carried.RHandItem, nullptr);
  // An owner that is no actor: the piece is only marked.
  Weapon* stray = MakeWeapon("stray", {.ammoUsed = -1, .owner = "nobody"}, WeaponPattern(), 1012);
  stray->ConsumeAmmo();
  EXPECT_EQ(stray->to_kill, 1);
}

// A charged weapon's shot costs its class's turns; each enemy turn's start takes one off; the
// interface enabled again in combat makes it ready at once. The plain weapon has no cycle.
TEST_F(AmmunitionTest, AChargedWeaponRechargesOverEnemyTurns) {
  struct Case {
    const char* name;
    Weapon* weapon;
    int32_t turns;
  };
  const TestWeaponStats stats = {.ammoUsed = kRounds, .owner = "hero"};
  const Case cases[] = {
      {"WeaponFlameThrower", MakeWeapon<WeaponFlameThrower>("flame", stats), 3},
      {"WeaponIonRifle", MakeWeapon<WeaponIonRifle>("ion", stats), 4},
      {"WeaponEnergyBlaster", MakeWeapon<WeaponEnergyBlaster>("blaster", stats), 3},
      {"WeaponShocker", MakeWeapon<WeaponShocker>("shocker", stats), 4},
      {"WeaponNitrogen", MakeWeapon<WeaponNitrogen>("nitrogen", stats), 3},
      {"WeaponMedusaShort", MakeWeapon<WeaponMedusaShort>("medusa", stats), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Weapon& w = *c.weapon;
    EXPECT_EQ(w.IsRechargeable(), 1);
    EXPECT_EQ(w.GetAmmoCount(), 1);  // ready; no ammunition item is asked
    w.ConsumeAmmo();
    EXPECT_EQ(w.GetAmmoCount(), 0);
    for (int32_t left = c.turns; left > 0; --left) {
      EXPECT_EQ(w.GetRechargeTurns(), left);
      w.OnEnemyTurnStart();
    }
    EXPECT_EQ(w.GetRechargeTurns(), 0);
    EXPECT_EQ(w.GetAmmoCount(), 1);
    w.OnEnemyTurnStart();
    EXPECT_EQ(w.rechargeCounter, 0);  // never below ready
    w.ConsumeAmmo();
    w.ResetRecharge();
    EXPECT_EQ(w.GetAmmoCount(), 1);
    w.rechargeCounter = -3;
    EXPECT_EQ(w.GetRechargeTurns(), 0);
    EXPECT_EQ(w.GetAmmoCount(), 1);
  }
  Item* clip = Ammo("clip", kRounds, "hero", 2);
  Weapon* plain = Gun(kRounds);
  EXPECT_EQ(plain->IsRechargeable(), 0);
  plain->ConsumeAmmo();
  plain->ResetRecharge();
  plain->OnEnemyTurnStart();
  EXPECT_EQ(plain->GetRechargeTurns(), 0);
  EXPECT_EQ(*clip->counter, 1);
  EXPECT_EQ(MakeWeapon<WeaponPistol>("pistol")->IsRechargeable(), 0);
}

// Armed, the weapon goes off on its 15th update: the credited fighter gains 5, then the hit's
// share; a credit deleted meanwhile is forgotten and the explosion credits nobody.
TEST_F(AmmunitionTest, TheDelayedExplosionGoesOffFifteenTicksLater) {
  for (bool creditDeleted : {false, true}) {
    SCOPED_TRACE(creditDeleted ? "credit deleted" : "credit kept");
    ClearWorld(0);
    UseMap(8, 8);
    Weapon* barrel = MakeWeapon("boom", {.classType = 17, .maxDamage = 10, .owner = "barrel"},
                                WeaponPattern().Single(0, 0).Area(0, {{0, 0}, {1, 0}}));
    Fighter* hero = Stand("hero", 0, 0, Fighters().Set("level", 5), true);
    Fighter* victim = Stand("victim", 3, 2);
    barrel->missedShot = 1;
    barrel->ArmDelayedExplosion(hero, 2, 2);
    EXPECT_EQ(barrel->missedShot, 0);
    for (int32_t tick = 1; tick < kDelayedExplosionTicks; ++tick) {
      barrel->Update();
      if (creditDeleted && tick == 5) {
        hero->to_kill = 1;
        barrel->ForgetKilledObjects();
      }
    }
    EXPECT_EQ(*victim->hp, 30);
    EXPECT_EQ(barrel->explodeDelay, 1);
    barrel->Update();
    EXPECT_EQ(barrel->explodeDelay, 0);
    // Struck by the credited hero from behind (4 more), or by nobody.
    const int32_t hp = creditDeleted ? 30 - 10 : 30 - 10 - 4;
    EXPECT_EQ(*victim->hp, hp);
    EXPECT_EQ(barrel->explodeCredit, nullptr);
    EXPECT_EQ(*hero->experience, creditDeleted ? 0 : 5 + 14 * 7 / 4);
    barrel->Update();  // once only
    EXPECT_EQ(*victim->hp, hp);
  }
}

// Only the kind 1002 (a nameID, not a classType) shows an explosion on the tile's centre, raised
// by attack_grenade_exp x the actor scale, with the sound "granat".
TEST_F(AmmunitionTest, OnlyTheGrenadesKindShowsItsExplosion) {
  const float savedExp = attack_grenade_exp, savedScale = ActorScale;
  attack_grenade_exp = 100.0f;
  ActorScale = 0.5f;
  Weapon* grandma = MakeWeapon("grandma", {.classType = 1002}, WeaponPattern(), 700);
  grandma->ExplodeAtTile(3, 4);
  EXPECT_EQ(CallsOf("SpawnExplosion") + calls.Text(), "");
  Weapon* grenade = MakeWeapon("grenade", {}, WeaponPattern(), 1002);
  grenade->ExplodeAtTile(3, 4);
  Vec3 centre;
  CellToWorld(3.5f, 4.5f, &centre);
  char expected[64];
  snprintf(expected, sizeof expected, "SpawnExplosion(%g, %g, %g)", double(centre.x),
           double(centre.y), double(centre.z + 50.0f));
  EXPECT_EQ(CallsOf("SpawnExplosion"), expected);
  EXPECT_EQ(calls.Text(), "StartSound(granat)");
  attack_grenade_exp = savedExp;
  ActorScale = savedScale;
}

// BurnArea sets every covered tile alight and the fire runs along joined fuel beyond the area;
// IgniteFuelTiles lights only the covered tiles that hold fuel. Either makes the fire object
// when none exists, also where nothing burns.
TEST_F(AmmunitionTest, FireSpreadsAlongFuel) {
  // Fuel in row 1 from (3,1) to (6,1), and an island at (0,5).
  auto fuel = [](CombatMap& map) {
    for (int32_t col = 3; col <= 6; ++col) map.CellAt(col, 1)->fuel = 1;
    map.CellAt(0, 5)->fuel = 1;
  };
  auto burning = [](const CombatMap& map) {
    std::string text;
    for (int32_t row = 0; row < map.height; ++row)
      for (int32_t col = 0; col < map.width; ++col)
        if (map.CellOrEmpty(col, row).burning != 0)
          text += std::to_string(col) + "," + std::to_string(row) + " ";
    return text;
  };
  Weapon* molotov = MakeWeapon(
      "molotov", {.maxDamage = 5},
      WeaponPattern().Single(2, 0).Single(0, 3).Area(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  CombatMap& map = *CurrentCombatMap();
  fuel(map);
  molotov->BurnArea(0, 0, 2, 0);
  EXPECT_EQ(burning(map), "2,0 3,0 2,1 3,1 4,1 5,1 6,1 ");
  EXPECT_EQ(map.CellOrEmpty(6, 1).fuel, 0);
  EXPECT_EQ(map.CellOrEmpty(0, 5).fuel, 1);
  // The one fire object: made by the first fire, never a second while it exists.
  auto fires = [] {
    int32_t count = 0;
    ForEachWorldObject(
        [&](GameObject& object) { count += dynamic_cast<Napalm*>(&object) != nullptr; });
    return count;
  };
  auto putOut = [] {
    ForEachWorldObject([](GameObject& object) {
      if (dynamic_cast<Napalm*>(&object) != nullptr) object.to_kill = 1;
    });
    DeleteKilledObjects();
  };
  EXPECT_EQ(fires(), 1);
  EXPECT_EQ(NapalmExists, 30);

  map.TickCellTimers();
  for (int32_t i = 0; i < 3; ++i) map.TickCellTimers();
  fuel(map);
  putOut();
  EXPECT_EQ(NapalmExists, 0);
  molotov->IgniteFuelTiles(0, 0, 2, 0);  // only (3,1) of the area holds fuel
  EXPECT_EQ(burning(map), "3,1 4,1 5,1 6,1 ");
  molotov->IgniteFuelTiles(0, 0, 0, 3);  // no fuel covered: nothing burns, no second fire
  EXPECT_EQ(fires(), 1);
  putOut();
  molotov->IgniteFuelTiles(0, 0, 0, 3);  // no fuel covered: nothing burns, the fire is made
  EXPECT_EQ(fires(), 1);
  putOut();
  molotov->BurnArea(0, 0, 5, 5);  // not attackable: nothing
  EXPECT_EQ(fires(), 0);
  FreeCombatMap();
  molotov->BurnArea(0, 0, 2, 0);  // no map: nothing
  EXPECT_EQ(fires(), 0);
}

}  // namespace
