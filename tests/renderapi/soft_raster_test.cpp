#include "renderapi/soft_raster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/renderapi/raster_fixture.h"

namespace {

constexpr uint16_t kClear = 0x1234;
constexpr uint16_t kWhite = 0xFFFF;

// Depth test on, depth write off: the only state in which untextured triangles draw.
void FlatState() {
  ResetRaster();
  SetRasterDepthWrite(0);
}

TEST(SoftRaster, TriangleCoverageSkipsBottomRowAndRightEnd) {
  RasterTarget target(10, 10);
  target.Bind();
  FlatState();
  DrawRasterTriangle(V(0, 0), V(8, 0), V(0, 8));
  EXPECT_EQ(target.Coverage(),
            "########..\n"
            "#######...\n"
            "######....\n"
            "#####.....\n"
            "####......\n"
            "###.......\n"
            "##........\n"
            "#.........\n"
            "..........\n"
            "..........\n");
  EXPECT_EQ(target.Pixel(0, 0), kWhite);
  EXPECT_TRUE(target.GuardsIntact());
}

TEST(SoftRaster, OrderAndWindingDoNotMatter) {
  RasterTarget first(10, 10), second(10, 10);
  FlatState();
  first.Bind();
  DrawRasterTriangle(V(1, 1), V(9, 3), V(4, 9));
  second.Bind();
  DrawRasterTriangle(V(4, 9), V(9, 3), V(1, 1));
  EXPECT_EQ(first.Coverage(), second.Coverage());
  EXPECT_GT(first.CountChanged(), 20);
}

TEST(SoftRaster, TrianglesOnOneRowDrawNothing) {
  RasterTarget target(10, 10, 0, kClear);
  target.Bind();
  FlatState();
  DrawRasterTriangle(V(0, 4), V(5, 4), V(9, 4));
  DrawFlatTriangle(V(0, 4), V(5, 4), V(9, 4));
  EXPECT_EQ(target.CountChanged(), 0);
}

TEST(SoftRaster, SharedEdgeIsCoveredOnce) {
  RasterTarget target(12, 12, 0, 0);
  target.Bind();
  ResetRaster();
  TestTexture keyed(0, 0, 1, 0, false);
  keyed.table[1] = 0x8000;  // 16 units of red
  BindRasterTexture(&keyed.texture);
  SetRasterDepthTest(0);
  SetRasterDepthWrite(0);
  SetRasterBlend(kRasterBlendAdditive, 0xFF0000);
  DrawRasterTriangle(V(2, 2), V(10, 2), V(10, 10));
  DrawRasterTriangle(V(2, 2), V(10, 10), V(2, 10));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
      // One addition gives 15 units (factor 255/256); two would give 30.
      ASSERT_EQ(target.Pixel(x, y), inside ? 0x7800 : 0) << x << "," << y;
    }
}

TEST(SoftRaster, AlphaLevels) {
  const struct {
    float alpha;
    int32_t level;
  } cases[] = {{1.0f, 11}, {0.0f, 0},   {0.08f, 0},  {0.5f, 5}, {0.55f, 6},
               {2.0f, 11}, {-0.05f, 0}, {-1.0f, -1}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RasterAlphaLevel(c.alpha), c.level) << c.alpha;
}

