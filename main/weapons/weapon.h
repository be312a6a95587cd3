// The weapon: the item behind every weapon, thrown object and natural attack of the combat grid.
// Its record holds an explicit attack pattern (every tile it can strike, relative to the
// attacker's tile, with the hit percentage and the area mask of each), four area masks already
// turned for each direction, ten bound script values and the stored outcome of the current
// attack. The geometry lists what it can strike and what an attack covers; the roll decides an
// attack once and each resolution applies it; after each resolution the weapon spends its
// ammunition, itself or its charge. The 71 weapon classes (weapon_classes.h) derive from it.
//
// Tile lists are caller buffers: kAttackTileCapacity tiles for a listing without second tiles,
// kWideAttackTileCapacity with them, kAreaTileCapacity for an area, kTargetCapacity targets.
// The pattern and mask counts are held to their arrays, so no listing passes those bounds.
// Without a combat map every listing is empty and nothing burns or is marked.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/attack_tile.h"

class Fighter;

constexpr int32_t kAttackPatternCapacity = 1000;
constexpr int32_t kAreaMaskCount = 4;
constexpr int32_t kAreaMaskCapacity = 100;
constexpr int32_t kAttackTileCapacity = kAttackPatternCapacity;
constexpr int32_t kWideAttackTileCapacity = 2 * kAttackPatternCapacity;
constexpr int32_t kAreaTileCapacity = 1000;
constexpr int32_t kTargetCapacity = 100;

// The chain byte of a pattern entry.
constexpr uint8_t kPatternLineStart = 0;
constexpr uint8_t kPatternLineContinues = 1;
constexpr uint8_t kPatternWideMarker = 0xFF;  // maskIndex sets the second tile's offset

// One entry of the pattern. In a wide marker, maskIndex is the marker kind: 0 and 2 give the
// second tile (+1, 0), 1 and 3 give (0, +1), other kinds change nothing.
struct AttackPatternEntry {
  int8_t dx, dy;
  uint8_t chain;
  uint8_t maskIndex;
  uint8_t hitPercent;  // the share of max_damage an attack on this tile deals
};

struct AreaMaskOffset {
  int8_t dx, dy;
};

class Weapon : public Item {
  QUARNEL_REGISTERED_CLASS(Weapon)
 public:
  // The item's bindings, then the ten weapon values in their order; the first missing one is
  // fatal ("Variable %s not found"). Width 1, empty pattern and masks, outcome cleared.
  explicit Weapon(Scripter* script);

  // The item's, then no critical hit, no credit and no pending explosion.
  void Init() override;
  // The item's, then the pending explosion's countdown.
  void Update() override;
  int32_t GetTypeCode() override { return kTypeWeapon; }
  // Drops a credited fighter that is marked for deletion or gone.
  void ForgetKilledObjects() override;
  int32_t IsItem() override { return 1; }
  int32_t IsWeapon() override { return 1; }
  // The item's, then disarmed, and no roll pending (explosionPower -1).
  void Restore() override;
  // A charged weapon's recharge runs down by one turn.
  void OnEnemyTurnStart() override;

