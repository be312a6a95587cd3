// The notation of the class table's patterns and masks (weapon_class_shape.h), read token by
// token. The table is our own data, so anything it does not say well is an assertion.
#include "main/weapons/weapon_class_shape.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/rdzen/log.h"

namespace {

constexpr const char* kSource = "main/weapons/weapon_class_shape.cpp";
// How far a row mask runs to each side of the attacked tile: 81 offsets from -40 to 40, or 80 once
// the skipped one is left out.
constexpr int32_t kIonReach = 40;

// Marked noreturn so that callers such as DirectionNamed may end on it without a return value. The
// text is static so that it stays valid beyond this frame, and snprintf cuts it to the buffer.
[[noreturn]] void Broken(const char* what, std::string_view detail) {
  static char text[256];
  snprintf(text, sizeof text, "weapon class %s: %.*s", what, int(detail.size()), detail.data());
  RaiseAssert(text, kSource, __LINE__);
}

// The distance selects the cell's percentage and need not match its index in the line: a fan's
// side lines begin at distance 2.
struct Cell {
  int32_t dx, dy;
  int32_t distance;  // 1 for the first cell of a line from the attacker's side
};

// A line still waiting for its modifiers; PatternBuilder::Flush turns it into entries.
struct Line {
  std::vector<Cell> cells;
  int32_t mask = 0;
  bool unchained = false;
};

struct Direction {
  int32_t sx, sy;
};
constexpr Direction kFourWays[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr Direction kDiagonals[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// The same four ways as kFourWays but with y first. The order decides the order of the entries and
// which line each value of a per-line m: list reaches.
constexpr Direction kFanWays[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
// The straight neighbours must stay first, because n4 takes the first four of these and n8 takes
// all eight.
constexpr Cell kNeighbours8[] = {{1, 0, 1}, {-1, 0, 1},  {0, 1, 1},  {0, -1, 1},
                                 {1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}};
constexpr Cell kRing2[] = {{2, 0, 1}, {2, 1, 1}, {-1, 0, 1}, {-1, 1, 1},
                           {0, 2, 1}, {1, 2, 1}, {0, -1, 1}, {1, -1, 1}};

// A cursor over one token.
class Reader {
 public:
  Reader(std::string_view token, const char* what) : text_(token), what_(what) {}
  bool Done() const { return at_ >= text_.size(); }
  // Moves the cursor only on a match, so alternatives can be tried one after another on the same
  // token.
  bool Take(std::string_view prefix) {
    if (text_.substr(at_, prefix.size()) != prefix) return false;
    at_ += prefix.size();
    return true;
  }
  void Expect(std::string_view prefix) {
    if (!Take(prefix))
      Broken(what_, std::string("expected ") + std::string(prefix) + " in " + std::string(text_));
  }
  int32_t Int() {
    // strtol needs a terminated string, which a view does not promise, hence the copy. It stops at
    // the first character that is no digit: "-3..3" gives -3 and leaves "..3" for the caller.
    const std::string rest(text_.substr(at_));
    char* end = nullptr;
    const long value = strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str()) Broken(what_, "expected a number in " + std::string(text_));
    at_ += size_t(end - rest.c_str());
    return int32_t(value);
  }
  // a/b/c...
  std::vector<int32_t> List() {
    std::vector<int32_t> values = {Int()};
    while (Take("/")) values.push_back(Int());
    return values;
  }
  Cell Tuple() {
    Expect("(");
    const int32_t dx = Int();
    Expect(",");
    const int32_t dy = Int();
    Expect(")");
    return {dx, dy, 1};
  }
  void End() {
    if (!Done()) Broken(what_, "unexpected text in " + std::string(text_));
  }

 private:
  std::string_view text_;
  const char* what_;
  size_t at_ = 0;
};

// The tokens are views into the given text, so it must outlive them. Null, empty or blank text
// gives no tokens, which makes an empty pattern rather than an error.
std::vector<std::string_view> Tokens(const char* text) {
  std::vector<std::string_view> tokens;
  std::string_view rest = text != nullptr ? text : "";
  while (!rest.empty()) {
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    // The last token has no blank after it; find then answers npos, and the minimum turns that
    // into the rest of the text.
    const size_t end = std::min(rest.find(' '), rest.size());
    tokens.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return tokens;
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// The cells from `from` to `to`, straight or diagonal.
std::vector<Cell> Segment(Cell from, Cell to, const char* what) {
  const int32_t ddx = to.dx - from.dx, ddy = to.dy - from.dy;
  // Other slopes would not step through whole cells: (0,0)..(2,1) has no single next cell.
  if (ddx != 0 && ddy != 0 && std::abs(ddx) != std::abs(ddy))
    Broken(what, "a segment neither straight nor diagonal");
  // Both ends count. For (0,-1)..(0,-5) the spans are 0 and 4, so five cells come out with
  // distances 1 to 5; equal ends give one cell.
  const int32_t length = std::max(std::abs(ddx), std::abs(ddy)) + 1;
  std::vector<Cell> cells;
  cells.reserve(size_t(length));
  for (int32_t i = 0; i < length; ++i)
    cells.push_back({from.dx + Sign(ddx) * i, from.dy + Sign(ddy) * i, i + 1});
  return cells;
}

// Numbers each cell by k and not from 1, so a line starting at 2 takes its percentages from the
// second value on. The side shift moves the line without changing its distances.
Line Straight(Direction d, int32_t first, int32_t last, Direction side = {0, 0}) {
  Line line;
  for (int32_t k = first; k <= last; ++k)
    line.cells.push_back({d.sx * k + side.sx, d.sy * k + side.sy, k});
  return line;
}

// Works in two stages: group_ holds the lines of the latest token while modifiers may still change
// them, and the next non-modifier token or Finish writes them to entries_. Finish must come last,
// since without it the final group would be lost and it moves the entries out.
class PatternBuilder {
 public:
  explicit PatternBuilder(const char* what) : what_(what) {}

  void Token(std::string_view token) {
    Reader r(token, what_);
    // Modifiers return before the Flush below because they change the group that is still pending.
    if (r.Take("p:")) return Percentages(r.List());
    if (r.Take("m:")) return Masks(r.List());
    if (token == "u") {
      for (Line& line : group_) line.unchained = true;
      return;
    }
    Flush();
    if (r.Take("W")) {
      const int32_t kind = r.Int();
      r.End();
      // A marker goes straight into the entries, ahead of the lines that follow it, and modifiers
      // do not reach it. Its kind sits in the field where a line's cell carries its mask.
      Add({0, 0, kPatternWideMarker, uint8_t(kind), 0});
    } else if (token == "n4" || token == "n8") {
      for (size_t i = 0; i < (token == "n4" ? 4u : 8u); ++i) Single(kNeighbours8[i]);
    } else if (token == "ring2") {
      for (const Cell& cell : kRing2) Single(cell);
    } else if (r.Take("lines:") || r.Take("lines8:")) {
      const int32_t reach = r.Int();
      r.End();
      for (Direction d : kFourWays) group_.push_back(Straight(d, 1, reach));
      if (token.starts_with("lines8"))
        for (Direction d : kDiagonals) group_.push_back(Straight(d, 1, reach));
    } else if (r.Take("fan:")) {
      Fan(r.Int());
      r.End();
    } else if (r.Take("sq:")) {
      Square(r);
    } else {
      // Unknown tokens also end up here, where Tuple asserts on the missing bracket.
      const Cell from = r.Tuple();
      const Cell to = r.Take("..") ? r.Tuple() : from;
      r.End();
      group_.push_back({Segment(from, to, what_)});
    }
  }

  std::vector<AttackPatternEntry> Finish() {
    Flush();
    return std::move(entries_);
  }

 private:
  void Single(Cell cell) { group_.push_back({{cell}}); }

  void Fan(int32_t reach) {
    for (Direction d : kFanWays) {
      // The side step is across the direction: {1, 0} for the y ways, {0, 1} for the x ways. With
      // fan:5 each way has 5 + 4 + 4 = 13 cells, 52 in total.
      const Direction side = {d.sy != 0 ? 1 : 0, d.sx != 0 ? 1 : 0};
      group_.push_back(Straight(d, 1, reach));
      group_.push_back(Straight(d, 2, reach, side));
      group_.push_back(Straight(d, 2, reach, {-side.sx, -side.sy}));
    }
  }

  void Square(Reader& r) {
    const int32_t low = r.Int();
    r.Expect("..");
    const int32_t high = r.Int();
    int32_t skipLow = 1, skipHigh = 0;  // an empty range skips nothing
    if (r.Take("/")) {
      skipLow = r.Int();
      r.Expect("..");
      skipHigh = r.Int();
    }
    r.End();
    // A cell is left out only if both coordinates fall in the skipped range. So sq:-10..11/0..1
    // gives 22 x 22 - 4 = 480 cells, while sq:-3..3 keeps all 49, its centre included.
    auto skipped = [&](int32_t v) { return v >= skipLow && v <= skipHigh; };
    for (int32_t dx = low; dx <= high; ++dx)
      for (int32_t dy = low; dy <= high; ++dy)
        if (!(skipped(dx) && skipped(dy))) Single({dx, dy, 1});
  }

  void Percentages(const std::vector<int32_t>& byDistance) {
    if (group_.empty()) Broken(what_, "percentages without a line");
    percentages_ = byDistance;
  }

  void Masks(const std::vector<int32_t>& masks) {
    if (masks.size() != 1 && masks.size() != group_.size())
      Broken(what_, "masks that do not match the lines");
    // One value covers the whole group, otherwise they pair up in order: after lines:6, m:1/1/0/0
    // gives mask 1 to +x and -x and mask 0 to +y and -y.
    for (size_t i = 0; i < group_.size(); ++i)
      group_[i].mask = masks.size() == 1 ? masks[0] : masks[i];
  }

  void Flush() {
    for (const Line& line : group_) {
      if (line.mask < 0 || line.mask >= kAreaMaskCount) Broken(what_, "a mask out of 0..3");
      for (size_t i = 0; i < line.cells.size(); ++i) {
        const Cell& c = line.cells[i];
        // The first cell starts the line and the rest continue it; with u each cell is a start of
        // its own.
        const bool starts = i == 0 || line.unchained;
        Add({int8_t(c.dx), int8_t(c.dy), starts ? kPatternLineStart : kPatternLineContinues,
             uint8_t(line.mask), uint8_t(Percentage(c.distance))});
      }
    }
    group_.clear();
    // Cleared with the group so that the next token is back at 100 percent unless it brings its
    // own list.
    percentages_.clear();
  }

  int32_t Percentage(int32_t distance) const {
    if (percentages_.empty()) return 100;
    if (distance < 1 || size_t(distance) > percentages_.size())
      Broken(what_, "a line longer than its percentages");
    // Distance counts from 1: with p:100/100/100/75/50/25 a cell at distance 4 reads index 3,
    // which is 75.
    return percentages_[size_t(distance - 1)];
  }

  // Entries go in through here alone, so this check also bounds the copy in ApplyWeaponClassShape,
  // which makes none itself.
  void Add(const AttackPatternEntry& entry) {
    if (entries_.size() >= size_t(kAttackPatternCapacity))
      Broken(what_, "a pattern past its capacity");
    entries_.push_back(entry);
  }

  const char* what_;
  std::vector<AttackPatternEntry> entries_;
  std::vector<Line> group_;
  std::vector<int32_t> percentages_;
};

Direction DirectionNamed(std::string_view name, const char* what) {
  if (name == "+x") return {1, 0};
  if (name == "-x") return {-1, 0};
  if (name == "+y") return {0, 1};
  if (name == "-y") return {0, -1};
  Broken(what, "unknown direction " + std::string(name));
}

// Writes tiles directly into the shape. A "k:" token selects the mask that receives the tiles
// after it, so tiles before the first one are an error.
class MaskBuilder {
 public:
  MaskBuilder(WeaponClassShape& shape, const char* what) : shape_(shape), what_(what) {}

  void Token(std::string_view token) {
    Reader r(token, what_);
    if (token.size() == 2 && token[1] == ':' && token[0] >= '0' && token[0] <= '3') {
      mask_ = token[0] - '0';
    } else if (token == "self") {
      Add(0, 0);
    } else if (token == "3x3" || token == "ring8") {
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if (token == "3x3" || dx != 0 || dy != 0) Add(dx, dy);
    } else if (token == "plus") {
      for (const Cell& c : {Cell{0, 0, 1}, {-1, 0, 1}, {1, 0, 1}, {0, -1, 1}, {0, 1, 1}})
        Add(c.dx, c.dy);
    } else if (r.Take("cone:")) {
      Cone(token.substr(5));
    } else if (r.Take("row:")) {
      Row(token.substr(4));
    } else if (r.Take("diamond:")) {
      const int32_t reach = r.Int();
      r.Expect("/");
      const int32_t sum = r.Int();
      r.End();
      // For diamond:3/4 the rows from dy = 3 down to -3 hold 3, 5, 7, 7, 7, 5 and 3 tiles, 37 in
      // all.
      for (int32_t dy = reach; dy >= -reach; --dy)
        for (int32_t dx = -reach; dx <= reach; ++dx)
          if (std::abs(dx) + std::abs(dy) <= sum) Add(dx, dy);
    } else {
      const Cell from = r.Tuple();
      const Cell to = r.Take("..") ? r.Tuple() : from;
      r.End();
      for (const Cell& c : Segment(from, to, what_)) Add(c.dx, c.dy);
    }
  }

 private:
  // cone:D/N/E
  void Cone(std::string_view text) {
    const Direction d = DirectionNamed(text.substr(0, 2), what_);
    Reader r(text.substr(2), what_);
    r.Expect("/");
    const int32_t depth = r.Int();
    r.Expect("/");
    const int32_t extra = r.Int();
    r.End();
    // Each row is two tiles wider than the one before. Depth 2 gives 1 + 3 + 5 = 9 tiles with E =
    // 0, and 2 + 4 + 6 = 12 with E = 1, the extra tile lying on the positive side.
    for (int32_t k = 0; k <= depth; ++k)
      for (int32_t j = -k; j <= k + extra; ++j)
        Add(d.sx * k + (d.sx == 0 ? j : 0), d.sy * k + (d.sy == 0 ? j : 0));
  }

  // row:A/S
  void Row(std::string_view text) {
    const bool across = text.starts_with("x");
    if (!across && !text.starts_with("y")) Broken(what_, "a row neither x nor y");
    Reader r(text.substr(1), what_);
    r.Expect("/");
    const int32_t skip = r.Int();
    r.End();
    for (int32_t d = -kIonReach; d <= kIonReach; ++d)
      if (d != skip) Add(across ? d : 0, across ? 0 : d);
  }

  void Add(int32_t dx, int32_t dy) {
    if (mask_ < 0) Broken(what_, "a tile before its mask");
    std::vector<AreaMaskOffset>& mask = shape_.masks[mask_];
    if (mask.size() >= size_t(kAreaMaskCapacity)) Broken(what_, "a mask past its capacity");
    mask.push_back({int8_t(dx), int8_t(dy)});
  }

  WeaponClassShape& shape_;
  const char* what_;
  int32_t mask_ = -1;
};

}  // namespace

WeaponClassShape BuildWeaponClassShape(const char* pattern, const char* masks, const char* what) {
  WeaponClassShape shape;
  PatternBuilder entries(what);
  for (std::string_view token : Tokens(pattern)) entries.Token(token);
  // Finish flushes the last token's lines, so it has to follow the loop.
  shape.pattern = entries.Finish();
  MaskBuilder tiles(shape, what);
  for (std::string_view token : Tokens(masks)) tiles.Token(token);
  return shape;
}

void ApplyWeaponClassShape(const WeaponClassShape& shape, Weapon& weapon) {
  // The counts mark what is valid: array elements beyond them keep their old contents, and a mask
  // the notation does not mention gets count 0.
  weapon.attackPatternCount = int32_t(shape.pattern.size());
  std::copy(shape.pattern.begin(), shape.pattern.end(), weapon.attackPattern);
  for (int32_t m = 0; m < kAreaMaskCount; ++m) {
    weapon.areaMaskCounts[m] = int32_t(shape.masks[m].size());
    std::copy(shape.masks[m].begin(), shape.masks[m].end(), weapon.areaMasks[m]);
  }
}
