// The named points file: fields, bounds and damaged lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "main/script/scriptlets/scriptlet.h"
#include "tests/support/scriptlet_data.h"

namespace {

// Parses the text from memory into a fresh Scriptlet and writes out at most the first four points
// as name:x,y,angle, each with a trailing space that the expected strings carry too. The count
// handed back is the full one, so a caller can check totals beyond those four.
std::string Parsed(const std::string& text, int32_t* count = nullptr) {
  auto s = std::make_unique<Scriptlet>();
  DStream stream;
  stream.OpenMemory(text.data(), int32_t(text.size()), 0);
  ParseScriptletPoints(*s, stream);
  if (count != nullptr) *count = s->pointCount;
  std::string out;
  for (int32_t i = 0; i < s->pointCount && i < 4; ++i) {
    char line[96];
    snprintf(line, sizeof line, "%s:%d,%d,%.2f ", s->points[i].name, s->points[i].x, s->points[i].y,
             double(s->points[i].angle));
    out += line;
  }
  return out;
}

// A line needs three commas to count: "gate,10,20" is skipped, while "a,,," gives zeros for its
// empty fields. Names keep 15 characters, whole numbers clamp to the int32 range, inf becomes 0,
// and a line with a NUL byte inside its name gives no point.
TEST(ScriptletPoints, LinesGiveNameXYAndAngleAndShortLinesAreSkipped) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {CrLfLines({"gate,10,20,1.5", "door,-3,4,-0.25"}), "gate:10,20,1.50 door:-3,4,-0.25 "},
      {CrLfLines({"", "gate,10,20", "x", "a,,,", "b,1,2,3,extra"}), "a:0,0,0.00 b:1,2,3.00 "},
      {CrLfLines({"averyveryverylongpointname,1,2,0"}), "averyveryverylo:1,2,0.00 "},
      {CrLfLines({"big,99999999999,-99999999999,inf"}), "big:2147483647,-2147483648,0.00 "},
      {"last,1,2,0.5", "last:1,2,0.50 "},  // no line end
      {std::string("nul\0,1,2,3", 10), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), c.expected) << c.text;
}

TEST(ScriptletPoints, PointsPast256AreIgnoredAndNamesMatchWithoutCase) {
  std::vector<ScriptletPointSource> points;
  for (int32_t i = 0; i < 300; ++i) points.push_back({"p" + std::to_string(i), i, i, 0.0f});
  int32_t count = 0;
  Parsed(ScriptletPointsText(points), &count);
  EXPECT_EQ(count, kScriptletPointCapacity);

  // Both lines match "GATE", and x is 1 because the first in file order wins. The shorter "gat"
  // finds nothing, since whole names are compared.
  auto s = std::make_unique<Scriptlet>();
  std::string text = CrLfLines({"Gate,1,2,0", "gate,3,4,0"});
  DStream stream;
  stream.OpenMemory(text.data(), int32_t(text.size()), 0);
  ParseScriptletPoints(*s, stream);
  const ScriptletPoint* found = FindScriptletPoint(*s, "GATE");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->x, 1);
  EXPECT_EQ(FindScriptletPoint(*s, "gat"), nullptr);
  EXPECT_EQ(FindScriptletPoint(*s, nullptr), nullptr);
}

}  // namespace
