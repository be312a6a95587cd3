// Walk maps (".wm", ".wm2") and animation-path files (".ap") built in code, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell as the file stores it: a flags byte (bit 0 walkable, bit 1 link start, bit 2 link
// end, bits 3..5 floor tag) and a signed 16-bit height.
struct WalkMapFixtureCell {
  uint8_t flags = 0;
  int16_t height = 0;
};

class WalkMapWriter {
 public:
  WalkMapWriter(uint32_t width, uint32_t height);
  // Rows of text, one character a cell: '.' walkable, '#' not; 'S' and 'E' walkable link start
  // and end cells, 'B' both. Every row as long as the first.
  static WalkMapWriter FromRows(const std::vector<std::string>& rows);

  WalkMapWriter& Set(uint32_t x, uint32_t y, WalkMapFixtureCell cell);
  WalkMapWriter& Walkable(uint32_t x, uint32_t y, bool walkable = true);
  WalkMapWriter& Tag(uint32_t x, uint32_t y, int tag);
  WalkMapWriter& Height(uint32_t x, uint32_t y, int16_t height);
  WalkMapWriter& Link(uint32_t x, uint32_t y, bool start, bool end);
  // The header claims these sizes instead of the real ones (damaged files).
  WalkMapWriter& HeaderSize(uint32_t width, uint32_t height);

  const WalkMapFixtureCell& At(uint32_t x, uint32_t y) const { return cells_[y * width_ + x]; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // The file's bytes, cut to `keep` bytes when that is smaller.
  std::string Bytes(size_t keep = SIZE_MAX) const;

 private:
  uint32_t width_, height_;
  uint32_t headerWidth_, headerHeight_;
  std::vector<WalkMapFixtureCell> cells_;
};

struct ApFixturePoint {
  int32_t x = 0, y = 0;
  float value = 0.0f;
  int32_t height = 0;
};

struct ApFixturePath {
  std::string name;
  int32_t sx = 0, sy = 0, dx = 0, dy = 0;
  std::vector<ApFixturePoint> points;
};

// The text of an ".ap" file in the form the game writes it, with "\n" or "\r\n" line ends.
std::string ApText(const std::vector<ApFixturePath>& paths, const std::string& lineEnd = "\n");
