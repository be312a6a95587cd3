/*
 * Draws small triangles and rectangles into a target held in memory and compares the resulting
 * pixels, depths and rejection counts with hand-worked values. The rasteriser keeps its target,
 * texture, switches and alpha pattern in one global state, so tests bind a target, reset the state
 * and set their switches before drawing. Helpers build textures whose texel indices are known,
 * which lets an expected pixel be looked up directly in the texture's colour table. The cases go
 * from coverage and stippling through filler choice, depth, shading, blending and mip levels to
 * rejected or clamped input, and end with the reset of the state itself.
 */
#include "renderapi/soft_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/rdzen/state_reset.h"
#include "renderapi/soft_raster_state.h"
#include "tests/renderapi/raster_fixture.h"

namespace {

// A background that is neither black nor white, so a pixel drawn as colour 0 can still be told
// from one that was not touched.
constexpr uint16_t kClear = 0x1234;
constexpr uint16_t kWhite = 0xFFFF;

// Depth test on, depth write off: the only state in which untextured triangles draw.
void FlatState() {
  // The reset has to come first: it leaves depth write on, as the tests that write depth straight
  // after it show, and would undo the next line.
  ResetRaster();
  SetRasterDepthWrite(0);
}

// Row y covers x from 0 up to but not including 8 - y, so the rows hold 8, 7, ... 1 pixels and row
// 8 and column 8 stay empty. These half-open edges are what let neighbouring triangles meet
// without overlap.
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

// The second call passes the same corners backwards, which reverses the winding. The lower bound
// of 20, against a geometric area of 29, keeps two empty pictures from counting as a match.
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

// With all three corners on row 4 the triangle has no height, the case where an edge slope would
// divide by zero.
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
  // A 1x1 texture gives every covered pixel the same source colour, and the black, additive target
  // then works as a counter of how often each pixel was drawn.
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
  // Pixels drawn out of the 64 in one 8x8 pattern, indexed by alpha level: level 0 draws none and
  // level 11 all.
  const int32_t drawn[12] = {0, 2, 4, 8, 16, 24, 32, 40, 48, 56, 62, 64};
  ResetRaster();
  for (int level = 0; level < 12; ++level) {
    RasterTarget target(8, 8, 0, kClear);
    target.Bind();
    // The alpha sits in the middle of its level's step, so float rounding cannot tip it into a
    // neighbour: level 6 uses 6.5 / 11.5, about 0.565.
    StippleFillRect(0, 0, 8, 8, kWhite, (level + 0.5f) / 11.5f);
    EXPECT_EQ(target.CountChanged(), drawn[level]) << level;
    EXPECT_TRUE(target.GuardsIntact());
  }
}

// 0x55 is 01010101 in binary and row 0 starts with a gap, so the highest bit belongs to the
// leftmost pixel. The 16-pixel width also shows the pattern repeating after 8 pixels.
TEST(SoftRaster, StippleRowsFollowThePatternBits) {
  RasterTarget target(16, 2, 0, kClear);
  target.Bind();
  ResetRaster();
  StippleFillRect(0, 0, 16, 2, kWhite, 0.55f);  // level 6: rows 0x55, 0xAA
  EXPECT_EQ(target.Coverage(), ".#.#.#.#.#.#.#.#\n#.#.#.#.#.#.#.#.\n");
}

// The rectangle takes its alpha as an argument, while triangles use the pattern chosen by
// SetRasterAlpha. Drawing a solid rectangle must not replace the empty pattern, or the triangle
// after it would appear.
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

// The order matters: FillerChoiceByState uses the value as an index into its array of textures,
// with no texture at all for kFlat.
enum class Kind { kFlat, kShaded, kKeyed, kHidden };
enum Expect { kNone, kSome, kAll };

// One combination of switches with the share of the triangle's pixels it should change. Depth is
// stated separately, because several states draw colour and leave the depth buffer alone.
struct FillerCase {
  Kind kind;
  int32_t depthTest, depthWrite, blend;
  float alpha;
  Expect pixels;
  bool writesDepth;
};

