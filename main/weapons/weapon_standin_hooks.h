// What tests put in place of the weapons stand-in: a double that makes the weapons the stand-in
// cannot and answers for their ammunition. Goes with the stand-in
// when the weapons subsystem is built.
#pragma once

#include <cstdint>

class GameObject;
class Scripter;

class WeaponDouble {
 public:
  virtual ~WeaponDouble() = default;
  // Takes the script over when it answers an object.
  virtual GameObject* CreateWeapon(Scripter* script) = 0;
  virtual int32_t WeaponAmmunitionId(GameObject& weapon) = 0;
};

// Null (and the state reset) leaves the stand-in alone again.
void SetWeaponDouble(WeaponDouble* double_);
