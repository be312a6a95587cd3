/*
 * Writes a map as text: the placement values, the grid size, the rows and then the height list,
 * with blank lines between the sections. Rows and sizes are written as held, without being checked
 * against each other.
 */
#include "tests/support/combat_map_text.h"

#include <cstdio>

CombatMapText OpenCombatMap(int32_t width, int32_t height) {
  CombatMapText map;
  map.width = width;
  map.height = height;
  map.rows.assign(size_t(height), std::string(size_t(width), '.'));
  return map;
}

CombatMapText CombatMapOfRows(const std::vector<std::string>& rows) {
  CombatMapText map;
  map.rows = rows;
  map.height = int32_t(rows.size());
  map.width = rows.empty() ? 0 : int32_t(rows[0].size());
  return map;
}

std::string CombatMapFileText(const CombatMapText& map) {
  const std::string& end = map.lineEnd;
  // The value goes through a variadic call, so its type must match the format: %f with a double,
  // %d with an int32_t. A rotation of 1.5 gives "rotation=1.500000".
  auto line = [&](const char* format, auto value) {
    char text[128];
    snprintf(text, sizeof text, format, value);
    return std::string(text) + end;
  };
  std::string text =
      line("centerX=%f", double(map.centerX)) + line("centerY=%f", double(map.centerY)) +
      line("centerZ=%f", double(map.centerZ)) + line("rotation=%f", double(map.rotation)) +
      line("xSize=%f", double(map.xSize)) + line("ySize=%f", double(map.ySize)) + end +
      line("width=%d", map.width) + line("height=%d", map.height) + end;
  for (const std::string& row : map.rows) text += row + end;
  // Only the printed number changes: with two heights and heightCount 5, the text says 5 but two
  // lines follow.
  int32_t count = map.heightCount != -1 ? map.heightCount : int32_t(map.heights.size());
  text += end + line("heightCnt=%d", count);
  for (const CombatMapHeight& h : map.heights) {
    char entry[64];
    snprintf(entry, sizeof entry, "%d %d %d", h.col, h.row, h.value);
    text += entry + end;
  }
  return text;
}