  // The eighteen operations of every weapon class, in their order (weapon_attack.cpp,
  // weapon_ammunition.cpp, weapon_geometry.cpp).
  // 1 when the attack makes a hit test; the base never misses by it.
  virtual int32_t CanMiss();
  // Spends what one resolved attack used: a round, the weapon itself, or its charge.
  virtual void ConsumeAmmo();
  // The rounds available; 0 or less forbids the attack.
  virtual int32_t GetAmmoCount();
  virtual int32_t IsRechargeable();
  // A charged weapon is ready at once.
  virtual void ResetRecharge();
  // The enemy turns until a charged weapon is ready, never negative; 0 for the others.
  virtual int32_t GetRechargeTurns();
  // One hit on one target (Fighter::Hit); non-zero when the target is dead afterwards. apply 0
  // only shows the hit.
  virtual int32_t ApplyHit(Fighter* target, Fighter* attacker, int32_t damage, int32_t apply);
  // Raises mark layer markLayer of every cell an attack from (x, y) could cover to
  // hitPercent x max_damage / 100; nothing for a harmless weapon.
  virtual void MarkThreatTiles(int32_t markLayer, int32_t x, int32_t y);
  // The explosion a weapon shows on a tile (only the grenade's kind shows one).
  virtual void ExplodeAtTile(int32_t tx, int32_t ty);
  // The distinct occupants of the area an attack from (x, y) on (tx, ty) covers, in area order
  // (room for kTargetCapacity); the hit percentage, or 0 (no targets) below 1 percent.
  virtual int32_t GetTargetsInArea(int32_t x, int32_t y, int32_t tx, int32_t ty,
                                   GameObject** targets, int32_t* count);
  // Decides the attack once: missedShot, criticalShot, explosionPower, experiencePower. 1 when
  // the outcome was stored, 0 when the tile yields no percentage (nothing stored).
  virtual int32_t RollAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty);
  // Applies the stored outcome to every target, credits experience and skill, varies the damage
  // for the next resolution and spends ammunition; 1 when resolved, 0 without a pending roll or
  // a percentage.
  virtual int32_t ResolveAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty,
                                int32_t apply);
  // Sets the whole covered area on fire, with the fire spreading along fuel.
  virtual void BurnArea(int32_t x, int32_t y, int32_t tx, int32_t ty);
  // Sets on fire the covered tiles that hold fuel.
  virtual void IgniteFuelTiles(int32_t x, int32_t y, int32_t tx, int32_t ty);
  // GetAttackTiles with the second tiles of a wide pattern (room for kWideAttackTileCapacity).
  virtual int32_t GetAttackTilesWide(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                                     int32_t stopAtOccupied);
  // The tiles the weapon can strike from (x, y), line by line in pattern order; always 1.
  virtual int32_t GetAttackTiles(int32_t x, int32_t y, AttackTile* tiles, int32_t* count,
                                 int32_t stopAtOccupied, int32_t includeSecond);
  // The area-mask index of the first tile listed from (x, y) that is (tx, ty), writing its hit
  // percentage when hitPercent is not null; -1 (hitPercent untouched) when none is.
  virtual int32_t FindAttackTile(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t* hitPercent);
  // The usable tiles of the mask around (tx, ty) (room for kAreaTileCapacity). maskIndex -1
  // looks the mask up and answers the hit percentage; a given mask answers -1; no area 0.
  virtual int32_t GetEffectArea(int32_t x, int32_t y, int32_t tx, int32_t ty, AreaTile* tiles,
                                int32_t* count, int32_t maskIndex);

  // The delayed explosion of a dying explosive fighter's weapon: credited to `credit` (may be
  // null), on the tile, after kDelayedExplosionTicks ticks; a hit for sure.
  void ArmDelayedExplosion(Fighter* credit, int32_t tx, int32_t ty);
  // The weapon's "max_damage".
  int32_t MaxDamage() const { return *max_damage; }

  AttackPatternEntry attackPattern[kAttackPatternCapacity] = {};
  int32_t attackPatternCount = 0;
  AreaMaskOffset areaMasks[kAreaMaskCount][kAreaMaskCapacity] = {};
  int32_t areaMaskCounts[kAreaMaskCount] = {};
  int32_t patternWidth = 1;  // 2: each attack tile has a second tile beside it
  // Bound script values.
  int32_t* classType = nullptr;
  int32_t* secondaryWeapon = nullptr;
  int32_t* max_damage = nullptr;
  int32_t* longAttack = nullptr;
  int32_t* attackEffectDelay = nullptr;
  int32_t* ammoUsed = nullptr;  // nameID of the ammunition; 0 none; -1 used up itself
  int32_t* extraExperience = nullptr;
  int32_t* lightArmor = nullptr;
  int32_t* mediumArmor = nullptr;
  int32_t* heavyArmor = nullptr;
  // The attribute list, in this order.
  int32_t missedShot = 0;
  int32_t criticalShot = 0;
  int32_t explosionPower = 0;  // -1 after Restore: no roll pending
  int32_t experiencePower = 0;
  int32_t explodeDelay = 0;  // ticks until the pending explosion; 0 none
  int32_t explodeX = 0;
  int32_t explodeY = 0;
  // Not saved. The credited fighter with its id, so another object at its address is not it.
  Fighter* explodeCredit = nullptr;
  int32_t explodeCreditId = -1;
  // The charged cycle: a charged class costs rechargeTurns enemy turns per shot (0: not a
  // charged weapon); rechargeCounter is the turns still to wait. Not saved.
  int32_t rechargeTurns = 0;
  int32_t rechargeCounter = 0;  // the time bomb's exploding flag
};
QUARNEL_DECLARE_CLASS_LIST(Weapon)

constexpr int32_t kDelayedExplosionTicks = 15;

// The enemy turns a shot costs a charged class; 0 for the others.
int32_t RechargeTurnsOf(const char* className);

// The colours of the roll's and the resolution's texts (red, green, blue bytes), and three
// tunables of the barrel's explosion that nothing reads (weapon_attack.cpp).
extern uint8_t cfcCriticalhit[3];
extern uint8_t cfcMiss[3];
extern uint8_t cfcSkillGain[3];
extern uint8_t cfcExpGain[3];
extern float barrel_explosion_scale;
extern float barrel_explosion_speed;
extern float barrel_explosion_level;