// Each row pins which switch combinations draw solid, draw stippled or draw nothing. An
// unsupported combination is silently skipped, for example an untextured triangle with depth write
// on, or a keyed one with the depth test off and no additive blend.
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
  // 16 + 15 + ... + 1 = 136.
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
    // All corners share depth 100, so a written depth is exactly 100 and can be counted below
    // without allowing for interpolation.
    DrawRasterTriangle(V(0, 0, 100, 0, 0), V(16, 0, 100, 3, 0), V(0, 16, 100, 0, 3));
    int32_t changed = target.CountChanged();
    // Any count between nothing and full coverage is taken as stippled; the exact share for each
    // level is checked in StipplePatternsDrawTheirShareOfPixels.
    Expect got = changed == 0 ? kNone : (changed == covered ? kAll : kSome);
    SCOPED_TRACE(testing::Message()
                 << "kind " << static_cast<int>(c.kind) << " test " << c.depthTest << " write "
                 << c.depthWrite << " blend " << c.blend << " alpha " << c.alpha);
    EXPECT_EQ(got, c.pixels) << changed;
    EXPECT_EQ(target.CountDepth(100) > 0, c.writesDepth);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

// Smaller values are nearer. The buffer starts at 100, so 101 fails, 100 passes on equality and
// covers 8 + 7 + ... + 1 = 36 pixels, and 40 passes and replaces the stored depth.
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
  // Depth grows by about 65535 / 16 = 4096 per pixel, giving roughly 32768 at x 8 and 61440 at x
  // 15. The bounds leave room for fixed-point rounding.
  EXPECT_EQ(target.Depth(0, 0), 0);
  EXPECT_GT(target.Depth(8, 0), 30000);
  EXPECT_LT(target.Depth(8, 0), 36000);
  EXPECT_GT(target.Depth(15, 0), 60000);
}

TEST(SoftRaster, ShadeTableLevels) {
  uint8_t palette[256 * 4] = {};
  // Palette entries are four bytes apart, so these are the red, green and blue of index 1.
  palette[4] = 200, palette[5] = 100, palette[6] = 50;
  std::vector<uint32_t> table(kShadedTableWords, 0xDEAD);
  // The table holds 16 rows of 256 colours, one row per shade level. Above level 0 a channel is
  // scaled by (level + 1) / 16 and cut down: level 7 halves 200 to 100, level 1 turns 100 into
  // 12.5 and then 12, level 14 turns 200 into 187. Level 0 is plain black, not one sixteenth.
  BuildShadeTable(table.data(), palette, 3, 11, 2, 5, 3, 0, 0);
  EXPECT_EQ(table[1], 0u);
  EXPECT_EQ(table[15 * 256 + 1], Rgb565(200, 100, 50));
  EXPECT_EQ(table[7 * 256 + 1], Rgb565(100, 50, 25));
  EXPECT_EQ(table[1 * 256 + 1], Rgb565(25, 12, 6));
  EXPECT_EQ(table[14 * 256 + 1], Rgb565(187, 93, 46));

  std::vector<uint32_t> plain(kShadedTableWords, 0xDEAD);
  // With a last argument of 1 only the first row is written, at full brightness; with 2, further
  // down, the table is left as it was. The 0xDEAD filling makes an unwanted write visible.
  BuildShadeTable(plain.data(), palette, 3, 11, 2, 5, 3, 0, 1);
  EXPECT_EQ(plain[1], Rgb565(200, 100, 50));
  EXPECT_EQ(plain[256], 0xDEADu);  // one level only

  std::vector<uint32_t> untouched(kShadedTableWords, 0xDEAD);
  BuildShadeTable(untouched.data(), palette, 3, 11, 2, 5, 3, 0, 2);
  EXPECT_EQ(untouched[1], 0xDEADu);
}

// Every corner has the same intensity, so the whole triangle uses one shade row. Level 7 scales
// 235 by 8 / 16 to 117, and intensities outside 0..15 act like the nearer end instead of reading
// outside the table.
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
  // Level 7 of the ramp is 8 / 16 of the colour: 255 becomes 127 and 128 becomes 64. The later
  // triangles lie at the same depth and still draw, since an equal depth passes.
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
  // Keyed triangles draw only with depth write off; with it on the target would stay unchanged and
  // the key checks would pass for the wrong reason.
  SetRasterDepthWrite(0);
  TestTexture keyed(3, 3, 1, 0, false);
  for (int y = 0; y < 8; ++y) keyed.SetTexel(0, y, 0);  // the key in column 0
  BindRasterTexture(&keyed.texture);
  DrawRasterTriangle(V(0, 0, 10, 0, 0), V(8, 0, 10, 7, 0), V(0, 8, 10, 0, 7));
  EXPECT_EQ(target.Pixel(0, 0), kClear);  // u 0 and 0.875: column 0
  EXPECT_EQ(target.Pixel(1, 0), kClear);
  // At x 2 the coordinate is 2 x 0.875 = 1.75, which reads column 1, still filled with index 1.
  EXPECT_EQ(target.Pixel(2, 0), keyed.table[1]);
}

