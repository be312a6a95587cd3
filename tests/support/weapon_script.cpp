#include "tests/support/weapon_script.h"

#include "tests/support/object_scripts.h"

std::string WeaponScriptText(const TestWeaponStats& stats) {
  auto n = [](int32_t value) { return std::to_string(value); };
  return ItemScriptText(
      "int lightArmor; int mediumArmor; int heavyArmor; int classType; int maxDamage;\n"
      "function init() { type = " +
      n(stats.damageType) + "; lightArmor = " + n(stats.lightArmor) +
      "; mediumArmor = " + n(stats.mediumArmor) + "; heavyArmor = " + n(stats.heavyArmor) +
      "; classType = " + n(stats.classType) + "; maxDamage = " + n(stats.maxDamage) +
      "; Owner = \"" + stats.owner + "\"; };");
}
