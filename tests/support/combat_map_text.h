// ".cm" combat map texts built in code, for tests: the lines the map's writer produces, with
// knobs for the damaged forms (other sizes, short or missing rows, heights outside the grid, a
// count that runs past the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CombatMapHeight {
  int32_t col, row, value;
};

struct CombatMapText {
  float centerX = 0.0f, centerY = 0.0f, centerZ = 0.0f;
  float rotation = 0.0f;
  float xSize = 1.0f, ySize = 1.0f;
  int32_t width = 0, height = 0;
  // Row 0 first: 'O' an unusable cell, any other character a usable one.
  std::vector<std::string> rows;
  std::vector<CombatMapHeight> heights;
  int32_t heightCount = -1;  // written instead of the number of heights when not -1
  std::string lineEnd = "\n";
};

// Every cell usable: `height` rows of `width` dots.
CombatMapText OpenCombatMap(int32_t width, int32_t height);
// Rows from a picture: the rows as given, the sizes from their count and the first's length.
CombatMapText CombatMapOfRows(const std::vector<std::string>& rows);
std::string CombatMapFileText(const CombatMapText& map);