// Each channel must stop at its own maximum. In the blue row 31 + 31 x 255 / 256 gives 31 + 30 =
// 61, which would spill into the lowest green bit if it were not held at 31. The 0xFF0000 row
// shows that red is the top byte of the factors.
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
  // Since each level has its own index, the colour of one pixel tells which level was sampled. The
  // lookup uses the brightest shade row, 15.
  for (int32_t index = 1; index <= levels; ++index)
    if (target.Pixel(0, 0) == mipped.table[15 * 256 + index]) return index - 1;
  // Reached when the pixel matches no level, for instance when nothing was drawn, so a missing
  // triangle fails the test instead of passing as level 0.
  return -1;
}

TEST(SoftRaster, MipLevelFollowsScreenAgainstTexelLength) {
  // Screen edge BC: 32 squared; texel edge 98, then 18 at level 1.
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(4, 0, 9, 7, 0), V(0, 4, 9, 0, 7), 4), 1);
  // The screen edge is now 16 x 16 + 16 x 16 = 512, already longer than 98, so the top level
  // stays.
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(16, 0, 9, 7, 0), V(0, 16, 9, 0, 7), 4), 0);
  // The screen edge squared is 2. The texel edge goes 98, 18, then 1 + 1 = 2 at level 2, and
  // equality is enough to stop there.
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(1, 0, 9, 7, 0), V(0, 1, 9, 0, 7), 4), 2);
  // The same triangle wants level 2, but the texture has only two levels, so the choice stops at
  // the last one.
  EXPECT_EQ(LevelDrawn(V(0, 0, 9, 0, 0), V(1, 0, 9, 7, 0), V(0, 1, 9, 0, 7), 2), 1);
  // All corners share one texel, so the texel edge has length 0 and no smaller level is called
  // for.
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
  // The texel edge BC is 7 long: 49, then 9, then 1, which first fits the screen's 2 at level 2,
  // filled with index 3.
  EXPECT_EQ(target.Pixel(0, 0), narrow.table[15 * 256 + 3]);
}

TEST(SoftRaster, VerticesOutsideTheTargetAreRejected) {
  // One corner is out in each row: left, right, above, below, then a NaN and a huge float passed
  // through RasterCoordinate, whose results must also fall outside the 8x8 target.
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
    // The first two calls went through the untextured paths; this switches to a state in which the
    // textured triangle would draw. All three must reject on their own, hence the count of 3.
    SetRasterDepthWrite(1);
    BindRasterTexture(&shaded.texture);
    DrawRasterTriangle(tri[0], tri[1], tri[2]);
    EXPECT_EQ(RasterRejectedCount(), before + 3);
    EXPECT_EQ(target.CountChanged(), 0);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

// Coordinates equal to the width or height are legal because the right end and bottom row of a
// triangle are not drawn. The two halves fill exactly the 64 pixels, and the guards show that
// nothing was written past them.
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
  // The null target is bound after the state is set up, so the missing buffers are the only reason
  // for the two rejections.
  BindRasterTarget(nullptr, nullptr, 0, 0, 0);
  uint32_t before = RasterRejectedCount();
  DrawRasterTriangle(V(0, 0), V(8, 0), V(0, 8));
  StippleFillRect(0, 0, 4, 4, kWhite, 1.0f);
  EXPECT_EQ(RasterRejectedCount(), before + 2);
}

// The mask is passed directly, with no raster target involved, and follows the same half-open
// coverage: rows of 4, 3, 2 and 1. A corner at 9 exceeds the size of 8 and the triangle is refused
// whole, leaving the first one's bytes unchanged.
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

