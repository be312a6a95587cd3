// The background engine: loading (tiles, JPEG fallback, height map, both depth forms), the
// view's scroll and zoom arithmetic, the copies into the view on both renderers, the zoomed
// stretch, the floor height, and damaged pictures refused with a message.
#include "main/bitmapengine/bitmap_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/renderer_switch.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kW = kBackgroundViewWidth;
constexpr int32_t kH = kBackgroundViewHeight;

// Reads the picture from the source tree, because the tests run in a temporary directory. A file
// that cannot be opened gives an empty string, which the caller has to check for.
std::string JpegFixture() {
  std::filesystem::path path =
      std::filesystem::path(QUARNEL_TEST_SOURCE_DIR) / "core" / "gr2d" / "data" / "halves.jpg";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A picture whose value tells where it is: column and row folded into 16 bits.
uint16_t Pattern(int32_t x, int32_t y) { return uint16_t(x * 7 + y * 131); }

// Fills the picture row by row without padding. A copied pixel can then be compared with Pattern
// at the background position it should have come from, so an error of one row or column shows.
std::vector<uint16_t> PatternPicture(int32_t width, int32_t height) {
  std::vector<uint16_t> picture(size_t(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture[size_t(y) * width + x] = Pattern(x, y);
  return picture;
}

// The shortest complete depth stream, nothing but its end code. It serves the tests that do not
// look at depth, since a background without a depth picture is refused.
std::string EndOnlyDepth() { return CompressedDepthBlock({0}); }

// The projector of the floor-height tests: every position is at (projectedX, projectedY).
float projectedX = 0, projectedY = 0;
// Ignores the position it is given and reports success each time, so a test chooses the screen
// point through the two variables above.
bool StubProjection(const float*, float* x, float* y) {
  *x = projectedX;
  *y = projectedY;
  return true;
}

// Drives the one global engine with a plain vector as the locked screen buffer. SetUp starts the
// engine anew and locks frame_; a test then writes its own cache file with UseCache and loads the
// background "a" from it.
class BitmapEngineTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    // Two bytes to a pixel, red in the top 5 bits, green in the 6 below and blue in the lowest 5.
    // The masks 0xF800 and 0x07E0 in the JPEG test rely on this layout.
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    SetSoftwareRenderer(1);
    std::filesystem::create_directories("dat");
    TheBitmapEngine.Init();
    // 0x1234 marks pixels that nothing has drawn on; the tests look for it beyond the edges of a
    // picture.
    frame_.assign(size_t(kW) * kH, 0x1234);
    Lock(frame_);
  }
  // A location cache file as the conversion leaves it (read-only, entries not converted on
  // load): what the engine reads is exactly what is written here.
  static void UseCache(std::vector<DataFileFixtureEntry> entries) {
    // A test may call this several times, so the file left open by the previous call is closed
    // before it is overwritten.
    LocationSpriteDataFile.Close();
    WriteFixtureFile("dat/r1.dat", DataFileImage(std::move(entries)));
    ASSERT_EQ(LocationSpriteDataFile.Open("dat\\r1.dat", nullptr, 0), 1);
  }
  // The depth table of a location without a camera entry: (1 - i / 65536) x 32000.
  static void MakeDepthTable() {
    std::filesystem::create_directories("dat/cam");
    // The conversion is given a single camera record made of zeros, under the name 1.bin.
    WriteFixtureFile("dat/cam/sprite.dat",
                     DataFileImage({{"1.bin", std::string(kFormatRecordBytes, '\0')}}));
    ASSERT_EQ(ConvertLocationGraphics(LocationSpriteDataFile, "dat\\cam\\sprite.kdt",
                                      "dat\\cam\\sprite.dat", "dat\\cam\\gfx", "background\\cam"),
              1);
    // The conversion is run here for the depth table alone. Its cache file is removed, and
    // UseCache then writes the test's own at the same path, so this helper has to be called before
    // UseCache.
    std::filesystem::remove("dat/r1.dat");
  }
  // A background of that size without tiles, and a depth picture of nothing but its end.
  static void UseEmptyBackground(int32_t width, int32_t height) {
    UseCache({{"background\\a.bkg", BackgroundBlock(0, width, height, {})},
              {"background\\a.zbf", EndOnlyDepth()}});
    ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  }
  // Plays the part of a screen lock: the row length is given in bytes (640 x 2), and UpdateView
  // then makes the engine choose its drawing target again. The vector must not be reallocated
  // while the engine holds its address.
  static void Lock(std::vector<uint16_t>& pixels) {
    TheBitmapEngine.NoteLock(pixels.data(), kW * 2, kW, kH);
    TheBitmapEngine.UpdateView(1);
  }
  uint16_t At(int32_t x, int32_t y) const { return frame_[size_t(y) * kW + x]; }

  std::vector<uint16_t> frame_;
};

TEST_F(BitmapEngineTest, LoadsTilesHeightMapAndCompressedDepth) {
  MakeDepthTable();
  std::vector<uint16_t> colour = PatternPicture(40, 30);
  std::array<int32_t, 256> heights{};
  std::vector<uint16_t> raw = {100, 100, 100, 100, 7, 65535};
  // The depth codes mean: 0x8004 repeats 100 four times, 0x0002 skips two pixels, 0xC002 copies
  // the two values 7 and 65535, and 0 ends the stream.
  UseCache(
      {{"background\\a.bkg", BackgroundBlock(0, 40, 30, CutIntoTiles(colour, 40, 30, 32, 32))},
       {"background\\a.krz", HeightMapBlock(20, 15, heights, std::vector<uint8_t>(300))},
       {"background\\a.zbf", CompressedDepthBlock({0x8004, 100, 0x0002, 0xC002, 7, 65535, 0})}});
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1) << KernelErrorText;
  const BitmapEngine& e = TheBitmapEngine;
  EXPECT_STREQ(e.name, "a");
  EXPECT_EQ(e.backgroundWidth, 40);
  EXPECT_EQ(e.backgroundHeight, 30);
  // A picture 40 wide is cut at 32 into columns of 32 and 8, and its 30 rows fit into one row of
  // tiles, which makes two.
  EXPECT_EQ(e.colourTileCount, 2);
  EXPECT_EQ(e.colourFormat, 0);
  EXPECT_EQ(e.heightMapWidth, 20);
  EXPECT_EQ(e.heightMapHeight, 15);
  ASSERT_EQ(e.depthFormat, kWholePictureFormat);
  const auto* depth = reinterpret_cast<const uint16_t*>(e.depthBlock);
  const uint16_t* table = DepthTable();
  // The first entry of the formula, (1 - 0 / 65536) x 32000. Raw depths are looked up in this
  // table while the stream is unpacked, so the expected values are table entries and not the raw
  // numbers.
  EXPECT_EQ(table[0], 32000);
  const std::vector<uint16_t> expected = {table[100], table[100],          table[100],
                                          table[100], kBackgroundFarDepth, kBackgroundFarDepth,
                                          table[7],   table[65535],        kBackgroundFarDepth};
  // Skipped pixels hold the far depth, not what happened to be in memory: the block is filled with
  // it before the stream is unpacked over it.
  EXPECT_EQ(std::vector<uint16_t>(depth, depth + expected.size()), expected);
  EXPECT_EQ(depth[40 * 30 - 1], kBackgroundFarDepth);  // past the stream's end: far
}