TEST(SoftRaster, StipplePatternsDrawTheirShareOfPixels) {
  const int32_t drawn[12] = {0, 2, 4, 8, 16, 24, 32, 40, 48, 56, 62, 64};
  ResetRaster();
  for (int level = 0; level < 12; ++level) {
    RasterTarget target(8, 8, 0, kClear);
    target.Bind();
    StippleFillRect(0, 0, 8, 8, kWhite, (level + 0.5f) / 11.5f);
    EXPECT_EQ(target.CountChanged(), drawn[level]) << level;
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(SoftRaster, StippleRowsFollowThePatternBits) {
  RasterTarget target(16, 2, 0, kClear);
  target.Bind();
  ResetRaster();
  StippleFillRect(0, 0, 16, 2, kWhite, 0.55f);  // level 6: rows 0x55, 0xAA
  EXPECT_EQ(target.Coverage(), ".#.#.#.#.#.#.#.#\n#.#.#.#.#.#.#.#.\n");
}

TEST(SoftRaster, StippleRectLeavesTheCurrentPatternAlone) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  FlatState();
  SetRasterAlpha(0.0f);
  StippleFillRect(0, 0, 4, 4, kWhite, 1.0f);
  EXPECT_EQ(target.CountChanged(), 16);
  DrawRasterTriangle(V(0, 0), V(8, 0), V(0, 8));  // empty pattern: nothing
  EXPECT_EQ(target.CountChanged(), 16);
}

enum class Kind { kFlat, kShaded, kKeyed, kHidden };
enum Expect { kNone, kSome, kAll };

struct FillerCase {
  Kind kind;
  int32_t depthTest, depthWrite, blend;
  float alpha;
  Expect pixels;
  bool writesDepth;
};

TEST(SoftRaster, FillerChoiceByState) {
  const FillerCase cases[] = {
      {Kind::kFlat, 1, 0, 0, 1.0f, kAll, false},
      {Kind::kFlat, 1, 0, 0, 0.5f, kSome, false},
      {Kind::kFlat, 1, 1, 0, 1.0f, kNone, false},
      {Kind::kFlat, 0, 0, 0, 1.0f, kNone, false},
      {Kind::kShaded, 1, 1, 0, 1.0f, kAll, true},
      {Kind::kShaded, 1, 1, 0, 0.5f, kSome, true},
      {Kind::kShaded, 0, 1, 0, 1.0f, kNone, false},
      {Kind::kShaded, 1, 0, 0, 1.0f, kAll, false},
      {Kind::kShaded, 1, 0, 0, 0.5f, kSome, false},
      {Kind::kShaded, 0, 0, 0, 1.0f, kAll, false},
      {Kind::kShaded, 0, 0, 0, 0.5f, kNone, false},
      {Kind::kShaded, 1, 1, 3, 1.0f, kAll, true},
      {Kind::kShaded, 1, 1, 0, 0.0f, kNone, false},
      {Kind::kKeyed, 1, 0, 0, 1.0f, kAll, false},  // one level: drawn at level 0
      {Kind::kKeyed, 1, 0, 0, 0.5f, kSome, false},
      {Kind::kKeyed, 1, 1, 0, 1.0f, kNone, false},
      {Kind::kKeyed, 1, 0, 2, 1.0f, kNone, false},
      {Kind::kKeyed, 1, 0, 3, 1.0f, kAll, false},
      {Kind::kKeyed, 0, 0, 3, 1.0f, kAll, false},
      {Kind::kKeyed, 0, 0, 0, 1.0f, kNone, false},
      {Kind::kHidden, 1, 1, 0, 1.0f, kNone, false},
      {Kind::kHidden, 1, 0, 3, 1.0f, kNone, false},
  };
  TestTexture shaded(2, 2, 1, kKeyNone, true);
  TestTexture keyed(2, 2, 1, 0, false);
  TestTexture hidden(2, 2, 1, kKeyHidden, true);
  const int32_t covered = 136;  // rows 0..15 of a 16-pixel right triangle
  for (const FillerCase& c : cases) {
    RasterTarget target(16, 16, 0, kClear);
    target.Bind();
    ResetRaster();
    const SoftwareTexture* texture[] = {nullptr, &shaded.texture, &keyed.texture, &hidden.texture};
    BindRasterTexture(texture[static_cast<int>(c.kind)]);
    SetRasterDepthTest(c.depthTest);
    SetRasterDepthWrite(c.depthWrite);
    SetRasterBlend(c.blend, 0xFFFFFF);
    SetRasterAlpha(c.alpha);
    DrawRasterTriangle(V(0, 0, 100, 0, 0), V(16, 0, 100, 3, 0), V(0, 16, 100, 0, 3));
    int32_t changed = target.CountChanged();
    Expect got = changed == 0 ? kNone : (changed == covered ? kAll : kSome);
    SCOPED_TRACE(testing::Message()
                 << "kind " << static_cast<int>(c.kind) << " test " << c.depthTest << " write "
                 << c.depthWrite << " blend " << c.blend << " alpha " << c.alpha);
    EXPECT_EQ(got, c.pixels) << changed;
    EXPECT_EQ(target.CountDepth(100) > 0, c.writesDepth);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(SoftRaster, DepthTestPassesNearerOrEqual) {
  RasterTarget target(8, 8, 0, kClear, 100);
  target.Bind();
  ResetRaster();
  TestTexture shaded(2, 2, 1, kKeyNone, true);
  BindRasterTexture(&shaded.texture);
  DrawRasterTriangle(V(0, 0, 101), V(8, 0, 101), V(0, 8, 101));
  EXPECT_EQ(target.CountChanged(), 0);
  DrawRasterTriangle(V(0, 0, 100), V(8, 0, 100), V(0, 8, 100));
  EXPECT_EQ(target.CountChanged(), 36);
  DrawRasterTriangle(V(0, 0, 40), V(8, 0, 40), V(0, 8, 40));
  EXPECT_EQ(target.Depth(0, 0), 40);
  EXPECT_EQ(target.Depth(7, 0), 40);
  EXPECT_EQ(target.Depth(7, 7), 100);  // not covered
}

TEST(SoftRaster, DepthIsInterpolatedAcrossTheSpan) {
  RasterTarget target(16, 2);
  target.Bind();
  ResetRaster();
  TestTexture shaded(2, 2, 1, kKeyNone, true);
  BindRasterTexture(&shaded.texture);
  // Two rows spanning x 0..15 with z from 0 at the left to 65535 at the right.
  DrawRasterTriangle(V(0, 0, 0), V(16, 0, 65535), V(0, 2, 0));
  EXPECT_EQ(target.Depth(0, 0), 0);
  EXPECT_GT(target.Depth(8, 0), 30000);
  EXPECT_LT(target.Depth(8, 0), 36000);
  EXPECT_GT(target.Depth(15, 0), 60000);
}

TEST(SoftRaster, ShadeTableLevels) {
  uint8_t palette[256 * 4] = {};
  palette[4] = 200, palette[5] = 100, palette[6] = 50;
  std::vector<uint32_t> table(kShadedTableWords, 0xDEAD);
  BuildShadeTable(table.data(), palette, 3, 11, 2, 5, 3, 0, 0);
  EXPECT_EQ(table[1], 0u);
  EXPECT_EQ(table[15 * 256 + 1], Rgb565(200, 100, 50));
  EXPECT_EQ(table[7 * 256 + 1], Rgb565(100, 50, 25));
  EXPECT_EQ(table[1 * 256 + 1], Rgb565(25, 12, 6));
  EXPECT_EQ(table[14 * 256 + 1], Rgb565(187, 93, 46));

  std::vector<uint32_t> plain(kShadedTableWords, 0xDEAD);
  BuildShadeTable(plain.data(), palette, 3, 11, 2, 5, 3, 0, 1);
  EXPECT_EQ(plain[1], Rgb565(200, 100, 50));
  EXPECT_EQ(plain[256], 0xDEADu);  // one level only

  std::vector<uint32_t> untouched(kShadedTableWords, 0xDEAD);
  BuildShadeTable(untouched.data(), palette, 3, 11, 2, 5, 3, 0, 2);
  EXPECT_EQ(untouched[1], 0xDEADu);
}

TEST(SoftRaster, IntensityPicksTheShadeLevel) {
  TestTexture shaded(2, 2, 1, kKeyNone, true);  // palette 1 is (40, 235, 72)
  const struct {
    int32_t intensity;
    uint16_t pixel;
  } cases[] = {{15, Rgb565(40, 235, 72)},
               {0, 0},
               {7, Rgb565(20, 117, 36)},
               {99, Rgb565(40, 235, 72)},
               {-5, 0}};
  for (const auto& c : cases) {
    RasterTarget target(8, 8, 0, kClear);
    target.Bind();
    ResetRaster();
    BindRasterTexture(&shaded.texture);
    DrawRasterTriangle(V(0, 0, 10, 0, 0, c.intensity), V(8, 0, 10, 3, 0, c.intensity),
                       V(0, 8, 10, 0, 3, c.intensity));
    EXPECT_EQ(target.Pixel(1, 1), c.pixel) << c.intensity;
  }
}

TEST(SoftRaster, FlatRampColours) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  FlatState();
  BuildColourRamp(255, 128, 0, 3, 11, 2, 5, 3, 0);
  BindRasterRamp();
  DrawFlatTriangle(V(0, 0, 10, 0, 0, 7), V(8, 0, 10, 0, 0, 7), V(0, 8, 10, 0, 0, 7));
  EXPECT_EQ(target.Pixel(0, 0), Rgb565(127, 64, 0));
  DrawFlatTriangle(V(0, 0, 10, 0, 0, 15), V(8, 0, 10, 0, 0, 15), V(0, 8, 10, 0, 0, 15));
  EXPECT_EQ(target.Pixel(0, 0), Rgb565(255, 128, 0));
  DrawFlatTriangle(V(0, 0, 10, 0, 0, 0), V(8, 0, 10, 0, 0, 0), V(0, 8, 10, 0, 0, 0));
  EXPECT_EQ(target.Pixel(0, 0), 0);
  EXPECT_EQ(target.Depth(0, 0), 0xFFFF);  // flat triangles never write depth
}

TEST(SoftRaster, KeyedTexelsAreSkipped) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  ResetRaster();
  SetRasterDepthWrite(0);
  TestTexture keyed(3, 3, 1, 0, false);
  for (int y = 0; y < 8; ++y) keyed.SetTexel(0, y, 0);  // the key in column 0
  BindRasterTexture(&keyed.texture);
  DrawRasterTriangle(V(0, 0, 10, 0, 0), V(8, 0, 10, 7, 0), V(0, 8, 10, 0, 7));
  EXPECT_EQ(target.Pixel(0, 0), kClear);  // u 0 and 0.875: column 0
  EXPECT_EQ(target.Pixel(1, 0), kClear);
  EXPECT_EQ(target.Pixel(2, 0), keyed.table[1]);
}

TEST(SoftRaster, AdditiveBlendSaturatesPerChannel) {
  const struct {
    uint16_t destination, source;
    uint32_t factors;
    uint16_t result;
  } cases[] = {
      {Rgb565(128, 128, 128), 0xFFFF, 0xFFFFFF, 0xFFFF},
      {0x001F, 0x001F, 0xFFFFFF, 0x001F},  // no carry into green
      {0x07E0, 0x07E0, 0xFFFFFF, 0x07E0},  // no carry into red
      {0x0000, 0xFFFF, 0x000000, 0x0000},
      {0x0000, 0x8000, 0xFF0000, 0x7800},
  };
  for (const auto& c : cases) {
    RasterTarget target(4, 4, 0, c.destination);
    target.Bind();
    ResetRaster();
    TestTexture keyed(0, 0, 1, 0, false);
    keyed.table[1] = c.source;
    BindRasterTexture(&keyed.texture);
    SetRasterDepthTest(0);
    SetRasterDepthWrite(0);
    SetRasterBlend(kRasterBlendAdditive, c.factors);
    DrawRasterTriangle(V(0, 0), V(4, 0), V(0, 4));
    EXPECT_EQ(target.Pixel(0, 0), c.result) << std::hex << c.destination << " + " << c.source;
  }
}

// Each level of the 8x8 texture is filled with palette index level + 1.
int32_t LevelDrawn(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                   int32_t levels) {
  RasterTarget target(32, 32, 0, kClear);
  target.Bind();
  ResetRaster();
  TestTexture mipped(3, 3, levels, kKeyNone, true);
  BindRasterTexture(&mipped.texture);
  DrawRasterTriangle(a, b, c);
  for (int32_t index = 1; index <= levels; ++index)
    if (target.Pixel(0, 0) == mipped.table[15 * 256 + index]) return index - 1;
  return -1;
}

TEST(SoftRaster, MipLevelFollowsScreenAgainstTexelLength) {
  // Screen edge BC: 32 squared; texel edge 98, then 18 at level 1.
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(4, 0, 9, 7, 0), V(0, 4, 9, 0, 7), 4), 1);
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(16, 0, 9, 7, 0), V(0, 16, 9, 0, 7), 4), 0);
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(1, 0, 9, 7, 0), V(0, 1, 9, 0, 7), 4), 2);
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(1, 0, 9, 7, 0), V(0, 1, 9, 0, 7), 2), 1);
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 3, 3), V(1, 0, 9, 3, 3), V(0, 1, 9, 3, 3), 4), 0);
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(1, 0, 9, 7, 0), V(0, 1, 9, 0, 7), 1), 0);
}

