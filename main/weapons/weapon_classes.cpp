// The attribute lists of the weapon classes and their rows of the factory's class table.
#include "main/weapons/weapon_classes.h"

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/weapons/weapon_factory.h"

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPistol, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRifle, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponTranqGun, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFlameThrower, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNapalmLauncher, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRocketLauncher, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponIonRifle, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnergyBlaster, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSatelite, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponTimeBomb, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponDistractor, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHandWeapon, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrenade, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponThrowingKnife, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponChaingun, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponShotgun, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMolotov, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponBarrel, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNitrogen, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGasoline, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMatches, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStunGrenade, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGasGrenade, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponShocker, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGarciaShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGarciaLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHound, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponInvisible, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponInvisibleSpecialMFD, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJetElmerShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJetElmerLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponNeedle, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponRC, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSphinx, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSiner, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSqueaker, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponCutterPill, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFang, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHarvester, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHeadnail, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponHornet, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLilith, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLucyShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponLucyLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPainGod, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponReverendInsect, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSisterOfMercy, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMedusaShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMedusaLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnemyPistol, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponEnemyRifle, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSmokeRider, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrandma, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGrandmaChild, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStingerShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponStingerLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFatmanShort, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponFatmanLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponIncubus, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponCripple, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponPuppet, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardShortLeft, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardShortRight, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponGuardLong, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJudge, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponJudgeChild, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo1, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo2, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponSchizo3, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMessiahLeft, Weapon)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(WeaponMessiahRight, Weapon)

// The weapon classes give their rows here, by classType; until then every classType builds a
// plain Weapon.
std::span<const WeaponClassRow> WeaponClassTable() { return {}; }