TEST_F(BitmapEngineTest, TheSameNameLoadsOnceUntilTheNameIsEmptied) {
  UseEmptyBackground(800, 600);
  // The scroll serves as a marker: a real load sets it back to 0, so 5 surviving the next call
  // shows that the call did nothing.
  TheBitmapEngine.SetScroll(5, 6);
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  EXPECT_EQ(TheBitmapEngine.scrollX, 5);  // nothing was loaded
  // An empty name is the way to force a reload; the later tests use it when they replace the cache
  // file but keep the name "a".
  TheBitmapEngine.name[0] = '\0';
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  EXPECT_EQ(TheBitmapEngine.scrollX, 0);
  EXPECT_EQ(TheBitmapEngine.backgroundWidth, 800);
}

TEST_F(BitmapEngineTest, TheJpegPictureStandsInForMissingTiles) {
  std::string jpeg = JpegFixture();
  ASSERT_FALSE(jpeg.empty());
  // There is no .bkg entry here, which is what makes the loader turn to the JPEG.
  UseCache({{"background\\a.jpg", jpeg}, {"background\\a.zbf", EndOnlyDepth()}});
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1) << KernelErrorText;
  EXPECT_EQ(TheBitmapEngine.colourFormat, kWholePictureFormat);
  EXPECT_EQ(TheBitmapEngine.backgroundWidth, 16);
  EXPECT_EQ(TheBitmapEngine.backgroundHeight, 8);
  TheBitmapEngine.DrawBackgroundTiles();
  // JPEG is lossy, so only the bits of the dominant colour are compared, at points inside each
  // half.
  EXPECT_EQ(At(1, 1) & 0xF800, 0xF800) << std::hex << At(1, 1);    // red half
  EXPECT_EQ(At(14, 6) & 0x07E0, 0x07E0) << std::hex << At(14, 6);  // green half
  EXPECT_EQ(At(16, 0), 0x1234);                                    // beyond the picture: untouched
}