TEST(SoftRaster, NarrowTextureWithManyLevelsStaysInsideItsTexels) {
  RasterTarget target(4, 4, 0, kClear);
  target.Bind();
  ResetRaster();
  TestTexture narrow(0, 3, 4, kKeyNone, true);  // 1x8, then 1x4, 1x2, 1x1
  BindRasterTexture(&narrow.texture);
  // Level 2 is past the width's exponent: its rows are one texel wide.
  DrawRasterTriangle(V(0, 0, 9, 0, 0), V(1, 0, 9, 0, 7), V(0, 1, 9, 0, 0));
  EXPECT_EQ(target.Pixel(0, 0), narrow.table[15 * 256 + 3]);
}

TEST(SoftRaster, VerticesOutsideTheTargetAreRejected) {
  const RasterVertex outside[][3] = {
      {V(-1, 0), V(8, 0), V(0, 8)},
      {V(0, 0), V(9, 0), V(0, 8)},
      {V(0, 0), V(8, -3), V(0, 8)},
      {V(0, 0), V(8, 0), V(0, 9)},
      {V(0, 0), V(RasterCoordinate(NAN), 0), V(0, 8)},
      {V(0, 0), V(RasterCoordinate(1e30f), 0), V(0, 8)},
  };
  TestTexture shaded(2, 2, 1, kKeyNone, true);
  for (const auto& tri : outside) {
    RasterTarget target(8, 8, 0, kClear);
    target.Bind();
    FlatState();
    uint32_t before = RasterRejectedCount();
    DrawRasterTriangle(tri[0], tri[1], tri[2]);
    DrawFlatTriangle(tri[0], tri[1], tri[2]);
    SetRasterDepthWrite(1);
    BindRasterTexture(&shaded.texture);
    DrawRasterTriangle(tri[0], tri[1], tri[2]);
    EXPECT_EQ(RasterRejectedCount(), before + 3);
    EXPECT_EQ(target.CountChanged(), 0);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(SoftRaster, VerticesOnTheFarEdgesAreInside) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  FlatState();
  uint32_t before = RasterRejectedCount();
  DrawRasterTriangle(V(0, 0), V(8, 0), V(8, 8));
  DrawRasterTriangle(V(0, 0), V(8, 8), V(0, 8));
  EXPECT_EQ(RasterRejectedCount(), before);
  EXPECT_EQ(target.CountChanged(), 64);
  EXPECT_TRUE(target.GuardsIntact());
}

TEST(SoftRaster, NoTargetMeansNothingDrawn) {
  FlatState();
  BindRasterTarget(nullptr, nullptr, 0, 0, 0);
  uint32_t before = RasterRejectedCount();
  DrawRasterTriangle(V(0, 0), V(8, 0), V(0, 8));
  StippleFillRect(0, 0, 4, 4, kWhite, 1.0f);
  EXPECT_EQ(RasterRejectedCount(), before + 2);
}

TEST(SoftRaster, MaskTriangleSetsCoveredBytes) {
  uint8_t mask[8 * 8] = {};
  uint32_t before = RasterRejectedCount();
  FillMaskTriangle(V(0, 0), V(4, 0), V(0, 4), mask, 8);
  FillMaskTriangle(V(0, 0), V(9, 0), V(0, 4), mask, 8);  // outside: rejected
  std::string rows;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) rows += mask[y * 8 + x] ? '1' : '0';
    rows += '\n';
  }
  EXPECT_EQ(rows,
            "11110000\n11100000\n11000000\n10000000\n"
            "00000000\n00000000\n00000000\n00000000\n");
  EXPECT_EQ(RasterRejectedCount(), before + 1);
}

