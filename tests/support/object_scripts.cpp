/*
 * Joins script source text for the tests' item and area objects: the declarations come first and
 * the test's own body last, so its functions can use them.
 */
#include "tests/support/object_scripts.h"

#include <initializer_list>

namespace {

constexpr const char* kItemFloats[] = {"x", "y", "z", "scale", "angle", "walk_angle"};
constexpr const char* kItemInts[] = {
    "funcID", "place",  "radius",  "two_handed", "type",     "counter",     "hp",
    "armor",  "prFire", "prElect", "prDist",     "prEnergy", "prFreeze",    "prTranq",
    "prGas",  "prFlam", "visible", "walk_x",     "walk_y",   "effect_time", "effect_power"};

}  // namespace

std::string ItemScriptText(const std::string& body, const std::string& without) {
  std::string text;
  // The match is on the exact name, so the default empty `without`, or a name in neither table,
  // leaves every declaration in.
  for (const char* name : kItemFloats)
    if (without != name) text += std::string("float ") + name + ";\n";
  for (const char* name : kItemInts)
    if (without != name) text += std::string("int ") + name + ";\n";
  return text + "string Owner; string useAnim; string meshFile; string spriteFile;\n" + body + "\n";
}

// The name goes between the quotes unescaped, so it must not contain a quote itself.
std::string AreaScriptText(const std::string& areaName, const std::string& body) {
  return "int funcID; int isLevelSwitch; int noHint; int noExamine; string areaName;\n"
         "function init() { areaName = \"" +
         areaName + "\"; };\n" + body + "\n";
}
