// Areas files built in code: the text the game's areas reader takes (and its editor writes),
// one area after another, with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AreaPointSource {
  int32_t x, y;
  float angle = 0.0f;
};

struct AreaSource {
  std::string name;
  std::vector<AreaPointSource> points;
  // Without a control point the reader takes the mean of the points.
  bool hasControlPoint = true;
  AreaPointSource controlPoint = {0, 0, 0.0f};
};

// "areaCnt=N", then per area its name, point count, "x,y,angle" lines and control point, in
// the editor's three-value forms.
std::string AreasFileText(const std::vector<AreaSource>& areas);
// A rectangle from (left, top) to (right, bottom), clockwise from its top-left corner, with
// its control point at the centre.
AreaSource RectangleArea(const std::string& name, int32_t left, int32_t top, int32_t right,
                         int32_t bottom);
