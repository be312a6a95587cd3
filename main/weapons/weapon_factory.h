// The weapon factory: a loaded ".wpn" script becomes the weapon of the class its "classType"
// names. The class table's rows come from the weapon classes (weapon_classes.cpp); a classType
// without a row builds a plain Weapon, which can attack nothing.
#pragma once

#include <cstdint>
#include <span>

class Scripter;
class Weapon;

struct WeaponClassRow {
  int32_t classType;
  Weapon* (*create)(Scripter* script);
};

// The weapon classes by classType, no classType twice.
std::span<const WeaponClassRow> WeaponClassTable();

// Runs the script's "class_init" and then its "init" when declared (they may set classType),
// then builds the class. The new weapon is the caller's until it joins the world; a
// constructor that raises leaves no weapon, and the error goes on.
Weapon* CreateWeapon(Scripter* script);
