/*
 * Builds the text of a weapon script from a set of chosen values, and collects an attack pattern
 * that is later copied into a weapon. The two halves are independent. The pattern's methods only
 * gather entries and masks and return the object for chaining, so nothing reaches a weapon until
 * ApplyTo, which may be used on several weapons.
 */
#include "tests/support/weapon_script.h"

#include <cassert>

#include "tests/support/object_scripts.h"

namespace {

// Nothing in WeaponScriptText assigns longAttack or attackEffectDelay, so a test that needs them
// set does it through classInit, init or extra.
constexpr const char* kWeaponInts[] = {
    "classType", "secondaryWeapon", "max_damage", "longAttack",  "attackEffectDelay",
    "ammoUsed",  "extraExperience", "lightArmor", "mediumArmor", "heavyArmor"};

}  // namespace

std::string WeaponScriptText(const TestWeaponStats& stats) {
  auto n = [](int32_t value) { return std::to_string(value); };
  std::string text = "int nameID;\n";
  for (const char* name : kWeaponInts)
    if (stats.without != name) text += std::string("int ") + name + ";\n";
  // A variable that is left out loses its assignment as well as its declaration, so the script
  // does not assign a name it never declared.
  auto set = [&](const char* name, int32_t value) {
    return stats.without == name ? std::string() : std::string(name) + " = " + n(value) + "; ";
  };
  text +=
      "function class_init() { " + set("classType", stats.classType) + stats.classInit + " };\n";
  text += "function init() { nameID = " + n(stats.nameId) + "; type = " + n(stats.damageType) +
          "; place = " + n(stats.place) + "; Owner = \"" + stats.owner + "\"; " +
          set("max_damage", stats.maxDamage) + set("secondaryWeapon", stats.secondaryWeapon) +
          set("ammoUsed", stats.ammoUsed) + set("extraExperience", stats.extraExperience) +
          set("lightArmor", stats.lightArmor) + set("mediumArmor", stats.mediumArmor) +
          set("heavyArmor", stats.heavyArmor) + stats.init + " };\n";
  return ItemScriptText(text + stats.extra);
}

WeaponPattern::WeaponPattern() { masks_[0] = {{0, 0}}; }

WeaponPattern& WeaponPattern::Entry(const AttackPatternEntry& entry) {
  entries_.push_back(entry);
  return *this;
}

WeaponPattern& WeaponPattern::Single(int32_t dx, int32_t dy, int32_t percent, int32_t mask) {
  return Entry({int8_t(dx), int8_t(dy), kPatternLineStart, uint8_t(mask), uint8_t(percent)});
}

WeaponPattern& WeaponPattern::Continue(int32_t dx, int32_t dy, int32_t percent, int32_t mask) {
  return Entry({int8_t(dx), int8_t(dy), kPatternLineContinues, uint8_t(mask), uint8_t(percent)});
}

WeaponPattern& WeaponPattern::Line(int32_t sx, int32_t sy, int32_t length, int32_t percent,
                                   int32_t mask, int32_t falloff) {
  for (int32_t i = 1; i <= length; ++i) {
    // Line(1, 0, 3, 100, 0, 25) gives 100, 75 and 50 percent at dx 1, 2 and 3. Keep the result
    // within 0 to 255: Single and Continue narrow it to uint8_t, so -20 would become 236.
    const int32_t p = percent - (i - 1) * falloff;
    if (i == 1)
      Single(sx, sy, p, mask);
    else
      Continue(sx * i, sy * i, p, mask);
  }
  return *this;
}

WeaponPattern& WeaponPattern::Neighbours(int32_t percent, int32_t mask) {
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) Single(dx, dy, percent, mask);
  return *this;
}

WeaponPattern& WeaponPattern::Marker(uint8_t kind) {
  // A marker carries its kind in the slot where a tile carries its mask number.
  return Entry({0, 0, kPatternWideMarker, kind, 0});
}

WeaponPattern& WeaponPattern::Width(int32_t width) {
  width_ = width;
  return *this;
}

WeaponPattern& WeaponPattern::Area(int32_t mask, const std::vector<AreaTile>& offsets) {
  assert(mask >= 0 && mask < kAreaMaskCount);
  masks_[mask] = offsets;
  return *this;
}

void WeaponPattern::ApplyTo(Weapon& weapon) const {
  assert(entries_.size() <= size_t(kAttackPatternCapacity));
  // Slots past the new count keep their old contents. The counts alone say what is in use, so they
  // must be written along with the entries.
  weapon.attackPatternCount = int32_t(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) weapon.attackPattern[i] = entries_[i];
  for (int32_t m = 0; m < kAreaMaskCount; ++m) {
    assert(masks_[m].size() <= size_t(kAreaMaskCapacity));
    // Masks that were never given are written too, with count 0, which clears what the weapon had
    // there.
    weapon.areaMaskCounts[m] = int32_t(masks_[m].size());
    for (size_t i = 0; i < masks_[m].size(); ++i)
      weapon.areaMasks[m][i] = {int8_t(masks_[m][i].col), int8_t(masks_[m][i].row)};
  }
  weapon.patternWidth = width_;
}