// One request and its outcome: background size, zoom and panel, the scroll asked for, and the
// scroll the engine must end up with.
struct ScrollCase {
  int32_t width, height;
  float zoom;
  bool panel;
  int32_t askX, askY, x, y;
};

TEST_F(BitmapEngineTest, TheScrollIsClampedToTheBackgroundAndTheBottomPanel) {
  uint8_t panelShown = 0;
  int32_t panelHeight = 50;
  BitmapEngineServices services;
  // The engine is given addresses, not values, so changing panelShown between the cases takes
  // effect without installing the services again.
  services.bottomPanelShown = &panelShown;
  services.bottomPanelHeight = &panelHeight;
  SetBitmapEngineServices(services);
  // At zoom 1 the limit is 1280 - 640 = 640 across, and a shown panel adds its 50 rows below. At
  // zoom 2 the clip begins 160 right and 120 down in the view, so the range widens by that much on
  // both sides: -160 to 800 across. The panel then counts half, 120 + 50 / 2 = 145. A background
  // smaller than the view stays at the lower limit.
  const ScrollCase cases[] = {
      {1280, 480, 1.0f, false, 5000, 5000, 640, 0},
      {1280, 480, 1.0f, false, -50, -50, 0, 0},
      {1280, 480, 1.0f, true, 5000, 5000, 640, 50},
      {320, 200, 1.0f, false, 100, 100, 0, 0},
      {1280, 480, 2.0f, false, 5000, 5000, 800, 120},
      {1280, 480, 2.0f, false, -500, -500, -160, -120},
      {1280, 480, 2.0f, true, 0, 5000, 0, 145},
      {320, 200, 2.0f, false, 100, 100, -160, -120},
  };
  for (const ScrollCase& c : cases) {
    UseEmptyBackground(c.width, c.height);
    panelShown = c.panel ? 1 : 0;
    // The zoom comes first because the limits of the scroll depend on it.
    TheBitmapEngine.SetZoom(1, c.zoom);
    TheBitmapEngine.SetScroll(c.askX, c.askY);
    EXPECT_EQ(TheBitmapEngine.scrollX, c.x) << c.width << "x" << c.height << " zoom " << c.zoom;
    EXPECT_EQ(TheBitmapEngine.scrollY, c.y) << c.width << "x" << c.height << " zoom " << c.zoom;
    TheBitmapEngine.name[0] = '\0';
  }
  uint8_t freeScroll = 1;
  services.freeScroll = &freeScroll;
  SetBitmapEngineServices(services);
  // With free scroll on, the limits are not applied and the request is taken as it stands.
  TheBitmapEngine.SetScroll(-9999, 9999);
  EXPECT_EQ(TheBitmapEngine.scrollX, -9999);
  EXPECT_EQ(TheBitmapEngine.scrollY, 9999);
}

TEST_F(BitmapEngineTest, TheZoomCentresTheClipAndBadZoomsStayUsable) {
  // At zoom 1.5 the left edge is 320 - 320 / 1.5 = 106.67, cut to 106, and the right edge is 640 -
  // 106 = 534. Zero, negative and NaN zooms count as 1, and infinity still leaves a small clip, so
  // no case ends with an empty one.
  struct ZoomCase {
    float zoom;
    int32_t left, top, right, bottom;
    uint8_t zoomed;
  } cases[] = {{1.0f, 0, 0, 639, 479, 0},        {2.0f, 160, 120, 480, 360, 1},
               {1.5f, 106, 80, 534, 400, 1},     {0.0f, 0, 0, 639, 479, 0},
               {-3.0f, 0, 0, 639, 479, 0},       {NAN, 0, 0, 639, 479, 0},
               {INFINITY, 315, 236, 325, 244, 1}};
  for (const ZoomCase& c : cases) {
    TheBitmapEngine.SetZoom(0, c.zoom);
    const BitmapEngine& e = TheBitmapEngine;
    EXPECT_EQ(std::vector<int32_t>({e.clipLeft, e.clipTop, e.clipRight, e.clipBottom}),
              std::vector<int32_t>({c.left, c.top, c.right, c.bottom}))
        << c.zoom;
    EXPECT_EQ(e.zoomed, c.zoomed) << c.zoom;
    // Without zoom the engine draws straight into the locked buffer. With zoom it draws into its
    // own buffer, from which BlitZoomed later stretches the clip.
    EXPECT_EQ(e.view, c.zoomed ? e.ownBuffer : frame_.data()) << c.zoom;
  }
}

