// The ".lev" script of a combat location for tests: every variable a level manager binds, the
// combat level's own ("centerX" ... "bossmonsterLevel"), the int "isCombat" that makes the
// loader choose the combat level, and then `body` (more declarations and functions). Header
// only.
#pragma once

#include <string>

#include "tests/support/location_builder.h"

inline std::string CombatLevelScriptText(const std::string& body = "") {
  return LocationBuilder::LevelScript(
      "int isCombat;\n"
      "float centerX; float centerY; float centerZ; float rotation; float width; float height;\n"
      "int xSize; int ySize; int turnNo; int killedEnemies; int levelMode; int "
      "bossmonsterLevel;\n" +
      body);
}
