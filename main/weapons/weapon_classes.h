// The 71 weapon classes as registered classes on the weapon (weapon.h), each with its own empty
// attribute list. Their patterns, masks and own rules come with the weapon classes; until then
// each attacks as the plain weapon does with an empty pattern. The six charged classes already
// run the charged cycle with their turns.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/weapon.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class WeaponPistol : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponPistol)
 public:
  explicit WeaponPistol(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponPistol)

class WeaponRifle : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponRifle)
 public:
  explicit WeaponRifle(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponRifle)

class WeaponTranqGun : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponTranqGun)
 public:
  explicit WeaponTranqGun(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponTranqGun)

class WeaponFlameThrower : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponFlameThrower)
 public:
  explicit WeaponFlameThrower(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponFlameThrower)

class WeaponNapalmLauncher : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponNapalmLauncher)
 public:
  explicit WeaponNapalmLauncher(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponNapalmLauncher)

class WeaponRocketLauncher : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponRocketLauncher)
 public:
  explicit WeaponRocketLauncher(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponRocketLauncher)

class WeaponIonRifle : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponIonRifle)
 public:
  explicit WeaponIonRifle(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponIonRifle)

class WeaponEnergyBlaster : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponEnergyBlaster)
 public:
  explicit WeaponEnergyBlaster(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponEnergyBlaster)

class WeaponSatelite : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSatelite)
 public:
  explicit WeaponSatelite(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSatelite)

class WeaponTimeBomb : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponTimeBomb)
 public:
  explicit WeaponTimeBomb(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponTimeBomb)

class WeaponDistractor : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponDistractor)
 public:
  explicit WeaponDistractor(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponDistractor)

class WeaponHandWeapon : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponHandWeapon)
 public:
  explicit WeaponHandWeapon(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponHandWeapon)

class WeaponGrenade : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGrenade)
 public:
  explicit WeaponGrenade(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGrenade)

class WeaponThrowingKnife : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponThrowingKnife)
 public:
  explicit WeaponThrowingKnife(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponThrowingKnife)

class WeaponChaingun : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponChaingun)
 public:
  explicit WeaponChaingun(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponChaingun)

class WeaponShotgun : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponShotgun)
 public:
  explicit WeaponShotgun(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponShotgun)

class WeaponMolotov : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMolotov)
 public:
  explicit WeaponMolotov(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMolotov)

class WeaponBarrel : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponBarrel)
 public:
  explicit WeaponBarrel(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponBarrel)

class WeaponNitrogen : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponNitrogen)
 public:
  explicit WeaponNitrogen(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponNitrogen)

class WeaponGasoline : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGasoline)
 public:
  explicit WeaponGasoline(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGasoline)

class WeaponMatches : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMatches)
 public:
  explicit WeaponMatches(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMatches)

class WeaponStunGrenade : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponStunGrenade)
 public:
  explicit WeaponStunGrenade(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponStunGrenade)

class WeaponGasGrenade : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGasGrenade)
 public:
  explicit WeaponGasGrenade(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGasGrenade)

class WeaponShocker : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponShocker)
 public:
  explicit WeaponShocker(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponShocker)

class WeaponGarciaShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGarciaShort)
 public:
  explicit WeaponGarciaShort(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGarciaShort)

class WeaponGarciaLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGarciaLong)
 public:
  explicit WeaponGarciaLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGarciaLong)

class WeaponHound : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponHound)
 public:
  explicit WeaponHound(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponHound)

class WeaponInvisible : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponInvisible)
 public:
  explicit WeaponInvisible(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponInvisible)

class WeaponInvisibleSpecialMFD : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponInvisibleSpecialMFD)
 public:
  explicit WeaponInvisibleSpecialMFD(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponInvisibleSpecialMFD)

class WeaponJetElmerShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponJetElmerShort)
 public:
  explicit WeaponJetElmerShort(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponJetElmerShort)

class WeaponJetElmerLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponJetElmerLong)
 public:
  explicit WeaponJetElmerLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponJetElmerLong)

class WeaponNeedle : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponNeedle)
 public:
  explicit WeaponNeedle(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponNeedle)

class WeaponRC : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponRC)
 public:
  explicit WeaponRC(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponRC)

class WeaponSphinx : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSphinx)
 public:
  explicit WeaponSphinx(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSphinx)

class WeaponSiner : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSiner)
 public:
  explicit WeaponSiner(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSiner)