TEST_F(BitmapEngineTest, TilesAreDrawnAtTheScrollInsideTheClip) {
  std::vector<uint16_t> colour = PatternPicture(700, 500);
  // Cut at 256 x 200 this gives three by three tiles, the last column 188 wide and the last row
  // 100 high, so the view crosses several seams and the narrower tiles too.
  UseCache({{"background\\a.bkg",
             BackgroundBlock(0, 700, 500, CutIntoTiles(colour, 700, 500, 256, 200))},
            {"background\\a.zbf", EndOnlyDepth()}});
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  // Within the limits of 700 - 640 = 60 and 500 - 480 = 20, so the scroll is not changed by
  // clamping.
  TheBitmapEngine.SetScroll(37, 11);
  TheBitmapEngine.DrawBackgroundTiles();
  // The wrong pixels are counted and checked once, since an expectation for each pixel could print
  // 307200 failures.
  int32_t wrong = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) wrong += At(x, y) != Pattern(x + 37, y + 11);
  EXPECT_EQ(wrong, 0);
  // Scrolled past the right edge (free scroll): only the background's part is written.
  uint8_t freeScroll = 1;
  BitmapEngineServices services;
  services.freeScroll = &freeScroll;
  SetBitmapEngineServices(services);
  frame_.assign(frame_.size(), 0x1234);
  // View column 99 shows background column 699, the last one, and view row 20 shows row 0. Column
  // 100 and row 19 are the first positions outside the picture.
  TheBitmapEngine.SetScroll(600, -20);
  TheBitmapEngine.DrawBackgroundTiles();
  EXPECT_EQ(At(99, 20), Pattern(699, 0));
  EXPECT_EQ(At(100, 20), 0x1234);
  EXPECT_EQ(At(50, 19), 0x1234);
}

TEST_F(BitmapEngineTest, DepthRowsRunTopDownInSoftwareAndBottomUpOnGL) {
  // The depth picture fills the view exactly. In tiled form its values are copied as they are,
  // without the depth table, so Pattern itself is expected.
  std::vector<uint16_t> depth = PatternPicture(kW, kH);
  UseCache({{"background\\a.bkg", BackgroundBlock(0, kW, kH, {})},
            {"background\\a.zbf", TiledDepthBlock(kW, kH, CutIntoTiles(depth, kW, kH, 320, 240))}});
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  TheBitmapEngine.CopyDepthTiles();
  EXPECT_EQ(At(5, 0), Pattern(5, 0));
  EXPECT_EQ(At(5, 479), Pattern(5, 479));
  SetSoftwareRenderer(0);
  TheBitmapEngine.CopyDepthTiles();
  EXPECT_EQ(At(5, 479), Pattern(5, 0));  // background row 0 lands in view row 479
  // The other end of the same flip: view row y shows background row 479 - y.
  EXPECT_EQ(At(600, 0), Pattern(600, 479));
}

