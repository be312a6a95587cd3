// The 71 weapon classes, each registered under its own name with its own empty attribute list.
// One table-driven weapon does their work: its row of the class table (weapon_class_table.h)
// gives the pattern, masks and width, whether it can miss, its hit and resolution and its
// charge. The time bomb, the satellite and the barrel add geometry of their own.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/weapon.h"

class Scripter;
struct WeaponClassRow;

// A weapon of a row of the class table.
class TabledWeapon : public Weapon {
 public:
  // The weapon's construction, then the row's shape, width and charge.
  TabledWeapon(Scripter* script, int32_t classType);

  int32_t CanMiss() override;
  int32_t ApplyHit(Fighter* target, Fighter* attacker, int32_t damage, int32_t apply) override;
  int32_t ResolveAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty,
                        int32_t apply) override;
  // Called with the target tile after the resolutions that set fire; does nothing.
  virtual void AfterAttackHook(int32_t tx, int32_t ty);

  const WeaponClassRow& Row() const { return *row_; }

 private:
  const WeaponClassRow* row_;
};

// A class that is its row and nothing more (the class name cannot be parenthesised).
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUARNEL_WEAPON_CLASS(Class, classType)                              \
  class Class : public TabledWeapon {                                       \
    QUARNEL_REGISTERED_CLASS(Class)                                         \
   public:                                                                  \
    explicit Class(Scripter* script) : TabledWeapon(script, (classType)) {} \
  };                                                                        \
  QUARNEL_DECLARE_CLASS_LIST(Class)
// NOLINTEND(bugprone-macro-parentheses)

QUARNEL_WEAPON_CLASS(WeaponPistol, 1)
QUARNEL_WEAPON_CLASS(WeaponRifle, 2)
QUARNEL_WEAPON_CLASS(WeaponTranqGun, 3)
QUARNEL_WEAPON_CLASS(WeaponFlameThrower, 4)
QUARNEL_WEAPON_CLASS(WeaponRocketLauncher, 5)
QUARNEL_WEAPON_CLASS(WeaponIonRifle, 6)
QUARNEL_WEAPON_CLASS(WeaponEnergyBlaster, 7)
QUARNEL_WEAPON_CLASS(WeaponHandWeapon, 10)
QUARNEL_WEAPON_CLASS(WeaponGrenade, 11)
QUARNEL_WEAPON_CLASS(WeaponThrowingKnife, 12)
QUARNEL_WEAPON_CLASS(WeaponChaingun, 13)
QUARNEL_WEAPON_CLASS(WeaponShotgun, 14)
QUARNEL_WEAPON_CLASS(WeaponMolotov, 15)
QUARNEL_WEAPON_CLASS(WeaponNapalmLauncher, 16)
QUARNEL_WEAPON_CLASS(WeaponDistractor, 18)
QUARNEL_WEAPON_CLASS(WeaponNitrogen, 19)
QUARNEL_WEAPON_CLASS(WeaponGasoline, 20)
QUARNEL_WEAPON_CLASS(WeaponMatches, 21)
QUARNEL_WEAPON_CLASS(WeaponStunGrenade, 22)
QUARNEL_WEAPON_CLASS(WeaponGasGrenade, 23)
QUARNEL_WEAPON_CLASS(WeaponShocker, 24)
QUARNEL_WEAPON_CLASS(WeaponGarciaShort, 101)
QUARNEL_WEAPON_CLASS(WeaponGarciaLong, 102)
QUARNEL_WEAPON_CLASS(WeaponHound, 103)
QUARNEL_WEAPON_CLASS(WeaponInvisible, 104)
QUARNEL_WEAPON_CLASS(WeaponJetElmerShort, 105)
QUARNEL_WEAPON_CLASS(WeaponJetElmerLong, 106)
QUARNEL_WEAPON_CLASS(WeaponNeedle, 107)
QUARNEL_WEAPON_CLASS(WeaponRC, 108)
QUARNEL_WEAPON_CLASS(WeaponSphinx, 109)
QUARNEL_WEAPON_CLASS(WeaponSiner, 110)
QUARNEL_WEAPON_CLASS(WeaponSqueaker, 111)
QUARNEL_WEAPON_CLASS(WeaponCutterPill, 112)
QUARNEL_WEAPON_CLASS(WeaponFang, 113)
QUARNEL_WEAPON_CLASS(WeaponHarvester, 114)
QUARNEL_WEAPON_CLASS(WeaponHeadnail, 115)
QUARNEL_WEAPON_CLASS(WeaponHornet, 116)
QUARNEL_WEAPON_CLASS(WeaponLilith, 117)
QUARNEL_WEAPON_CLASS(WeaponLucyShort, 118)
QUARNEL_WEAPON_CLASS(WeaponLucyLong, 119)
QUARNEL_WEAPON_CLASS(WeaponPainGod, 120)
QUARNEL_WEAPON_CLASS(WeaponReverendInsect, 121)
QUARNEL_WEAPON_CLASS(WeaponSisterOfMercy, 122)
QUARNEL_WEAPON_CLASS(WeaponMedusaShort, 123)
QUARNEL_WEAPON_CLASS(WeaponMedusaLong, 124)
QUARNEL_WEAPON_CLASS(WeaponInvisibleSpecialMFD, 125)
QUARNEL_WEAPON_CLASS(WeaponEnemyPistol, 126)
QUARNEL_WEAPON_CLASS(WeaponEnemyRifle, 127)
QUARNEL_WEAPON_CLASS(WeaponSmokeRider, 1001)
QUARNEL_WEAPON_CLASS(WeaponGrandma, 1002)
QUARNEL_WEAPON_CLASS(WeaponGrandmaChild, 1003)
QUARNEL_WEAPON_CLASS(WeaponStingerShort, 1004)
QUARNEL_WEAPON_CLASS(WeaponStingerLong, 1005)
QUARNEL_WEAPON_CLASS(WeaponFatmanShort, 1006)
QUARNEL_WEAPON_CLASS(WeaponFatmanLong, 1007)
QUARNEL_WEAPON_CLASS(WeaponIncubus, 1008)
QUARNEL_WEAPON_CLASS(WeaponCripple, 1009)
QUARNEL_WEAPON_CLASS(WeaponPuppet, 1010)
QUARNEL_WEAPON_CLASS(WeaponGuardShortLeft, 1011)
QUARNEL_WEAPON_CLASS(WeaponGuardShortRight, 1012)
QUARNEL_WEAPON_CLASS(WeaponGuardLong, 1013)
QUARNEL_WEAPON_CLASS(WeaponJudge, 1014)
QUARNEL_WEAPON_CLASS(WeaponJudgeChild, 1015)
QUARNEL_WEAPON_CLASS(WeaponSchizo1, 1016)
QUARNEL_WEAPON_CLASS(WeaponSchizo2, 1017)
QUARNEL_WEAPON_CLASS(WeaponSchizo3, 1018)
QUARNEL_WEAPON_CLASS(WeaponMessiahLeft, 1019)
QUARNEL_WEAPON_CLASS(WeaponMessiahRight, 1020)