// The colour a modulated rectangle should give with all factors at 255. Each channel is multiplied
// in place, shifted down by 8 and masked again to drop the bits that fell below it, so even full
// factors darken slightly: 0xFFFF becomes 0xF7DE.
uint16_t Modulated(uint32_t source) {
  uint32_t out = 0;
  for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) out |= m & ((255 * (m & source)) >> 8);
  return static_cast<uint16_t>(out);
}

// A 4x4 keyed texture drawn one texel per pixel with its corner at (2, 2), so pixel (x, y) shows
// texel (x - 2, y - 2). The single key texel lands on pixel (3, 2), which leaves 15 of 16 pixels
// changed.
struct RectFixture {
  RectFixture() : keyed(2, 2, 1, 0, false) {
    keyed.SetTexel(1, 0, 0);  // a key texel in column 1 of row 0
  }
  void Draw(int32_t mode, int32_t depth = 0, int32_t factor = 255) {
    DrawRasterRect(2, 2, 6, 6, 0, 0, 4, 4, keyed.texels.data(), keyed.table.data(), 2, 2, 0, factor,
                   factor, factor, 0xF800, 0x07E0, 0x001F, depth, mode);
  }
  TestTexture keyed;
};

TEST(SoftRaster, RectanglesModulateUnlessAdditive) {
  // A destination other than black is needed here: adding onto black would give the same colour as
  // modulation, and the two kinds of mode could not be told apart.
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
    // The second corner is exclusive, so (6, 6) is the first pixel beyond the rectangle.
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
  // The buffer holds 500: 501 is farther and hidden, 500 is equal and drawn.
  rect.Draw(1, 501);
  EXPECT_EQ(target.CountChanged(), 0);
  rect.Draw(1, 500);
  EXPECT_EQ(target.CountChanged(), 15);
  // The last pixel reads texel (3, 3), the only one with index 7, which proves that the walk
  // advances in both directions.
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
    // Cut to the 16 bits of a stored depth, 65536 would become 0 and 96000 would become 30464, and
    // both would wrongly pass. The comparison has to use the full value.
    rect.Draw(mode, 65536);
    rect.Draw(mode, 96000);
    EXPECT_EQ(target.CountChanged(), 0) << mode;
  }
  // 65535 equals the cleared depth, so it is the farthest value that can still be drawn.
  rect.Draw(3, 65535);
  EXPECT_EQ(target.CountChanged(), 15);
}

TEST(SoftRaster, RectanglesOutsideTheTargetAreRejected) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  ResetRaster();
  uint32_t before = RasterRejectedCount();
  TestTexture keyed(2, 2, 1, 0, false);
  // This rectangle is given by two corners, the stippled one below by corner and size, reaching 6
  // + 4 = 10. Both lie partly inside the target and are refused whole instead of being clipped.
  DrawRasterRect(-1, 2, 3, 6, 0, 0, 4, 4, keyed.texels.data(), keyed.table.data(), 2, 2, 0, 255,
                 255, 255, 0xF800, 0x07E0, 0x001F, 0, 3);
  StippleFillRect(6, 6, 4, 4, kWhite, 1.0f);
  EXPECT_EQ(RasterRejectedCount(), before + 2);
  EXPECT_EQ(target.CountChanged(), 0);
  EXPECT_TRUE(target.GuardsIntact());
}

}  // namespace

namespace {

// Checks every pixel against the formula worked out separately. The three factors differ, so a
// mix-up of channels shows, and the texel pattern includes index 0, where the background has to
// remain.
TEST(SoftRaster, LargeModulatedRectangleMatchesThePerPixelColour) {
  RasterTarget target(40, 40, 0, kClear);
  target.Bind();
  ResetRaster();
  SetRasterDepthTest(0);
  TestTexture keyed(5, 5, 1, 0, false);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) keyed.SetTexel(x, y, static_cast<uint8_t>((x * 7 + y) % 200));
  DrawRasterRect(0, 0, 32, 32, 0, 0, 32, 32, keyed.texels.data(), keyed.table.data(), 5, 5, 0, 200,
                 100, 50, 0xF800, 0x07E0, 0x001F, 0, kRectModulated);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t texel = keyed.texels[y * 32 + x];
      uint32_t source = keyed.table[texel];
      // For a full red of 31 and factor 200 this gives 31 x 200 / 256 = 24. The mask before the
      // multiplication isolates the channel and the one after it removes the fraction.
      uint16_t expected = static_cast<uint16_t>((0xF800 & ((200 * (0xF800 & source)) >> 8)) |
                                                (0x07E0 & ((100 * (0x07E0 & source)) >> 8)) |
                                                (0x001F & ((50 * (0x001F & source)) >> 8)));
      ASSERT_EQ(target.Pixel(x, y), texel == 0 ? kClear : expected) << x << "," << y;
    }
  EXPECT_TRUE(target.GuardsIntact());
}

}  // namespace