// At zoom 2 the clip's 320x240 pixels fill the whole locked buffer, each about twice.
TEST_F(BitmapEngineTest, TheZoomedStretchFillsTheLockedBufferFromTheClip) {
  // Each pixel holds its own column in the first round and its own row in the second, so the value
  // found after the stretch tells directly where it was read.
  for (bool columns : {true, false}) {
    std::vector<uint16_t> colour(size_t(kW) * kH);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) colour[size_t(y) * kW + x] = uint16_t(columns ? x : y);
    UseCache(
        {{"background\\a.bkg", BackgroundBlock(0, kW, kH, CutIntoTiles(colour, kW, kH, kW, kH))},
         {"background\\a.zbf", EndOnlyDepth()}});
    TheBitmapEngine.name[0] = '\0';
    ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
    TheBitmapEngine.SetZoom(1, 2.0f);
    TheBitmapEngine.SetScroll(0, 0);
    ASSERT_EQ(TheBitmapEngine.view, TheBitmapEngine.ownBuffer);
    TheBitmapEngine.DrawBackgroundTiles();
    // 0xFFFF is far from any valid column or row, so a pixel the stretch fails to write is counted
    // as wrong.
    frame_.assign(frame_.size(), 0xFFFF);
    TheBitmapEngine.BlitZoomed();
    int32_t far = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        // The clip begins at column 160 and row 120 and each source pixel covers two, so view
        // column 100 should come from 160 + 50 = 210. The check below allows one pixel of
        // rounding.
        int32_t source = columns ? 160 + x / 2 : 120 + y / 2;
        far += std::abs(int32_t(At(x, y)) - source) > 1;
      }
    EXPECT_EQ(far, 0) << (columns ? "columns" : "rows");
  }
  // No background at all: the stretch reads inside the own buffer only (ASan watches).
  TheBitmapEngine.Free();
  // Starting over drops the earlier lock, so the buffer has to be locked again before the zoom is
  // set.
  TheBitmapEngine.Init();
  Lock(frame_);
  TheBitmapEngine.SetZoom(1, 3.0f);
  TheBitmapEngine.BlitZoomed();
}

TEST_F(BitmapEngineTest, TheFloorHeightComesFromTheCellUnderTheProjectedPoint) {
  // Each cell holds an index into this table of height offsets. The offset is added to the third
  // component of the position, which is 10 in all the cases.
  std::array<int32_t, 256> table{};
  table[0] = INT32_MIN;  // no offset
  table[1] = 25;
  table[2] = -40;
  std::vector<uint8_t> cells(4 * 4, 0);
  cells[2 * 4 + 1] = 1;  // cell (1, 2)
  cells[0] = 2;
  // Four cells across eight pixels make each cell cover 2 x 2 pixels of the background.
  UseCache({{"background\\a.bkg", BackgroundBlock(0, 8, 8, {})},
            {"background\\a.krz", HeightMapBlock(4, 4, table, cells)},
            {"background\\a.zbf", EndOnlyDepth()}});
  ASSERT_EQ(TheBitmapEngine.LoadBackground("a"), 1);
  const float position[3] = {1.0f, 2.0f, 10.0f};
  EXPECT_EQ(TheBitmapEngine.FloorHeightAt(position), 10.0f);  // no projection installed
  BitmapEngineServices services;
  services.projectToScreen = StubProjection;
  SetBitmapEngineServices(services);
  struct Case {
    float x, y, height;
  } cases[] = {{3, 5, 35}, {2, 2, 10},     {-1.5f, 0.5f, -30},
               {0, 8, 10}, {1e20f, 0, 10}, {NAN, 0, -30}};
  for (const Case& c : cases) {
    projectedX = c.x;
    projectedY = c.y;
    EXPECT_EQ(TheBitmapEngine.FloorHeightAt(position), c.height) << c.x << "," << c.y;
  }
}

TEST(DepthStream, UnpacksLiteralsRepeatsAndSkipsWithinItsPicture) {
  std::vector<uint16_t> out(8, 0xAAAA);
  // Little-endian 16-bit codes: copy 10 and 20, repeat 7 three times, skip two, copy 9, end. That
  // is 2 + 3 + 2 + 1 = 8 pixels, exactly the picture; without a table the values are stored
  // unchanged, and the skipped pixels keep 0xAAAA.
  const uint8_t codes[] = {0x02, 0xC0, 10, 0,    20,   0, 0x03, 0x80, 7,
                           0,    0x02, 0,  0x01, 0xC0, 9, 0,    0,    0};
  UnpackDepthStream(codes, sizeof codes, out.data(), 8, nullptr, "a.zbf");
  EXPECT_EQ(out, (std::vector<uint16_t>{10, 20, 7, 7, 7, 0xAAAA, 0xAAAA, 9}));
  // Past the picture's end, or past the stream's bytes: refused with the entry named.
  const uint8_t overrun[] = {0x09, 0x80, 1, 0, 0, 0};
  // The two literals are complete but no end code follows, so the reader would run past its bytes.
  // The other stream asks for nine repeats in a picture of eight pixels.
  const uint8_t unended[] = {0x02, 0xC0, 1, 0, 2, 0};
  for (const auto& [bytes, size] :
       {std::pair{overrun, sizeof overrun}, {unended, sizeof unended}}) {
    ClearErrorText();
    EXPECT_THROW(UnpackDepthStream(bytes, size, out.data(), 8, nullptr, "a.zbf"), Exception);
    EXPECT_NE(strstr(KernelErrorText, "a.zbf"), nullptr) << KernelErrorText;
  }
}