class WeaponSqueaker : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSqueaker)
 public:
  explicit WeaponSqueaker(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSqueaker)

class WeaponCutterPill : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponCutterPill)
 public:
  explicit WeaponCutterPill(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponCutterPill)

class WeaponFang : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponFang)
 public:
  explicit WeaponFang(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponFang)

class WeaponHarvester : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponHarvester)
 public:
  explicit WeaponHarvester(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponHarvester)

class WeaponHeadnail : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponHeadnail)
 public:
  explicit WeaponHeadnail(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponHeadnail)

class WeaponHornet : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponHornet)
 public:
  explicit WeaponHornet(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponHornet)

class WeaponLilith : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponLilith)
 public:
  explicit WeaponLilith(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponLilith)

class WeaponLucyShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponLucyShort)
 public:
  explicit WeaponLucyShort(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponLucyShort)

class WeaponLucyLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponLucyLong)
 public:
  explicit WeaponLucyLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponLucyLong)

class WeaponPainGod : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponPainGod)
 public:
  explicit WeaponPainGod(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponPainGod)

class WeaponReverendInsect : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponReverendInsect)
 public:
  explicit WeaponReverendInsect(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponReverendInsect)

class WeaponSisterOfMercy : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSisterOfMercy)
 public:
  explicit WeaponSisterOfMercy(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSisterOfMercy)

class WeaponMedusaShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMedusaShort)
 public:
  explicit WeaponMedusaShort(Scripter* script) : Weapon(script) { MakeCharged(); }
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMedusaShort)

class WeaponMedusaLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMedusaLong)
 public:
  explicit WeaponMedusaLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMedusaLong)

class WeaponEnemyPistol : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponEnemyPistol)
 public:
  explicit WeaponEnemyPistol(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponEnemyPistol)

class WeaponEnemyRifle : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponEnemyRifle)
 public:
  explicit WeaponEnemyRifle(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponEnemyRifle)

class WeaponSmokeRider : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSmokeRider)
 public:
  explicit WeaponSmokeRider(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSmokeRider)

class WeaponGrandma : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGrandma)
 public:
  explicit WeaponGrandma(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGrandma)

class WeaponGrandmaChild : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGrandmaChild)
 public:
  explicit WeaponGrandmaChild(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGrandmaChild)

class WeaponStingerShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponStingerShort)
 public:
  explicit WeaponStingerShort(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponStingerShort)

class WeaponStingerLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponStingerLong)
 public:
  explicit WeaponStingerLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponStingerLong)

class WeaponFatmanShort : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponFatmanShort)
 public:
  explicit WeaponFatmanShort(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponFatmanShort)

class WeaponFatmanLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponFatmanLong)
 public:
  explicit WeaponFatmanLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponFatmanLong)

class WeaponIncubus : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponIncubus)
 public:
  explicit WeaponIncubus(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponIncubus)

class WeaponCripple : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponCripple)
 public:
  explicit WeaponCripple(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponCripple)

class WeaponPuppet : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponPuppet)
 public:
  explicit WeaponPuppet(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponPuppet)

class WeaponGuardShortLeft : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGuardShortLeft)
 public:
  explicit WeaponGuardShortLeft(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGuardShortLeft)

class WeaponGuardShortRight : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGuardShortRight)
 public:
  explicit WeaponGuardShortRight(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGuardShortRight)

class WeaponGuardLong : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponGuardLong)
 public:
  explicit WeaponGuardLong(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponGuardLong)

class WeaponJudge : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponJudge)
 public:
  explicit WeaponJudge(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponJudge)

class WeaponJudgeChild : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponJudgeChild)
 public:
  explicit WeaponJudgeChild(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponJudgeChild)

class WeaponSchizo1 : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSchizo1)
 public:
  explicit WeaponSchizo1(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSchizo1)

class WeaponSchizo2 : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSchizo2)
 public:
  explicit WeaponSchizo2(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSchizo2)

class WeaponSchizo3 : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponSchizo3)
 public:
  explicit WeaponSchizo3(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponSchizo3)

class WeaponMessiahLeft : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMessiahLeft)
 public:
  explicit WeaponMessiahLeft(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMessiahLeft)

class WeaponMessiahRight : public Weapon {
  QUARNEL_REGISTERED_CLASS(WeaponMessiahRight)
 public:
  explicit WeaponMessiahRight(Scripter* script) : Weapon(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(WeaponMessiahRight)
