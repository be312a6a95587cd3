// Weapon scripts for tests: an item script (every variable an item binds) whose "init" sets the
// variables the fighters' hit rules read of a weapon, with chosen values. Make the object a
// TestWeapon (seam_recorder.h) so that it answers as a weapon.
#pragma once

#include <cstdint>
#include <string>

struct TestWeaponStats {
  int32_t damageType = 0;                                   // the script's "type"
  int32_t lightArmor = 0, mediumArmor = 0, heavyArmor = 0;  // percent taken off by class
  int32_t classType = 0;
  int32_t maxDamage = 0;
  std::string owner = "";  // "Owner"
};

std::string WeaponScriptText(const TestWeaponStats& stats);