// The message is only a part of the expected error text, enough to tell which check refused the
// picture.
struct DamagedBackground {
  const char* what;
  std::vector<DataFileFixtureEntry> entries;
  const char* message;
};

TEST_F(BitmapEngineTest, DamagedOrMissingPicturesAreRefusedAndLeaveNothingLoaded) {
  const std::string depth = EndOnlyDepth();
  const std::string tile = BackgroundBlock(0, 4, 4, {{0, 0, 4, 4, std::vector<uint16_t>(16, 1)}});
  std::string noMark = tile;
  noMark[0] = 'x';
  // Two bytes are one pixel, the least that can be missing from the last tile.
  std::string cutTile = tile.substr(0, tile.size() - 2);
  PictureTile odd{0, 0, 1, 1, {1}};
  odd.offsetOverride = 41;
  // The two extra bytes leave room behind the displaced pixel, so that the odd offset by itself is
  // what has to be refused for 16-bit data.
  std::string oddOffset = BackgroundBlock(0, 4, 4, {odd}) + "xx";
  std::string wholeFormat = BackgroundBlock(1111, 4, 4, {});
  std::string negative = BackgroundBlock(0, -4, 4, {});
  // 10 x 10 cells need 100 bytes, and one is missing.
  std::string cutCells = HeightMapBlock(10, 10, {}, std::vector<uint8_t>(99));
  std::string tiledCut = TiledDepthBlock(4, 4, {{0, 0, 4, 4, std::vector<uint16_t>(16, 1)}});
  tiledCut.resize(tiledCut.size() - 1);
  // The height map is optional, as the other cases show, but a damaged one fails the whole load.
  // The repeat code 0x8011 asks for 17 pixels in a picture of 4 x 4 = 16.
  const DamagedBackground cases[] = {
      {"a colour picture without its mark",
       {{"background\\a.bkg", noMark}, {"background\\a.zbf", depth}},
       "\"bkg1\" mark"},
      {"a tile cut short",
       {{"background\\a.bkg", cutTile}, {"background\\a.zbf", depth}},
       "a tile lies outside its block"},
      {"a tile at an odd offset",
       {{"background\\a.bkg", oddOffset}, {"background\\a.zbf", depth}},
       "a tile lies outside its block"},
      {"tiles marked as a whole picture",
       {{"background\\a.bkg", wholeFormat}, {"background\\a.zbf", depth}},
       "format word is 1111"},
      {"a negative size",
       {{"background\\a.bkg", negative}, {"background\\a.zbf", depth}},
       "size is out of range"},
      {"height cells cut short",
       {{"background\\a.bkg", tile}, {"background\\a.krz", cutCells}, {"background\\a.zbf", depth}},
       "Background\\a.KRZ"},
      {"a height map without its table",
       {{"background\\a.bkg", tile}, {"background\\a.krz", "krz1"}, {"background\\a.zbf", depth}},
       "Background\\a.KRZ"},
      {"a depth stream past its picture",
       {{"background\\a.bkg", tile}, {"background\\a.zbf", CompressedDepthBlock({0x8011, 5, 0})}},
       "reaches past"},
      {"a depth stream without its end",
       {{"background\\a.bkg", tile}, {"background\\a.zbf", CompressedDepthBlock({0xC002, 5})}},
       "Background\\a.ZBF"},
      {"a depth stream without its header",
       {{"background\\a.bkg", tile}, {"background\\a.zbf", "zc"}},
       "shorter than its header"},
      {"tiled depth cut short",
       {{"background\\a.bkg", tile}, {"background\\a.zbf", tiledCut}},
       "a tile lies outside its block"},
      {"no depth picture", {{"background\\a.bkg", tile}}, "Background a has no depth picture"},
      {"no colour picture at all", {{"background\\a.zbf", depth}}, "strBkg.kodw == 0"},
      {"a JPEG entry that is no JPEG",
       {{"background\\a.jpg", "not a picture"}, {"background\\a.zbf", depth}},
       "is not a JPEG picture"},
  };
  for (const DamagedBackground& c : cases) {
    UseCache(c.entries);
    ClearErrorText();
    EXPECT_THROW(TheBitmapEngine.LoadBackground("a"), Exception) << c.what;
    EXPECT_NE(strstr(KernelErrorText, c.message), nullptr) << c.what << ": " << KernelErrorText;
    // A refused load must also leave the name empty, or the next request for "a" would be taken
    // for a background already loaded.
    EXPECT_STREQ(TheBitmapEngine.name, "") << c.what;
    EXPECT_EQ(TheBitmapEngine.colourBlock, nullptr) << c.what;
    EXPECT_EQ(TheBitmapEngine.heightMap, nullptr) << c.what;
    // With nothing loaded, both copies must return without touching a block.
    TheBitmapEngine.DrawBackgroundTiles();
    TheBitmapEngine.CopyDepthTiles();
  }
  ClearErrorText();
  // The longest name allowed has 79 characters, so 80 is the first length refused.
  EXPECT_THROW(TheBitmapEngine.LoadBackground(std::string(80, 'n').c_str()), Exception);
  EXPECT_NE(strstr(KernelErrorText, "longer than 79 characters"), nullptr);
}

