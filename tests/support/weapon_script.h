// Weapon scripts and patterns for tests. WeaponScriptText writes an ".wpn" script: every
// variable an item binds, the ten a weapon binds, a "class_init" and an "init" that set the
// chosen values (and whatever the test adds). WeaponPattern fills a weapon's pattern and masks,
// as the weapon classes will: lines, single tiles, wide markers and the masks' offsets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/weapons/weapon.h"

struct TestWeaponStats {
  int32_t damageType = 0;                                   // the item's "type"
  int32_t lightArmor = 0, mediumArmor = 0, heavyArmor = 0;  // percent taken off by class
  int32_t classType = 0;
  int32_t maxDamage = 0;  // "max_damage"
  int32_t secondaryWeapon = 0;
  int32_t ammoUsed = 0;  // 0 none, -1 used up itself, else the ammunition's nameID
  int32_t extraExperience = 0;
  int32_t nameId = 0;      // "nameID"
  std::string owner = "";  // "Owner", set in "init"
  int32_t place = 0;       // "place", set in "init"
  // Statements appended to "class_init" and "init", and declarations or functions after them.
  std::string classInit = "";
  std::string init = "";
  std::string extra = "";
  // One of the ten weapon variables left out (the construction's failure).
  std::string without = "";
};

std::string WeaponScriptText(const TestWeaponStats& stats = {});

// A weapon's pattern and masks. Mask 0 is the struck tile alone until Area(0, ...) says
// otherwise; the other masks start empty.
class WeaponPattern {
 public:
  WeaponPattern();
  // A tile of its own: it starts a line.
  WeaponPattern& Single(int32_t dx, int32_t dy, int32_t percent = 100, int32_t mask = 0);
  // A tile that continues the current line.
  WeaponPattern& Continue(int32_t dx, int32_t dy, int32_t percent = 100, int32_t mask = 0);
  // A line of `length` tiles outward in steps (sx, sy), the percent falling by `falloff` a tile.
  WeaponPattern& Line(int32_t sx, int32_t sy, int32_t length, int32_t percent = 100,
                      int32_t mask = 0, int32_t falloff = 0);
  // The eight neighbours, each a line of its own.
  WeaponPattern& Neighbours(int32_t percent = 100, int32_t mask = 0);
  WeaponPattern& Marker(uint8_t kind);
  WeaponPattern& Width(int32_t width);
  WeaponPattern& Area(int32_t mask, const std::vector<AreaTile>& offsets);
  // The raw entry (any chain byte).
  WeaponPattern& Entry(const AttackPatternEntry& entry);
  // Replaces the weapon's pattern, masks and width.
  void ApplyTo(Weapon& weapon) const;

 private:
  std::vector<AttackPatternEntry> entries_;
  std::vector<AreaTile> masks_[kAreaMaskCount];
  int32_t width_ = 1;
};
