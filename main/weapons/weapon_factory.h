// The weapon factory: a loaded ".wpn" script becomes the weapon of the class its "classType"
// names in the class table (weapon_class_table.h); a classType without a row builds a plain
// Weapon, which can attack nothing.
#pragma once

class Scripter;
class Weapon;

// Runs the script's "class_init" and then its "init" when declared (they may set classType),
// then builds the class. The new weapon is the caller's until it joins the world; a
// constructor that raises leaves no weapon, and the error goes on.
Weapon* CreateWeapon(Scripter* script);
