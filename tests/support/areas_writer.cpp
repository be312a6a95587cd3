/*
 * Prints area descriptions as text, the counts taken from the vectors themselves so that they
 * match the lines that follow.
 */
#include "tests/support/areas_writer.h"

#include <cstdio>

namespace {

// The angle prints with six decimals: {10, 20} gives "10,20,0.000000".
std::string PointText(const AreaPointSource& point) {
  char text[96];
  snprintf(text, sizeof text, "%d,%d,%f\r\n", point.x, point.y, double(point.angle));
  return text;
}

}  // namespace

std::string AreasFileText(const std::vector<AreaSource>& areas) {
  std::string text = "areaCnt=" + std::to_string(areas.size()) + "\r\n";
  for (const AreaSource& area : areas) {
    text += "areaName: " + area.name + "\r\n";
    text += "pointCnt=" + std::to_string(area.points.size()) + "\r\n";
    for (const AreaPointSource& point : area.points) text += PointText(point);
    if (area.hasControlPoint) text += "controlPoint: " + PointText(area.controlPoint);
  }
  return text;
}

AreaSource RectangleArea(const std::string& name, int32_t left, int32_t top, int32_t right,
                         int32_t bottom) {
  AreaSource area;
  area.name = name;
  area.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // Integer halves drop the fraction, so sides at 0 and 5 put the centre at 2.
  area.controlPoint = {(left + right) / 2, (top + bottom) / 2};
  return area;
}