namespace {

// With both limits in one case, the difference between two texel coordinates does not fit in 32
// bits, so clamping must happen before any step is computed.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Texel coordinates beyond an 8x8 texture, and the ones inside it that they clamp to.
struct TexelCase {
  const char* name;
  // Triangles use all three entries, one per corner; rectangles fill only the first two. The
  // clamped values are texel numbers up to 7 for triangles, but texel edges up to 4 for
  // rectangles.
  int32_t u[3], v[3];
  int32_t clampedU[3], clampedV[3];
};

const TexelCase kTriangleTexels[] = {
    {"u beyond", {0, 40, 0}, {0, 0, 7}, {0, 7, 0}, {0, 0, 7}},
    {"v beyond", {0, 7, 0}, {0, 0, 4000}, {0, 7, 0}, {0, 0, 7}},
    {"negative", {-50, 7, -1}, {-7, -7, 7}, {0, 7, 0}, {0, 0, 7}},
    {"extremes", {kMin, kMax, 0}, {kMax, 0, kMin}, {0, 7, 0}, {7, 0, 0}},
};

enum class TexelKind { kShaded, kMipmapped, kAdditiveKey };

// Distinct texels 100..163 on the top level, so a shifted read changes the picture; the lower
// levels keep their fill (indices 2..4).
TestTexture TexelTexture(TexelKind kind) {
  bool keyed = kind == TexelKind::kAdditiveKey;
  // Only the additive kind has a key, and since the top level holds no index 0, no texel is
  // skipped and the full coverage can be counted.
  TestTexture t(3, 3, kind == TexelKind::kMipmapped ? 4 : 1, keyed ? 0 : kKeyNone, !keyed);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) t.SetTexel(x, y, static_cast<uint8_t>(100 + x + 8 * y));
  return t;
}

void DrawTexelTriangle(RasterTarget& target, const TestTexture& texture, TexelKind kind,
                       int32_t leg, const int32_t u[3], const int32_t v[3]) {
  target.Bind();
  ResetRaster();
  BindRasterTexture(&texture.texture);
  if (kind == TexelKind::kAdditiveKey) {
    SetRasterDepthTest(0);
    SetRasterDepthWrite(0);
    SetRasterBlend(kRasterBlendAdditive, 0xFFFFFF);
  }
  // Depth and intensity differ at each corner, so the comparison also catches a clamp that
  // disturbs the other interpolated values.
  DrawRasterTriangle(V(0, 0, 100, u[0], v[0], 15), V(leg, 0, 200, u[1], v[1], 9),
                     V(0, leg, 300, u[2], v[2], 3));
}

TEST(SoftRaster, TriangleTexelsBeyondTheTextureAreClampedToItsEdges) {
  for (TexelKind kind : {TexelKind::kShaded, TexelKind::kMipmapped, TexelKind::kAdditiveKey}) {
    TestTexture texture = TexelTexture(kind);
    // 16-pixel legs draw level 0; 4-pixel legs pick level 1 of the mipmapped texture.
    for (int32_t leg : {16, 4})
      for (const TexelCase& c : kTriangleTexels) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", kind " << static_cast<int>(kind) << ", legs " << leg);
        RasterTarget beyond(16, 16, 0, kClear), inside(16, 16, 0, kClear);
        uint32_t before = RasterRejectedCount();
        // Clamping has to precede the choice of mip level. With legs of 4, "u beyond" would
        // measure 40 x 40 + 7 x 7 = 1649 unclamped and shrink down to level 3, while the clamped
        // triangle stops at level 1.
        DrawTexelTriangle(beyond, texture, kind, leg, c.u, c.v);
        DrawTexelTriangle(inside, texture, kind, leg, c.clampedU, c.clampedV);
        // Unlike screen coordinates, texel coordinates out of range are corrected and do not count
        // as a rejection.
        EXPECT_EQ(RasterRejectedCount(), before);
        // 136 pixels for legs of 16 and 10 for legs of 4; this keeps two empty pictures from
        // comparing as equal.
        EXPECT_EQ(inside.CountChanged(), leg * (leg + 1) / 2);
        EXPECT_EQ(beyond.Colours(), inside.Colours());
        EXPECT_EQ(beyond.Depths(), inside.Depths());
        EXPECT_TRUE(beyond.GuardsIntact());
      }
  }
}