uint16_t Modulated(uint32_t source) {
  uint32_t out = 0;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) out |= m & ((255 * (m & source)) >> 8);
  return static_cast<uint16_t>(out);
}

struct RectFixture {
  RectFixture() : keyed(2, 2, 1, 0, false) {
    keyed.SetTexel(1, 0, 0);  // a key texel in column 1 of row 0
  }
  void Draw(int32_t mode, int32_t depth = 0, int32_t factor = 255) {
    DrawRasterRect(2, 2, 6, 6, 0, 0, 4, 4, keyed.texels.data(), keyed.table.data(), 2, 0, factor,
                   factor, factor, 0xF800, 0x07E0, 0x001F, depth, mode);
  }
  TestTexture keyed;
};

TEST(SoftRaster, RectanglesModulateUnlessAdditive) {
  const uint16_t destination = Rgb565(64, 64, 64);
  for (int32_t mode : {0, 1, 2, 3}) {
    RasterTarget target(8, 8, 0, destination);
    target.Bind();
    ResetRaster();
    SetRasterDepthTest(0);
    RectFixture rect;
    rect.Draw(mode);
    uint16_t modulated = Modulated(rect.keyed.table[1]);
    bool additive = mode >= 2;
    EXPECT_EQ(target.Pixel(2, 2) == modulated, !additive) << mode;
    EXPECT_EQ(target.Pixel(3, 2), destination) << mode;  // the key
    EXPECT_EQ(target.CountChanged(), 15) << mode;
    EXPECT_EQ(target.Pixel(6, 6), destination);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(SoftRaster, RectangleDepthTestAndTexelWalk) {
  RasterTarget target(8, 8, 0, kClear, 500);
  target.Bind();
  ResetRaster();
  RectFixture rect;
  rect.keyed.SetTexel(3, 3, 7);
  rect.Draw(1, 501);
  EXPECT_EQ(target.CountChanged(), 0);
  rect.Draw(1, 500);
  EXPECT_EQ(target.CountChanged(), 15);
  EXPECT_EQ(target.Pixel(5, 5), Modulated(rect.keyed.table[7]));
  EXPECT_EQ(target.Depth(5, 5), 500);  // never written
}

TEST(SoftRaster, RectangleBeyondTheFarthestDepthIsHidden) {
  // (int)(depth x 32000) passes 65535 for depths beyond 2.048: no stored depth is that far.
  RasterTarget target(8, 8, 0, kClear, 0xFFFF);
  target.Bind();
  ResetRaster();
  RectFixture rect;
  for (int32_t mode : {1, 3}) {
    rect.Draw(mode, 65536);
    rect.Draw(mode, 96000);
    EXPECT_EQ(target.CountChanged(), 0) << mode;
  }
  rect.Draw(3, 65535);
  EXPECT_EQ(target.CountChanged(), 15);
}

TEST(SoftRaster, RectanglesOutsideTheTargetAreRejected) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  ResetRaster();
  uint32_t before = RasterRejectedCount();
  TestTexture keyed(2, 2, 1, 0, false);
  DrawRasterRect(-1, 2, 3, 6, 0, 0, 4, 4, keyed.texels.data(), keyed.table.data(), 2, 0, 255, 255,
                 255, 0xF800, 0x07E0, 0x001F, 0, 3);
  StippleFillRect(6, 6, 4, 4, kWhite, 1.0f);
  EXPECT_EQ(RasterRejectedCount(), before + 2);
  EXPECT_EQ(target.CountChanged(), 0);
  EXPECT_TRUE(target.GuardsIntact());
}

}  // namespace

namespace {

TEST(SoftRaster, LargeModulatedRectangleMatchesThePerPixelColour) {
  RasterTarget target(40, 40, 0, kClear);
  target.Bind();
  ResetRaster();
  SetRasterDepthTest(0);
  TestTexture keyed(5, 5, 1, 0, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) keyed.SetTexel(x, y, static_cast<uint8_t>((x * 7 + y) % 200));
  DrawRasterRect(0, 0, 32, 32, 0, 0, 32, 32, keyed.texels.data(), keyed.table.data(), 5, 0, 200,
                 100, 50, 0xF800, 0x07E0, 0x001F, 0, kRectModulated);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t texel = keyed.texels[y * 32 + x];
      uint32_t source = keyed.table[texel];
      uint16_t expected = static_cast<uint16_t>((0xF800 & ((200 * (0xF800 & source)) >> 8)) |
                                                (0x07E0 & ((100 * (0x07E0 & source)) >> 8)) |
                                                (0x001F & ((50 * (0x001F & source)) >> 8)));
      ASSERT_EQ(target.Pixel(x, y), texel == 0 ? kClear : expected) << x << "," << y;
    }
  EXPECT_TRUE(target.GuardsIntact());
}

}  // namespace
