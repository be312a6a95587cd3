/*
 * Builds walk maps as bytes and animation paths as text. WalkMapWriter keeps its cells row by row;
 * the setters change one cell and return the writer for chaining, and Bytes writes out the header
 * and the cells. The size in the header is held apart from the real one, so HeaderSize changes
 * what the file claims and not how many cells it carries. ApText is independent of the writer.
 */
#include "tests/support/walk_map_writer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

WalkMapWriter::WalkMapWriter(uint32_t width, uint32_t height)
    : width_(width),
      height_(height),
      headerWidth_(width),
      headerHeight_(height),
      cells_(size_t(width) * height) {}

WalkMapWriter WalkMapWriter::FromRows(const std::vector<std::string>& rows) {
  uint32_t width = rows.empty() ? 0 : uint32_t(rows[0].size());
  WalkMapWriter writer(width, uint32_t(rows.size()));
  for (uint32_t y = 0; y < rows.size(); ++y) {
    if (rows[y].size() != width) throw std::invalid_argument("walk-map rows differ in length");
    for (uint32_t x = 0; x < width; ++x) {
      char c = rows[y][x];
      if (c == '#') continue;
      writer.Walkable(x, y);
      // Link sets both link bits at once, so the other one is read back and passed in again. A 'B'
      // passes both tests: the first call gives flags 3, the second keeps the start bit and gives
      // 7.
      if (c == 'S' || c == 'B') writer.Link(x, y, true, writer.At(x, y).flags & 4);
      if (c == 'E' || c == 'B') writer.Link(x, y, writer.At(x, y).flags & 2, true);
    }
  }
  return writer;
}

WalkMapWriter& WalkMapWriter::Set(uint32_t x, uint32_t y, WalkMapFixtureCell cell) {
  // Only the combined index is checked, so x must stay below the width: at width 4, (5, 0) would
  // reach the same cell as (1, 1). Beyond the last cell at() throws.
  cells_.at(size_t(y) * width_ + x) = cell;
  return *this;
}

WalkMapWriter& WalkMapWriter::Walkable(uint32_t x, uint32_t y, bool walkable) {
  WalkMapFixtureCell& cell = cells_.at(size_t(y) * width_ + x);
  cell.flags = uint8_t((cell.flags & ~1) | (walkable ? 1 : 0));
  return *this;
}

WalkMapWriter& WalkMapWriter::Tag(uint32_t x, uint32_t y, int tag) {
  WalkMapFixtureCell& cell = cells_.at(size_t(y) * width_ + x);
  // Replaces bits 3 to 5 and keeps the walkable and link bits. Tag 5 sets 0x28; tag 9 wraps to 1.
  cell.flags = uint8_t((cell.flags & ~0x38) | ((tag & 7) << 3));
  return *this;
}

WalkMapWriter& WalkMapWriter::Height(uint32_t x, uint32_t y, int16_t height) {
  cells_.at(size_t(y) * width_ + x).height = height;
  return *this;
}

WalkMapWriter& WalkMapWriter::Link(uint32_t x, uint32_t y, bool start, bool end) {
  WalkMapFixtureCell& cell = cells_.at(size_t(y) * width_ + x);
  cell.flags = uint8_t((cell.flags & ~6) | (start ? 2 : 0) | (end ? 4 : 0));
  return *this;
}

WalkMapWriter& WalkMapWriter::HeaderSize(uint32_t width, uint32_t height) {
  headerWidth_ = width;
  headerHeight_ = height;
  return *this;
}

std::string WalkMapWriter::Bytes(size_t keep) const {
  std::string bytes;
  auto put = [&bytes](uint32_t value, int count) {
    // Lowest byte first on every host: 258 in four bytes becomes 2, 1, 0, 0.
    for (int i = 0; i < count; ++i) bytes.push_back(char((value >> (8 * i)) & 0xFF));
  };
  put(headerWidth_, 4);
  put(headerHeight_, 4);
  // Each cell takes 3 bytes with no padding, so a 2x2 map has 8 + 12 = 20 bytes. A height of -2 is
  // stored as FE FF.
  for (const WalkMapFixtureCell& cell : cells_) {
    put(cell.flags, 1);
    put(uint16_t(cell.height), 2);
  }
  if (keep < bytes.size()) bytes.resize(keep);
  return bytes;
}

std::string ApText(const std::vector<ApFixturePath>& paths, const std::string& lineEnd) {
  std::string text = "pathCnt=" + std::to_string(paths.size()) + lineEnd;
  char line[256];
  for (const ApFixturePath& path : paths) {
    text += "pathName: " + path.name + lineEnd;
    // Only numbers pass through the fixed buffer; the path's name is appended as a string, so its
    // length has no limit here.
    snprintf(line, sizeof line, "    link: sx %d, sy %d, dx %d, dy %d", path.sx, path.sy, path.dx,
             path.dy);
    text += line + lineEnd;
    text += "    pointCnt=" + std::to_string(path.points.size()) + lineEnd;
    for (const ApFixturePoint& point : path.points) {
      // %f writes six decimals, so 0.5 appears as 0.500000.
      snprintf(line, sizeof line, "        %d,%d,%f,%d", point.x, point.y, double(point.value),
               point.height);
      text += line + lineEnd;
    }
    text += lineEnd;
  }
  return text;
}