// A 4x4 keyed texture with texels 1..16, drawn modulated over an 8x8 rectangle.
struct TexelRect {
  TexelRect() : keyed(2, 2, 1, 0, false) {
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x) keyed.SetTexel(x, y, static_cast<uint8_t>(1 + x + 4 * y));
  }
  void Draw(RasterTarget& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u0,
            int32_t v0, int32_t u1, int32_t v1) {
    target.Bind();
    ResetRaster();
    SetRasterDepthTest(0);
    DrawRasterRect(x0, y0, x1, y1, u0, v0, u1, v1, keyed.texels.data(), keyed.table.data(), 2, 2, 0,
                   255, 255, 255, 0xF800, 0x07E0, 0x001F, 0, kRectModulated);
  }
  // The modulated colour expected for a texel, using the same numbering as the constructor.
  uint16_t Texel(int32_t x, int32_t y) { return Modulated(keyed.table[1 + x + 4 * y]); }
  TestTexture keyed;
};

TEST(SoftRaster, RectangleTexelsBeyondTheTextureAreClampedToItsEdges) {
  // Corners are texel edges: 0..4 spans the whole 4-texel texture.
  const TexelCase cases[] = {
      {"u beyond", {0, 40}, {0, 4}, {0, 4}, {0, 4}},
      {"v beyond", {0, 4}, {0, 40}, {0, 4}, {0, 4}},
      {"extremes", {0, kMax}, {0, kMax}, {0, 4}, {0, 4}},
      {"negative", {-8, 4}, {kMin, 4}, {0, 4}, {0, 4}},
      {"past both ends", {kMin, kMax}, {-1, 5}, {0, 4}, {0, 4}},
  };
  TexelRect rect;
  for (const TexelCase& c : cases)
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (mirrored ? ", corners swapped" : ""));
      RasterTarget beyond(8, 8, 0, kClear), inside(8, 8, 0, kClear);
      uint32_t before = RasterRejectedCount();
      // Swapping both corners with their texels draws the same rectangle.
      if (mirrored) {
        // Each screen corner keeps its own texel corner, so the order of the corners is all that
        // changes. Clamping must therefore work on either end of the walk.
        rect.Draw(beyond, 8, 8, 0, 0, c.u[1], c.v[1], c.u[0], c.v[0]);
        rect.Draw(inside, 8, 8, 0, 0, c.clampedU[1], c.clampedV[1], c.clampedU[0], c.clampedV[0]);
      } else {
        // Clamped, 0..40 becomes 0..4 and steps half a texel per pixel. Clamping each pixel
        // instead would step 5 texels and show the last column almost everywhere.
        rect.Draw(beyond, 0, 0, 8, 8, c.u[0], c.v[0], c.u[1], c.v[1]);
        rect.Draw(inside, 0, 0, 8, 8, c.clampedU[0], c.clampedV[0], c.clampedU[1], c.clampedV[1]);
      }
      EXPECT_EQ(RasterRejectedCount(), before);
      EXPECT_EQ(inside.CountChanged(), 64);
      EXPECT_EQ(beyond.Colours(), inside.Colours());
      EXPECT_TRUE(beyond.GuardsIntact());
    }
}