// The satellite strike: any tile of the grid can be aimed at; the diamond of mask 0 is covered
// at 100 percent.
class WeaponSatelite : public TabledWeapon {
  QUARNEL_REGISTERED_CLASS(WeaponSatelite)
 public:
  explicit WeaponSatelite(Scripter* script) : TabledWeapon(script, 8) {}
  // 0 for every tile; 100 through a given percentage pointer.
  int32_t FindAttackTile(int32_t x, int32_t y, int32_t tx, int32_t ty,
                         int32_t* hitPercent) override;
  // The base area with mask 0, whatever maskIndex; answers 100.
  int32_t GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                        int32_t* count, int32_t maskIndex) override;
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSatelite)

// The time bomb: a hero places it on a free neighbouring tile; when it goes off (the exploding
// flag, held in rechargeCounter) it strikes its own tile, whose ring of eight it covers.
class WeaponTimeBomb : public TabledWeapon {
  QUARNEL_REGISTERED_CLASS(WeaponTimeBomb)
 public:
  explicit WeaponTimeBomb(Scripter* script) : TabledWeapon(script, 9) {}
  // Ignores the pattern and both flags; always 1.
  int32_t GetAttackTiles(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                         int32_t stopAtOccupied, int32_t includeSecond) override;
  // A time bomb of the owner on the cell; this weapon is then spent. Nothing without an owner.
  void PlaceBomb(int32_t x, int32_t y);
  int32_t& Exploding() { return rechargeCounter; }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponTimeBomb)

// The explosive barrel's charge: it cannot be aimed and acts only through the delayed explosion
// of its barrel, covering the ring of eight at 100 percent.
class WeaponBarrel : public TabledWeapon {
  QUARNEL_REGISTERED_CLASS(WeaponBarrel)
 public:
  explicit WeaponBarrel(Scripter* script) : TabledWeapon(script, 17) {}
  // The base area with mask 0, whatever maskIndex; answers 100.
  int32_t GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                        int32_t* count, int32_t maskIndex) override;
};
QUARNEL_DECLARE_CLASS_LIST(WeaponBarrel)