// Seeded byte changes to every picture of a small background: each load either succeeds or is
// refused with a message, and drawing what loaded stays inside the blocks (ASan watches).
TEST_F(BitmapEngineTest, MutatedPicturesLoadOrAreRefusedButNeverReadOutside) {
  std::vector<uint16_t> colour = PatternPicture(24, 20);
  std::array<int32_t, 256> heights{};
  heights[1] = 5;
  // The second and third pictures are the two forms of the depth entry, so both go under the same
  // .zbf name below.
  const std::vector<std::string> pictures = {
      BackgroundBlock(0, 24, 20, CutIntoTiles(colour, 24, 20, 16, 16)),
      CompressedDepthBlock(DepthStreamCodes(colour)),
      TiledDepthBlock(24, 20, CutIntoTiles(colour, 24, 20, 10, 10)),
      HeightMapBlock(12, 10, heights, std::vector<uint8_t>(120, 1))};
  const char* names[] = {"background\\a.bkg", "background\\a.zbf", "background\\a.zbf",
                         "background\\a.krz"};
  // The fixed seed makes each run damage the same bytes, so a round that fails can be repeated.
  // The unsigned arithmetic wraps around by definition.
  uint32_t seed = 20261226;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int32_t refused = 0;
  for (int32_t round = 0; round < 400; ++round) {
    size_t target = size_t(round % 4);
    std::string damaged = pictures[target];
    for (int32_t n = 0; n < 3; ++n) damaged[(next() >> 8) % damaged.size()] = char(next() >> 24);
    if (next() % 4 == 0) damaged.resize((next() >> 8) % damaged.size());
    std::vector<DataFileFixtureEntry> entries = {{"background\\a.bkg", pictures[0]},
                                                 {names[target], damaged}};
    // Each round damages one picture and keeps the others intact. A round with damaged depth
    // already has its .zbf entry; a round with a damaged colour picture drops the intact one, so
    // that the name appears once.
    if (target != 1 && target != 2) entries.push_back({"background\\a.zbf", pictures[1]});
    if (target == 0) entries.erase(entries.begin());
    UseCache(entries);
    // A previous round may have loaded "a" successfully, and with the name still set the new file
    // would never be read.
    TheBitmapEngine.name[0] = '\0';
    try {
      TheBitmapEngine.LoadBackground("a");
      TheBitmapEngine.SetScroll(int32_t(next() % 30) - 10, int32_t(next() % 30) - 10);
      TheBitmapEngine.DrawBackgroundTiles();
      TheBitmapEngine.CopyDepthTiles();
    } catch (const Exception&) {
      ++refused;
      // A refusal has to say why: an exception without any text counts as a failure.
      EXPECT_GT(KernelErrorTextLength, 0);
      ClearErrorText();
    }
  }
  // If no round were refused, the changes would not be reaching the loader's checks and the test
  // would show little.
  EXPECT_GT(refused, 0);
}

}  // namespace