TEST(SoftRaster, RectangleWalkingBackFromTheFarEdgeStaysInside) {
  // u and v run from 4 down to 0: the first pixel would read texel 4, one past the row (past the
  // whole texture on the last row); the walk starts just inside, a true mirror image.
  const struct {
    int32_t u0, v0, u1, v1;
    bool mirrorU, mirrorV;
  } cases[] = {{4, 0, 0, 4, true, false},
               {0, 4, 4, 0, false, true},
               {4, 4, 0, 0, true, true},
               {90, 90, -9, -9, true, true}};
  TexelRect rect;
  for (const auto& c : cases) {
    RasterTarget target(8, 8, 0, kClear);
    rect.Draw(target, 0, 0, 8, 8, c.u0, c.v0, c.u1, c.v1);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        // Eight pixels share four texels, so each texel is two pixels wide: mirrored, x 0 and 1
        // show column 3 and x 6 and 7 show column 0. The 90 to -9 case is first clamped to 4 to 0
        // and gives the same picture.
        int32_t column = c.mirrorU ? 3 - x / 2 : x / 2, row = c.mirrorV ? 3 - y / 2 : y / 2;
        ASSERT_EQ(target.Pixel(x, y), rect.Texel(column, row))
            << x << "," << y << " from " << c.u0 << "," << c.v0;
      }
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(SoftRaster, RectangleWithAnUnusableTextureHeightIsRejected) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  ResetRaster();
  SetRasterDepthTest(0);
  TexelRect rect;
  uint32_t before = RasterRejectedCount();
  // Shifting by -1 or by the largest int is undefined in C++, so the height must be checked before
  // it is used in a shift. The 16 pins that the accepted range ends below it.
  for (int32_t log2Height : {-1, 16, kMax})
    DrawRasterRect(0, 0, 8, 8, 0, 0, 4, 4, rect.keyed.texels.data(), rect.keyed.table.data(), 2,
                   log2Height, 0, 255, 255, 255, 0xF800, 0x07E0, 0x001F, 0, kRectModulated);
  EXPECT_EQ(RasterRejectedCount(), before + 3);
  EXPECT_EQ(target.CountChanged(), 0);
}

}  // namespace

namespace {

TEST(SoftRaster, StateResetForgetsTheTargetAndRestoresTheSwitches) {
  RasterTarget target(8, 8, 0, kClear);
  target.Bind();
  TestTexture shaded(2, 2, 1, kKeyNone, true);
  // Everything from here to the rejected triangle moves a piece of state away from its default, so
  // that the checks after the reset cannot pass merely because nothing had changed.
  BindRasterTexture(&shaded.texture);
  SetRasterDepthTest(0);
  SetRasterDepthWrite(0);
  SetRasterBlend(kRasterBlendAdditive, 0x123456);
  SetRasterAlpha(0.5f);
  SetRasterChannelMasks(0x7C00, 0x03E0, 0x001F);
  BuildColourRamp(255, 255, 255, 3, 11, 2, 5, 3, 0);
  // The corner at -1 is outside the target, which raises the rejection counter on purpose; the
  // assertion below makes sure there is a count for the reset to clear.
  DrawFlatTriangle(V(-1, 0), V(8, 0), V(0, 8));
  ASSERT_GT(RasterRejectedCount(), 0u);

  ResetAllSubsystemState();
  EXPECT_EQ(Raster.colourBuffer, nullptr);
  EXPECT_EQ(Raster.depthBuffer, nullptr);
  EXPECT_EQ(Raster.width, 0);
  EXPECT_EQ(Raster.texture, nullptr);
  EXPECT_EQ(Raster.widthMask, 0);
  EXPECT_EQ(Raster.pattern, nullptr);
  EXPECT_EQ(Raster.depthTest, 1);
  EXPECT_EQ(Raster.depthWrite, 1);
  EXPECT_EQ(Raster.blendCode, kRasterBlendNormal);
  EXPECT_EQ(Raster.blendColour, 0u);
  for (uint32_t entry : Raster.ramp.entries) EXPECT_EQ(entry, 0u);
  uint32_t masks[3];
  GetRasterChannelMasks(masks);
  EXPECT_EQ(masks[0], 0xF800u);
  EXPECT_EQ(masks[1], 0x07E0u);
  EXPECT_EQ(masks[2], 0x001Fu);
  EXPECT_EQ(RasterRejectedCount(), 0u);
  // The old target is no longer bound: a triangle has nowhere to go.
  DrawFlatTriangle(V(0, 0), V(8, 0), V(0, 8));
  // Exactly 1 shows both that the counter restarted from zero and that the missing target was
  // noticed.
  EXPECT_EQ(RasterRejectedCount(), 1u);
  EXPECT_EQ(target.CountChanged(), 0);
}

}  // namespace
