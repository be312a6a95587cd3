// The registration table: the game's 107 classes in its order, then the classes its second
// part named, each registered under its own name so a reload keeps every object's class.
#include "main/class_table.h"

#include <iterator>

#include "main/ai/monster_classes.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/actor_attributes.h"
#include "main/gameobj/actor/actor_controllers.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/distractor.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_class_shells.h"
#include "main/gameobj/actor/hero.h"
#include "main/gameobj/actor/obstacle.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/bitmap_animation.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_utils/auto_scroll_window.h"
#include "main/sound/objects/looping_sound.h"
#include "main/weapons/delayer.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/text_effect.h"
#include "main/weapons/weapon_classes.h"

namespace {

// One instance per class gives every constructor the same plain function signature, which is what
// lets a table row hold it as a pointer. T must have a constructor taking a Scripter pointer and
// must convert implicitly to GameObject; a class that lacks either fails to compile at its row.
// Delayer is the one row that does not use this template: it names its own function,
// Delayer::DelayerFromScript, so a change made here does not reach it.
template <class T>
GameObject* Create(Scripter* script) {
  // Only the constructor runs here. For an Actor, for example, that binds the script variables,
  // while Init, which gives them their starting values and loads the model, is a separate call.
  // The object comes from new and is returned as a raw pointer, so whoever called the row's
  // creator has to see to its destruction.
  return new T(script);
}

// Each row begins with the class name, the name of its base, the creator and the variable list.
// The base is a name, not an index, and may stand further down: Weapon names Item, whose row
// follows it. Code that walks the chain must therefore not expect bases first. FighterMonitor
// leads to Hero, Fighter, Actor and then GameObject, whose empty base name ends the chain. The
// base name should agree with the C++ base class, as nothing in this table compares the two.
const ClassTableRow kClassTable[] = {
    {"GameObject", "", &Create<GameObject>, &GameObjectVariables, 0, 5},
    {"BitmapEffect", "GameObject", &Create<BitmapEffect>, &BitmapEffectVariables, 21, 14},
    {"FlashEffect", "BitmapEffect", &Create<FlashEffect>, &FlashEffectVariables, 21, 3},
    {"P2PBitmapEffect", "BitmapEffect", &Create<P2PBitmapEffect>, &P2PBitmapEffectVariables, 21, 1},
    {"HPEffect", "GameObject", &Create<HPEffect>, &HPEffectVariables, 23, 12},
    {"TextEffect", "GameObject", &Create<TextEffect>, &TextEffectVariables, 23, 10},
    {"Missile", "GameObject", &Create<Missile>, &MissileVariables, 20, 26},
    {"Rocket", "Missile", &Create<Rocket>, &RocketVariables, 20, 4},
    {"Grenade", "Missile", &Create<Grenade>, &GrenadeVariables, 20, 6},
    {"ParticleEffect", "GameObject", &Create<ParticleEffect>, &ParticleEffectVariables, 24, 4},
    {"Trail", "GameObject", &Create<Trail>, &TrailVariables, 22, 17},
    {"ActiveArea", "GameObject", &Create<ActiveArea>, &ActiveAreaVariables, 12, 0},
    {"Actor", "GameObject", &Create<Actor>, &ActorVariables, 1, 89},
    {"BitmapAnimation", "GameObject", &Create<BitmapAnimation>, &BitmapAnimationVariables, 10, 3},
    {"Fighter", "Actor", &Create<Fighter>, &FighterVariables, 2, 24},
    {"Hero", "Fighter", &Create<Hero>, &HeroVariables, 6, 1},
    {"Delayer", "GameObject", &Delayer::DelayerFromScript, &DelayerVariables, 25, 2},
    {"cAttachActors", "GameObject", &Create<cAttachActors>, &cAttachActorsVariables, 14, 4},
    {"cVibrato", "GameObject", &Create<cVibrato>, &cVibratoVariables, 15, 5},
    {"cAutoScrollWin", "GameObject", &Create<cAutoScrollWin>, &cAutoScrollWinVariables, 13, 6},
    {"cStar", "GameObject", &Create<cStar>, &cStarVariables, 18, 5},
    {"cSix", "GameObject", &Create<cSix>, &cSixVariables, 19, 5},
    {"cRing", "GameObject", &Create<cRing>, &cRingVariables, 16, 7},
    {"StunBomb", "Grenade", &Create<StunBomb>, &StunBombVariables, 20, 0},
    {"Level", "GameObject", &Create<Level>, &LevelVariables, 9, 0},
    {"CombatLevel", "Level", &Create<CombatLevel>, &CombatLevelVariables, 9, 4},
    {"ActiveBitmapAnimation", "BitmapAnimation", &Create<ActiveBitmapAnimation>,
     &ActiveBitmapAnimationVariables, 11, 0},
    {"Weapon", "Item", &Create<Weapon>, &WeaponVariables, 8, 7},
    {"Item", "GameObject", &Create<Item>, &ItemVariables, 7, 7},
    {"ParticleExplosion", "ParticleEffect", &Create<ParticleExplosion>, &ParticleExplosionVariables,
     24, 0},
    {"ParticleHit", "ParticleEffect", &Create<ParticleHit>, &ParticleHitVariables, 24, 0},
    {"Molotov", "Grenade", &Create<Molotov>, &MolotovVariables, 20, 1},
    {"WaveEffect", "GameObject", &Create<WaveEffect>, &WaveEffectVariables, 26, 5},
    {"Shrapnel", "GameObject", &Create<Shrapnel>, &ShrapnelVariables, 27, 4},
    {"MissileTrucizna", "Missile", &Create<MissileTrucizna>, &MissileTruciznaVariables, 20, 4},
    {"LoopingSound", "GameObject", &Create<LoopingSound>, &LoopingSoundVariables, 30, 4},
    {"WeaponPistol", "Weapon", &Create<WeaponPistol>, &WeaponPistolVariables, 8, 0},
    {"WeaponRifle", "Weapon", &Create<WeaponRifle>, &WeaponRifleVariables, 8, 0},
    {"WeaponTranqGun", "Weapon", &Create<WeaponTranqGun>, &WeaponTranqGunVariables, 8, 0},
    {"WeaponFlameThrower", "Weapon", &Create<WeaponFlameThrower>, &WeaponFlameThrowerVariables, 8,
     0},
    {"WeaponNapalmLauncher", "Weapon", &Create<WeaponNapalmLauncher>,
     &WeaponNapalmLauncherVariables, 8, 0},
    {"WeaponRocketLauncher", "Weapon", &Create<WeaponRocketLauncher>,
     &WeaponRocketLauncherVariables, 8, 0},
    {"WeaponIonRifle", "Weapon", &Create<WeaponIonRifle>, &WeaponIonRifleVariables, 8, 0},
    {"WeaponEnergyBlaster", "Weapon", &Create<WeaponEnergyBlaster>, &WeaponEnergyBlasterVariables,
     8, 0},
    {"WeaponSatelite", "Weapon", &Create<WeaponSatelite>, &WeaponSateliteVariables, 8, 0},
    {"WeaponTimeBomb", "Weapon", &Create<WeaponTimeBomb>, &WeaponTimeBombVariables, 8, 0},
    {"WeaponDistractor", "Weapon", &Create<WeaponDistractor>, &WeaponDistractorVariables, 8, 0},
    {"WeaponHandWeapon", "Weapon", &Create<WeaponHandWeapon>, &WeaponHandWeaponVariables, 8, 0},
    {"WeaponGrenade", "Weapon", &Create<WeaponGrenade>, &WeaponGrenadeVariables, 8, 0},
    {"WeaponThrowingKnife", "Weapon", &Create<WeaponThrowingKnife>, &WeaponThrowingKnifeVariables,
     8, 0},
    {"WeaponChaingun", "Weapon", &Create<WeaponChaingun>, &WeaponChaingunVariables, 8, 0},
    {"WeaponShotgun", "Weapon", &Create<WeaponShotgun>, &WeaponShotgunVariables, 8, 0},
    {"WeaponMolotov", "Weapon", &Create<WeaponMolotov>, &WeaponMolotovVariables, 8, 0},
    {"WeaponBarrel", "Weapon", &Create<WeaponBarrel>, &WeaponBarrelVariables, 8, 0},
    {"WeaponNitrogen", "Weapon", &Create<WeaponNitrogen>, &WeaponNitrogenVariables, 8, 0},
    {"WeaponGasoline", "Weapon", &Create<WeaponGasoline>, &WeaponGasolineVariables, 8, 0},
    {"WeaponMatches", "Weapon", &Create<WeaponMatches>, &WeaponMatchesVariables, 8, 0},
    {"WeaponStunGrenade", "Weapon", &Create<WeaponStunGrenade>, &WeaponStunGrenadeVariables, 8, 0},
    {"WeaponGasGrenade", "Weapon", &Create<WeaponGasGrenade>, &WeaponGasGrenadeVariables, 8, 0},
    {"WeaponShocker", "Weapon", &Create<WeaponShocker>, &WeaponShockerVariables, 8, 0},
    {"WeaponGarciaShort", "Weapon", &Create<WeaponGarciaShort>, &WeaponGarciaShortVariables, 8, 0},
    {"WeaponGarciaLong", "Weapon", &Create<WeaponGarciaLong>, &WeaponGarciaLongVariables, 8, 0},
    {"WeaponHound", "Weapon", &Create<WeaponHound>, &WeaponHoundVariables, 8, 0},
    {"WeaponInvisible", "Weapon", &Create<WeaponInvisible>, &WeaponInvisibleVariables, 8, 0},
    {"WeaponInvisibleSpecialMFD", "Weapon", &Create<WeaponInvisibleSpecialMFD>,
     &WeaponInvisibleSpecialMFDVariables, 8, 0},
    {"WeaponJetElmerShort", "Weapon", &Create<WeaponJetElmerShort>, &WeaponJetElmerShortVariables,
     8, 0},
    {"WeaponJetElmerLong", "Weapon", &Create<WeaponJetElmerLong>, &WeaponJetElmerLongVariables, 8,
     0},
    {"WeaponNeedle", "Weapon", &Create<WeaponNeedle>, &WeaponNeedleVariables, 8, 0},
    {"WeaponRC", "Weapon", &Create<WeaponRC>, &WeaponRCVariables, 8, 0},
    {"WeaponSphinx", "Weapon", &Create<WeaponSphinx>, &WeaponSphinxVariables, 8, 0},
    {"WeaponSiner", "Weapon", &Create<WeaponSiner>, &WeaponSinerVariables, 8, 0},
    {"WeaponSqueaker", "Weapon", &Create<WeaponSqueaker>, &WeaponSqueakerVariables, 8, 0},
    {"WeaponCutterPill", "Weapon", &Create<WeaponCutterPill>, &WeaponCutterPillVariables, 8, 0},
    {"WeaponFang", "Weapon", &Create<WeaponFang>, &WeaponFangVariables, 8, 0},
    {"WeaponHarvester", "Weapon", &Create<WeaponHarvester>, &WeaponHarvesterVariables, 8, 0},
    {"WeaponHeadnail", "Weapon", &Create<WeaponHeadnail>, &WeaponHeadnailVariables, 8, 0},
    {"WeaponHornet", "Weapon", &Create<WeaponHornet>, &WeaponHornetVariables, 8, 0},
    {"WeaponLilith", "Weapon", &Create<WeaponLilith>, &WeaponLilithVariables, 8, 0},
    {"WeaponLucyShort", "Weapon", &Create<WeaponLucyShort>, &WeaponLucyShortVariables, 8, 0},
    {"WeaponLucyLong", "Weapon", &Create<WeaponLucyLong>, &WeaponLucyLongVariables, 8, 0},
    {"WeaponPainGod", "Weapon", &Create<WeaponPainGod>, &WeaponPainGodVariables, 8, 0},
    {"WeaponReverendInsect", "Weapon", &Create<WeaponReverendInsect>,
     &WeaponReverendInsectVariables, 8, 0},
    {"WeaponSisterOfMercy", "Weapon", &Create<WeaponSisterOfMercy>, &WeaponSisterOfMercyVariables,
     8, 0},
    {"WeaponMedusaShort", "Weapon", &Create<WeaponMedusaShort>, &WeaponMedusaShortVariables, 8, 0},
    {"WeaponMedusaLong", "Weapon", &Create<WeaponMedusaLong>, &WeaponMedusaLongVariables, 8, 0},
    {"WeaponEnemyPistol", "Weapon", &Create<WeaponEnemyPistol>, &WeaponEnemyPistolVariables, 8, 0},
    {"WeaponEnemyRifle", "Weapon", &Create<WeaponEnemyRifle>, &WeaponEnemyRifleVariables, 8, 0},
    {"WeaponSmokeRider", "Weapon", &Create<WeaponSmokeRider>, &WeaponSmokeRiderVariables, 8, 0},
    {"WeaponGrandma", "Weapon", &Create<WeaponGrandma>, &WeaponGrandmaVariables, 8, 0},
    {"WeaponGrandmaChild", "Weapon", &Create<WeaponGrandmaChild>, &WeaponGrandmaChildVariables, 8,
     0},
    {"WeaponStingerShort", "Weapon", &Create<WeaponStingerShort>, &WeaponStingerShortVariables, 8,
     0},
    {"WeaponStingerLong", "Weapon", &Create<WeaponStingerLong>, &WeaponStingerLongVariables, 8, 0},
    {"WeaponFatmanShort", "Weapon", &Create<WeaponFatmanShort>, &WeaponFatmanShortVariables, 8, 0},
    {"WeaponFatmanLong", "Weapon", &Create<WeaponFatmanLong>, &WeaponFatmanLongVariables, 8, 0},
    {"WeaponIncubus", "Weapon", &Create<WeaponIncubus>, &WeaponIncubusVariables, 8, 0},
    {"WeaponCripple", "Weapon", &Create<WeaponCripple>, &WeaponCrippleVariables, 8, 0},
    {"WeaponPuppet", "Weapon", &Create<WeaponPuppet>, &WeaponPuppetVariables, 8, 0},
    {"WeaponGuardShortLeft", "Weapon", &Create<WeaponGuardShortLeft>,
     &WeaponGuardShortLeftVariables, 8, 0},
    {"WeaponGuardShortRight", "Weapon", &Create<WeaponGuardShortRight>,
     &WeaponGuardShortRightVariables, 8, 0},
    {"WeaponGuardLong", "Weapon", &Create<WeaponGuardLong>, &WeaponGuardLongVariables, 8, 0},
    {"WeaponJudge", "Weapon", &Create<WeaponJudge>, &WeaponJudgeVariables, 8, 0},
    {"WeaponJudgeChild", "Weapon", &Create<WeaponJudgeChild>, &WeaponJudgeChildVariables, 8, 0},
    {"WeaponSchizo1", "Weapon", &Create<WeaponSchizo1>, &WeaponSchizo1Variables, 8, 0},
    {"WeaponSchizo2", "Weapon", &Create<WeaponSchizo2>, &WeaponSchizo2Variables, 8, 0},
    {"WeaponSchizo3", "Weapon", &Create<WeaponSchizo3>, &WeaponSchizo3Variables, 8, 0},
    {"WeaponMessiahLeft", "Weapon", &Create<WeaponMessiahLeft>, &WeaponMessiahLeftVariables, 8, 0},
    {"WeaponMessiahRight", "Weapon", &Create<WeaponMessiahRight>, &WeaponMessiahRightVariables, 8,
     0},
    {"Blaster", "GameObject", &Create<Blaster>, &BlasterVariables, 0, 0},
    {"EBeam", "GameObject", &Create<EBeam>, &EBeamVariables, 0, 0},
    {"Fala", "GameObject", &Create<Fala>, &FalaVariables, 0, 0},
    {"Flame", "GameObject", &Create<Flame>, &FlameVariables, 0, 0},
    {"FlamePG", "GameObject", &Create<FlamePG>, &FlamePGVariables, 0, 0},
    {"Gaz", "GameObject", &Create<Gaz>, &GazVariables, 0, 0},
    {"Ion", "GameObject", &Create<Ion>, &IonVariables, 0, 0},
    {"Kaluza", "GameObject", &Create<Kaluza>, &KaluzaVariables, 0, 0},
    {"LStrike", "GameObject", &Create<LStrike>, &LStrikeVariables, 0, 0},
    {"Laser", "GameObject", &Create<Laser>, &LaserVariables, 0, 0},
    {"Luk", "GameObject", &Create<Luk>, &LukVariables, 0, 0},
    {"Napalm", "GameObject", &Create<Napalm>, &NapalmVariables, 0, 0},
    {"CutterpillBullet", "Missile", &Create<CutterpillBullet>, &CutterpillBulletVariables, 20, 0},
    {"Kula", "Missile", &Create<Kula>, &KulaVariables, 3, 0},
    {"MissileMozg", "Missile", &Create<MissileMozg>, &MissileMozgVariables, 20, 0},
    {"MissileNitro", "Missile", &Create<MissileNitro>, &MissileNitroVariables, 20, 0},
    {"RV2", "Missile", &Create<RV2>, &RV2Variables, 20, 0},
    {"GasGrenade", "Grenade", &Create<GasGrenade>, &GasGrenadeVariables, 20, 0},
    {"Puszka", "Grenade", &Create<Puszka>, &PuszkaVariables, 20, 0},
    {"Stone", "Grenade", &Create<Stone>, &StoneVariables, 20, 0},
    {"Distractor", "Fighter", &Create<Distractor>, &DistractorVariables, 29, 0},
    {"FighterCripple", "Fighter", &Create<FighterCripple>, &FighterCrippleVariables, 2, 0},
    {"FighterFatman", "Fighter", &Create<FighterFatman>, &FighterFatmanVariables, 2, 0},
    {"FighterGarcia", "Fighter", &Create<FighterGarcia>, &FighterGarciaVariables, 2, 0},
    {"FighterGrandma", "Fighter", &Create<FighterGrandma>, &FighterGrandmaVariables, 2, 0},
    {"FighterGrandmaChild", "Fighter", &Create<FighterGrandmaChild>, &FighterGrandmaChildVariables,
     2, 0},
    {"FighterGuard", "Fighter", &Create<FighterGuard>, &FighterGuardVariables, 2, 0},
    {"FighterIncubus", "Fighter", &Create<FighterIncubus>, &FighterIncubusVariables, 2, 0},
    {"FighterJudge", "Fighter", &Create<FighterJudge>, &FighterJudgeVariables, 2, 0},
    {"FighterJudgeChild", "Fighter", &Create<FighterJudgeChild>, &FighterJudgeChildVariables, 2, 0},
    {"FighterMessiah", "Fighter", &Create<FighterMessiah>, &FighterMessiahVariables, 2, 0},
    {"FighterPuppet", "Fighter", &Create<FighterPuppet>, &FighterPuppetVariables, 2, 0},
    {"FighterSchizo", "Fighter", &Create<FighterSchizo>, &FighterSchizoVariables, 2, 0},
    {"FighterSmokeRider", "Fighter", &Create<FighterSmokeRider>, &FighterSmokeRiderVariables, 2, 0},
    {"FighterStinger", "Fighter", &Create<FighterStinger>, &FighterStingerVariables, 2, 0},
    {"Obstacle", "Fighter", &Create<Obstacle>, &ObstacleVariables, 4, 0},
    {"ObstacleItem", "Fighter", &Create<ObstacleItem>, &ObstacleItemVariables, 5, 0},
    {"Shogoth", "Fighter", &Create<fighter_shells::Shogoth>, &fighter_shells::ShogothVariables, 2,
     0},
    {"TimeBomb", "Fighter", &Create<TimeBomb>, &TimeBombVariables, 28, 0},
    {"TimeBombLarge", "TimeBomb", &Create<TimeBombLarge>, &TimeBombLargeVariables, 28, 0},
    {"FighterLamare", "Hero", &Create<FighterLamare>, &FighterLamareVariables, 6, 0},
    {"FighterMonitor", "Hero", &Create<FighterMonitor>, &FighterMonitorVariables, 6, 0},
};

}  // namespace

// Hands out the table together with its length. The count is taken from the array itself, so a new
// row is included without another edit; at present it is 149. The constant kTableClassCount is
// separate and fixed at 107: indexes 0 to 106 run from GameObject to WeaponMessiahRight, and
// Blaster at index 107 opens the second part. New rows therefore belong after index 106, since one
// inserted earlier would push WeaponMessiahRight across that boundary. The count pointer is
// written without a test and must not be null.
const ClassTableRow* RegisteredClassTable(int32_t* count) {
  *count = int32_t(std::size(kClassTable));
  // The array has static storage: the pointer stays valid for the whole run, each call gives the
  // same one, and the caller must neither free nor change the rows.
  return kClassTable;
}
