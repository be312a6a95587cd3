// The background ring through a recording GL table: which cells a scroll uploads, how cells
// at the background's edges are cut, how tiles are assembled into a cell.
#include <gtest/gtest.h>

#include <vector>

#include "renderapi/background_picture.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "tests/renderapi/compositor_fixture.h"

namespace {

class BackgroundRing : public testing::Test {
 protected:
  void SetUp() override {
    RenderStates = RenderStateCache{};
    SetSoftwareRenderer(0);
    InstallGLRecorder();
  }
  // A whole-image background whose pixel at (x, y) is Colour(x, y); rows may be padded.
  void WholeImage(int32_t width, int32_t height, int32_t pitchPixels = 0) {
    if (pitchPixels == 0) pitchPixels = width;
    image.assign(size_t(pitchPixels) * height, 0xBEEF);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) image[size_t(y) * pitchPixels + x] = Colour(x, y);
    BackgroundPicture picture;
    picture.width = width;
    picture.height = height;
    picture.wholeImage = image.data();
    picture.wholeImagePitch = pitchPixels * 2;
    SetBackgroundPicture(&picture);
  }
  static uint16_t Colour(int32_t x, int32_t y) { return uint16_t(x * 7 + y * 131) | 1; }
  int32_t DrawAndCountUploads() {
    Recorded.subImages.clear();
    Recorded.quads.clear();
    DrawBackgroundGL();
    return int32_t(Recorded.subImages.size());
  }
  std::vector<uint16_t> image;
};

// A scroll that keeps the first visible cell uploads nothing; a step of a cell uploads the cells
// that came into view.
TEST_F(BackgroundRing, AScrollUploadsOnlyTheCellsThatCameIntoView) {
  WholeImage(1024, 768);
  const struct {
    int32_t x, y;
    int32_t uploads;
  } steps[] = {
      {0, 0, 30},     {50, 0, 0},    {127, 127, 0},
      {178, 0, 5},    {178, 128, 6}, {0, 0, 10},  // back: row 0 and column 0
      {256, 128, 14},  // columns 6 and 7 of rows 1-5, and row 5 of columns 2-5
  };
  for (const auto& step : steps) {
    SetBackgroundScroll(step.x, step.y);
    EXPECT_EQ(DrawAndCountUploads(), step.uploads) << step.x << "," << step.y;
    EXPECT_EQ(Recorded.quads.size(), 30u);
  }
  ResetBackgroundDrawCache();
  EXPECT_EQ(DrawAndCountUploads(), 30);
  SetBackgroundZoom(2.0f);
  EXPECT_EQ(DrawAndCountUploads(), 0);
}

TEST_F(BackgroundRing, CellsComeStraightFromAWholeImageWithItsRowLength) {
  WholeImage(700, 300, 704);
  SetBackgroundScroll(130, 10);
  DrawAndCountUploads();
  ASSERT_FALSE(Recorded.subImages.empty());
  for (const RecordedImage& cell : Recorded.subImages) {
    EXPECT_EQ(cell.rowLength, 704);
    EXPECT_EQ(cell.type, 0x8363u);
  }
  // Cell (1, 0) is the first uploaded: background pixels from (128, 0).
  const RecordedImage& first = Recorded.subImages[0];
  EXPECT_EQ(first.width, 128);
  for (int32_t y : {0, 77, 127})
    for (int32_t x : {0, 127}) EXPECT_EQ(first.Pixel565(x, y), Colour(128 + x, y));
}

