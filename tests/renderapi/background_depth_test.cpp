// The depth lines: runs of one depth per row, the in-front threshold, the exact-compare flag,
// the rebuild on every fifth call, the list's capacity, and the reset by opening a display.
#include "renderapi/background_depth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "tests/support/gl_display.h"

namespace {

constexpr float kBottomRowY = -0.9984375f;

float PixelX(int32_t x) { return (float(x) + 0.375f) * 0.003125f - 1.0f; }

struct Point {
  float x, y, depth;  // depth in the picture's units
};

class BackgroundDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    depths_.assign(size_t(kScreenWidth) * kDepthRowCount, 0xFFFF);
    spans_.assign(kDepthRowCount, DepthRowSpan{0, 0});
    DepthImageBuffer = depths_.data();
  }
  void TearDown() override { DepthImageBuffer = nullptr; }
  // Row i counts from the bottom, as the picture is stored; its span is entry 479 - i.
  void SetRow(int32_t i, int32_t first, const std::vector<uint16_t>& values) {
    for (size_t k = 0; k < values.size(); ++k)
      depths_[size_t(i) * kScreenWidth + first + k] = values[k];
    spans_[size_t(kDepthRowCount - 1 - i)] = {first, first + int32_t(values.size())};
  }
  // Rebuilds now, with everything nearer than the limit in front.
  std::vector<Point> Build(float limit = 1.0f) {
    ResetDepthLineRebuild();
    RaiseBackgroundDepthLimit(limit);
    DrawBackgroundDepthLines(spans_.data());
    return Points();
  }
  static std::vector<Point> Points() {
    std::vector<Point> points;
    for (int32_t i = 0; i < BackgroundDepth.pointCount; ++i) {
      const DepthLinePoint& p = DepthLinePoints()[i];
      points.push_back({p.x, p.y, p.z * 32000.0f});
    }
    return points;
  }
  std::vector<uint16_t> depths_;
  std::vector<DepthRowSpan> spans_;
};

void ExpectPoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "point " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "point " << i;
    EXPECT_NEAR(got[i].depth, want[i].depth, 1e-2) << "point " << i;
  }
}

// Depths 100, 140, 200 all in front: runs merge while within 49 of their first depth, so the
// lines are 100 over two pixels and 200 over one; with the exact-compare flag each depth is its
// own line; behind the threshold nothing opens.
TEST_F(BackgroundDepthTest, RunsOfEqualDepth) {
  SetRow(0, 10, {100, 140, 200});
  const float y = kBottomRowY;
  ExpectPoints(
      Build(),
      {{PixelX(10), y, 100}, {PixelX(12), y, 100}, {PixelX(12), y, 200}, {PixelX(13), y, 200}});
  SetDepthLineExactCompare(1);
  ExpectPoints(Build(), {{PixelX(10), y, 100},
                         {PixelX(11), y, 100},
                         {PixelX(11), y, 140},
                         {PixelX(12), y, 140},
                         {PixelX(12), y, 200},
                         {PixelX(13), y, 200}});
  SetDepthLineExactCompare(0);
  ExpectPoints(Build(150.0f / 32000.0f), {{PixelX(10), y, 100}, {PixelX(12), y, 100}});
  ExpectPoints(Build(-999.0f), {});
}

// Row i sits at y = -1 + (i + 0.375) / 240 and reads span 479 - i; spans are held inside the
// screen.
TEST_F(BackgroundDepthTest, RowsAndSpans) {
  SetRow(479, 0, {300});
  SetRow(240, 600, std::vector<uint16_t>(40, 500));
  spans_[size_t(kDepthRowCount - 1 - 240)] = {600, 9999};
  std::vector<Point> points = Build();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_FLOAT_EQ(points[0].y, -0.9984375f + 240 * 0.004166667f);
  EXPECT_FLOAT_EQ(points[1].x, PixelX(640));
  EXPECT_FLOAT_EQ(points[2].y, -0.9984375f + 479 * 0.004166667f);
  EXPECT_FLOAT_EQ(points[3].x, PixelX(1));
  spans_[0] = {-50, 1};
  EXPECT_EQ(Build().size(), 4u);
}

// The list is rebuilt on every fifth call (or at once after a reset of the counter), each
// rebuild starting the depth limit again.
TEST_F(BackgroundDepthTest, RebuiltEveryFifthCall) {
  SetRow(0, 0, {100});
  ResetDepthLineRebuild();
  std::vector<int32_t> counts;
  for (int32_t call = 0; call < 11; ++call) {
    RaiseBackgroundDepthLimit(1.0f);
    SetRow(0, 0, {uint16_t(100 + call)});
    DrawBackgroundDepthLines(spans_.data());
    counts.push_back(int32_t(Points()[0].depth + 0.5f));
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{100, 100, 100, 100, 100, 105, 105, 105, 105, 105, 110}));
  EXPECT_EQ(BackgroundDepth.rebuildCounter, 1);
  RaiseBackgroundDepthLimit(0.5f);
  ResetDepthLineRebuild();
  DrawBackgroundDepthLines(spans_.data());
  EXPECT_FLOAT_EQ(BackgroundDepth.depthLimit, -999.0f);
}

