// The 71 weapon classes as one table: per classType its class, pattern width, pattern and masks
// in the notation of weapon_class_shape.h, the form of its hit and of its resolution, whether
// it can miss and the enemy turns a charged class waits. The table-driven weapon
// (weapon_classes.h) reads its row; the factory (weapon_factory.h) walks the table.
#pragma once

#include <cstdint>
#include <span>

class Scripter;
class Weapon;
struct WeaponClassShape;

// What a hit on one target does (weapon_hits.cpp). "Hit" is the base: Fighter::Hit.
enum class WeaponHit : uint8_t {
  kBase,
  kIgnitesDoused,     // a doused target catches fire (the attacker's), then hit
  kAlwaysSetsFire,    // the target catches fire (the attacker's), then hit
  kFireRequired,      // fire (the attacker's) or nothing: no hit when it does not take
  kOnlyDoused,        // only a doused target: it catches fire, then hit
  kStunsThenHit,      // the tranquilliser, then hit
  kDousesThenHit,     // flammable (doused), then hit
  kGasRequired,       // gas or nothing
  kFreezesNoDamage,   // the fire ends, frozen; never a hit
  kEnergyProtection,  // an energy-protected target takes nothing
  kGasThenHit,        // gas (the attacker's), then hit
  kWoundThenHit,      // a lasting wound (the attacker's), then hit
  kFreezesOnly,       // frozen; never a hit, never a kill
  kStunsOnly,         // the tranquilliser; never a hit
};

// What a resolution does after the base one (weapon_classes.cpp); each of these answers 1.
enum class WeaponResolution : uint8_t {
  kBase,         // the base resolution's own answer
  kIgnitesFuel,  // then the spilled fuel on the covered tiles burns
  kBurnsArea,    // then the whole covered area burns
  kAnswersOne,   // the base, answering 1
  kDistractor,   // the lure instead of the base (WeaponDistractor)
};

struct WeaponClassRow {
  int32_t classType;
  const char* className;
  Weapon* (*create)(Scripter* script);
  int32_t width;
  const char* pattern;
  const char* masks;
  WeaponHit hit;
  WeaponResolution resolution;
  int32_t canMiss;
  int32_t rechargeTurns;  // 0: not a charged class
};

// The rows by classType, no classType twice.
std::span<const WeaponClassRow> WeaponClassTable();
// The row of the classType, or null.
const WeaponClassRow* FindWeaponClassRow(int32_t classType);
// The row of the class name, or null.
const WeaponClassRow* FindWeaponClassRowNamed(const char* className);
// The row's pattern and masks, generated once per run.
const WeaponClassShape& WeaponClassShapeOf(const WeaponClassRow& row);