// Cells past the right or bottom edge are cut to the background, cells wholly outside it (or
// left of and above it, for a negative scroll) are neither uploaded nor drawn.
TEST_F(BackgroundRing, CellsAreCutToTheBackground) {
  WholeImage(700, 500);
  SetBackgroundScroll(60, 20);
  EXPECT_EQ(DrawAndCountUploads(), 6 * 4);
  EXPECT_EQ(Recorded.quads.size(), 24u);
  int32_t cutWidths = 0, cutHeights = 0;
  for (const RecordedImage& cell : Recorded.subImages) {
    cutWidths += cell.width == 700 - 640;
    cutHeights += cell.height == 500 - 384;
  }
  EXPECT_EQ(cutWidths, 4);
  EXPECT_EQ(cutHeights, 6);
  const RecordedQuad& corner = Recorded.quads.back();
  EXPECT_FLOAT_EQ(corner.Left(), 640 - 60);
  EXPECT_FLOAT_EQ(corner.Right(), 700 - 60);
  EXPECT_FLOAT_EQ(corner.Bottom(), 500 - 20);
  EXPECT_FLOAT_EQ(corner.s[1], 60.0f / 128);

  SetBackgroundScroll(-160, -120);
  ResetBackgroundDrawCache();
  EXPECT_EQ(DrawAndCountUploads(), 5 * 4);  // columns 0..4 of -1..4, rows 0..3 of 0..4
  float left = 1e9f, top = 1e9f;
  for (const RecordedQuad& q : Recorded.quads) {
    left = std::min(left, q.Left());
    top = std::min(top, q.Top());
  }
  EXPECT_FLOAT_EQ(left, 160);
  EXPECT_FLOAT_EQ(top, 120);
}

// A tiled background is assembled cell by cell from every tile overlapping it; what no tile
// covers is black, and a tile record pointing past its block is skipped.
TEST_F(BackgroundRing, TilesAreAssembledIntoEachCell) {
  const uint16_t a = 0x1111, b = 0x2222, c = 0x3333;
  std::vector<uint16_t> pixels;
  auto addTile = [&](int32_t w, int32_t h, uint16_t value) {
    const uint32_t offset = uint32_t(pixels.size() * 2);
    pixels.insert(pixels.end(), size_t(w) * h, value);
    return offset;
  };
  std::vector<BackgroundTile> tiles = {
      {0, 0, 200, 100, addTile(200, 100, a)},    // cells (0,0) and (1,0)
      {100, 100, 156, 28, addTile(156, 28, b)},  // the rest of row 0's bottom, from x 100
      {0, 100, 100, 28, 0x7FFFFFF0},             // points past the block: skipped
      {128, 0, 100, 100, addTile(100, 100, c)},  // over tile a in cell (1,0)
  };
  BackgroundPicture picture;
  picture.width = 256;
  picture.height = 128;
  picture.tiles = tiles.data();
  picture.tileCount = int32_t(tiles.size());
  picture.tileBase = reinterpret_cast<const uint8_t*>(pixels.data());
  picture.tileBaseBytes = pixels.size() * 2;
  SetBackgroundPicture(&picture);
  ASSERT_EQ(DrawAndCountUploads(), 2);
  const RecordedImage& left = Recorded.subImages[0];
  const RecordedImage& right = Recorded.subImages[1];
  EXPECT_EQ(left.width, 128);
  EXPECT_EQ(left.height, 128);
  EXPECT_EQ(left.Pixel565(5, 5), a);
  EXPECT_EQ(left.Pixel565(5, 110), 0);  // the skipped tile's place
  EXPECT_EQ(left.Pixel565(110, 110), b);
  EXPECT_EQ(right.Pixel565(5, 5), c);
  EXPECT_EQ(right.Pixel565(110, 5), 0);
  EXPECT_EQ(right.Pixel565(110, 110), b);
}

TEST_F(BackgroundRing, NothingWithoutAPictureOrOnTheSoftwarePath) {
  DrawBackgroundGL();
  EXPECT_TRUE(Recorded.calls.empty());
  WholeImage(640, 480);
  SetSoftwareRenderer(1);
  DrawBackgroundGL();
  EXPECT_TRUE(Recorded.calls.empty());
  BackgroundPicture bad;
  bad.width = 100;
  bad.height = 100;
  bad.wholeImage = image.data();
  bad.wholeImagePitch = 150;  // shorter than a row
  SetSoftwareRenderer(0);
  SetBackgroundPicture(&bad);
  DrawBackgroundGL();
  EXPECT_TRUE(Recorded.calls.empty());
}

}  // namespace