// A picture whose depth changes at every pixel would give two points a pixel, 614,400 in all:
// the list stops at its 320,000 points, whole lines only.
TEST_F(BackgroundDepthTest, NoisyPictureStopsAtTheListsEnd) {
  for (size_t i = 0; i < depths_.size(); ++i) depths_[i] = (i & 1) ? 1000 : 0;
  for (DepthRowSpan& span : spans_) span = {0, kScreenWidth};
  std::vector<Point> points = Build();
  EXPECT_EQ(points.size(), size_t(kDepthLineCapacity));
  EXPECT_FLOAT_EQ(points.back().depth, points[points.size() - 2].depth);
  for (size_t i = 0; i + 1 < points.size(); i += 2)
    ASSERT_FLOAT_EQ(points[i].y, points[i + 1].y) << "pair " << i / 2;
}

// Opening a display (either path) resets the rebuild counter.
TEST(BackgroundDepthDisplay, OpeningTheDisplayResetsTheRebuildCounter) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  FullScreenFlag = 0;
  RendererChoice = 0;
  ChooseScreenModes();
  CreateRenderSystem();
  BackgroundDepth.rebuildCounter = 3;
  initVideo(0);
  EXPECT_EQ(BackgroundDepth.rebuildCounter, 0);
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
}

// The lines on Mesa: where the list puts the background in front the depth buffer holds its
// depth, elsewhere the cleared value, and every call until the next rebuild leaves exactly the
// same buffer (a deeper limit counts only from the rebuild on), also at a larger window.
class BackgroundDepthOnMesa : public testing::TestWithParam<std::pair<int32_t, int32_t>> {
 protected:
  void SetUp() override { UseTestWindow(); }
  void TearDown() override { CallMessageProcsReverse(MSG_SHUTDOWN, 0); }
};

TEST_P(BackgroundDepthOnMesa, CallsBetweenRebuildsLeaveTheLinesDepths) {
  const auto [width, height] = GetParam();
  OfferOneDisplayMode(width, height);
  OpenDisplay(1);
  if (!GLPathStarted()) {
    if (NoGLAllowed()) GTEST_SKIP() << GLFailure();
    FAIL() << "the GL path did not start: " << GLFailure();
  }
  std::vector<uint16_t> picture(size_t(kScreenWidth) * kDepthRowCount);
  for (int32_t y = 0; y < kDepthRowCount; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x)
      picture[size_t(y) * kScreenWidth + x] =
          uint16_t(y == 7 ? 3000 + 97 * (x & 3) : 900 + 37 * y + (x / 80) * 400);
  std::vector<DepthRowSpan> spans(kDepthRowCount, DepthRowSpan{20, 600});
  spans[100] = {0, 0};
  uint16_t* const ownBuffer = DepthImageBuffer;
  DepthImageBuffer = picture.data();
  SetLevelRowSpans(spans.data());
  SetDepthLineExactCompare(1);
  auto depths = [w = width, h = height] {
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    GLFunctionTable.glReadPixels(0, 0, w, h, 0x1902, 0x1405, out.data());
    return out;
  };
  ResetDepthLineRebuild();
  RaiseBackgroundDepthLimit(0.6f);  // 19,200 units: most rows in front, the deepest behind
  LoadBackgroundDepth();
  const std::vector<uint32_t> drawn = depths();
  EXPECT_NE(drawn.front(), drawn[size_t(height / 2) * size_t(width) + size_t(width / 2)]);
  for (int32_t call = 1; call < 5; ++call) {
    RaiseBackgroundDepthLimit(0.1f);  // a deeper limit counts only from the next rebuild
    LoadBackgroundDepth();
    ASSERT_EQ(BackgroundDepth.rebuildCounter, (call + 1) % 5);
    ASSERT_TRUE(depths() == drawn) << "call " << call;
  }
  SetLevelRowSpans(nullptr);
  SetDepthLineExactCompare(0);
  DepthImageBuffer = ownBuffer;
}

// The game's own size, and a larger window whose lines are two pixels wide.
INSTANTIATE_TEST_SUITE_P(WindowSizes, BackgroundDepthOnMesa,
                         testing::Values(std::make_pair(640, 480), std::make_pair(1024, 768)));

}  // namespace
