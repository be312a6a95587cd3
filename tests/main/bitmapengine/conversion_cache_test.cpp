// The graphics conversion cache: the common cache and the seven location caches are made,
// converted once and then reused; the records tell a finished conversion from one cut short;
// the depth table follows the camera and refuses degenerate ones.
#include "main/bitmapengine/konwgraf/conversion_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/background_writer.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kCommonCache[] = "dat\\Common\\sprite.kdt";
constexpr char kCommonSource[] = "dat\\Common\\sprite.dat";

std::string ScreenRecord() {
  std::string record(kFormatRecordBytes, '\0');
  WriteFormatRecord(ScreenPixelFormat, reinterpret_cast<uint8_t*>(record.data()));
  return record;
}

uint16_t Word16(const uint8_t* at) {
  uint16_t value;
  memcpy(&value, at, 2);
  return value;
}

// The first frame's data words of a sprite entry (key, opaque, pixels).
std::vector<uint16_t> FirstFrameWords(DataFile& file, const char* entry, int count) {
  const uint8_t* block = file.GetPtr(entry);
  if (block == nullptr) return {};
  uint32_t offset;
  memcpy(&offset, block + 12, 4);
  std::vector<uint16_t> words;
  for (int i = 0; i < count; ++i) words.push_back(Word16(block + offset + 2 * i));
  return words;
}

// The values of a tiled picture after its single tile record.
std::vector<uint16_t> TiledValues(DataFile& file, const char* entry, int count) {
  const uint8_t* block = file.GetPtr(entry);
  if (block == nullptr) return {};
  std::vector<uint16_t> values;
  for (int i = 0; i < count; ++i) values.push_back(Word16(block + 40 + 2 * i));
  return values;
}

int64_t SizeOf(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

std::string NameTail(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  if (bytes.size() < 300) return "";
  return std::string(bytes.c_str() + bytes.size() - 300);
}

// The depth of raw value i for a camera that gives the line from `start` to `end`.
int32_t LineDepth(double start, double end, int32_t i) {
  double depth = (start + (end - start) * i / 65536.0) * 32000.0;
  return int32_t(std::clamp(depth, 0.0, 32000.0));
}

class GraphicsCacheTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    std::filesystem::create_directories("dat/common");
  }

  // An RGB555 sprite and background; the record already holds the screen's record, as a
  // little-endian source written on this host would: a fresh copy is converted all the same.
  static std::string CommonSource(const std::string& padding = "") {
    std::vector<PictureTile> tiles = {{0, 0, 2, 1, {0x7C00, 0x03E0}}};
    std::vector<DataFileFixtureEntry> entries = {
        {"1.bin", ScreenRecord()},
        {"hero.spr", SpriteWriter(1).Raw(2, 1, 0x7C1F, false, {0x7C00, 0x03E0}).Bytes()},
        {"panel.bkg", BackgroundBlock(1, 2, 1, tiles)}};
    if (!padding.empty()) entries.push_back({"padding.txt", padding});
    return DataFileImage(entries);
  }
  static int ConvertCommon() {
    return ConvertGraphics(CommonSpriteDataFile, kCommonCache, kCommonSource, "dat\\Common\\Gfx",
                           nullptr);
  }

  // A location whose camera (tl 2000, 8000 units from its target) gives the line from 1.0 to
  // 0.8: a tiled depth picture, a depth patch and the camera's record placeholder.
  static std::string LocationSource(const std::string& location, size_t padding = 0) {
    std::string camera = "background\\" + location;
    std::vector<PictureTile> depth = {{0, 0, 4, 1, {0, 32768, 65535, 100}}};
    std::vector<DataFileFixtureEntry> entries = {
        {"1.bin", std::string(kFormatRecordBytes, '\0')},
        {camera + ".cfg", CameraConfig({{"tl", "2000"}, {"vz", "8000"}})},
        {camera + ".bin", std::string(kDepthTableBytes, '\0')},
        {camera + ".zbf", TiledDepthBlock(4, 1, depth)},
        {"patch.spz", SpriteWriter().Raw(2, 1, 0xFFFF, false, {0, 65535}).Bytes()},
        {"padding.txt", std::string(padding, 'p')}};
    return DataFileImage(entries);
  }
  static void WriteLocation(const std::string& location, size_t padding = 0) {
    std::filesystem::create_directories("dat/" + location);
    WriteFixtureFile("dat/" + location + "/sprite.dat", LocationSource(location, padding));
  }
  static int ConvertLocation(const std::string& location) {
    std::string cacheName = "dat\\" + location + "\\sprite.kdt";
    std::string source = "dat\\" + location + "\\sprite.dat";
    std::string directory = "dat\\" + location + "\\gfx";
    std::string camera = "background\\" + location;
    return ConvertLocationGraphics(LocationSpriteDataFile, cacheName.c_str(), source.c_str(),
                                   directory.c_str(), camera.c_str());
  }
  static std::vector<int32_t> Order() {
    std::vector<int32_t> order(kLocationCacheCount);
    LocationCacheOrder(order.data());
    return order;
  }
};

TEST_F(GraphicsCacheTest, TheCommonCacheIsCopiedAndConvertedOnceAndThenReused) {
  WriteFixtureFile("dat/common/sprite.dat", CommonSource());
  ASSERT_EQ(ConvertCommon(), 1) << KernelErrorText;
  EXPECT_EQ(CacheActivity().copies, 1);
  EXPECT_EQ(CacheActivity().pixelConversions, 1);
  EXPECT_EQ(CommonSpriteDataFile.readWrite, 0);
  EXPECT_STREQ(CommonSpriteDataFile.path, kCommonCache);
  // Pure red, green and the magenta key from RGB555 to RGB565; the opaque word stays 0.
  EXPECT_EQ(FirstFrameWords(CommonSpriteDataFile, "hero.spr", 4),
            (std::vector<uint16_t>{0xF81F, 0, 0xF800, 0x07C0}));
  EXPECT_EQ(TiledValues(CommonSpriteDataFile, "panel.bkg", 2),
            (std::vector<uint16_t>{0xF800, 0x07C0}));
  std::string converted = ReadWholeFile("dat/common/sprite.kdt");

  ASSERT_EQ(ConvertCommon(), 1);
  EXPECT_EQ(CacheActivity().copies, 1);
  EXPECT_EQ(CacheActivity().pixelConversions, 1);
  EXPECT_EQ(ReadWholeFile("dat/common/sprite.kdt"), converted);
  EXPECT_EQ(FirstFrameWords(CommonSpriteDataFile, "hero.spr", 4)[2], 0xF800);
}

TEST_F(GraphicsCacheTest, TheCommonCacheFollowsTheSourcesSizeAndFirstBytes) {
  WriteFixtureFile("dat/common/sprite.dat", CommonSource(std::string(500, 'a')));
  ASSERT_EQ(ConvertCommon(), 1);
  // A byte beyond the first 200 changes, the size stays: the cache stays.
  std::string source = ReadWholeFile("dat/common/sprite.dat");
  source[source.size() - 40] = 'b';
  WriteFixtureFile("dat/common/sprite.dat", source);
  ASSERT_EQ(ConvertCommon(), 1);
  EXPECT_EQ(CacheActivity().copies, 1);
  // A smaller source: copied again, and the cache is cut to the source's size.
  WriteFixtureFile("dat/common/sprite.dat", CommonSource());
  ASSERT_EQ(ConvertCommon(), 1);
  EXPECT_EQ(CacheActivity().copies, 2);
  EXPECT_EQ(CacheActivity().pixelConversions, 2);
  EXPECT_EQ(SizeOf("dat/common/sprite.kdt"), SizeOf("dat/common/sprite.dat"));
  EXPECT_EQ(FirstFrameWords(CommonSpriteDataFile, "hero.spr", 3)[2], 0xF800);
}

// A cache whose record was cleared (a conversion cut short) is copied again before it is
// converted, so no pixel is converted twice.
TEST_F(GraphicsCacheTest, AConversionCutShortIsRedoneFromTheSource) {
  WriteFixtureFile("dat/common/sprite.dat", CommonSource());
  ASSERT_EQ(ConvertCommon(), 1);
  CommonSpriteDataFile.Close();
  std::string cache = ReadWholeFile("dat/common/sprite.kdt");
  uint32_t recordOffset;
  memcpy(&recordOffset, cache.data() + DataFileRecordOffset(0), 4);  // "1.bin" sorts first
  memset(&cache[recordOffset], 0, kFormatRecordBytes);
  WriteFixtureFile("dat/common/sprite.kdt", cache);
  ASSERT_EQ(ConvertCommon(), 1);
  EXPECT_EQ(CacheActivity().copies, 2);
  EXPECT_EQ(CacheActivity().pixelConversions, 2);
  EXPECT_EQ(FirstFrameWords(CommonSpriteDataFile, "hero.spr", 4),
            (std::vector<uint16_t>{0xF81F, 0, 0xF800, 0x07C0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CommonSpriteDataFile.GetPtr("1.bin")),
                        kFormatRecordBytes),
            ScreenRecord());
}

TEST_F(GraphicsCacheTest, AMissingSourceGivesNoCacheAndAMessage) {
  EXPECT_EQ(ConvertCommon(), 0);
  EXPECT_NE(strstr(KernelErrorText, "dat\\Common\\sprite.dat cannot be opened"), nullptr)
      << KernelErrorText;
  // With a cache present the source is tried a bounded number of times, then given up.
  WriteFixtureFile("dat/common/sprite.dat", CommonSource());
  ASSERT_EQ(ConvertCommon(), 1);
  std::filesystem::remove("dat/common/sprite.dat");
  ClearErrorText();
  EXPECT_EQ(ConvertCommon(), 0);
  EXPECT_NE(strstr(KernelErrorText, "cannot be opened"), nullptr);
}

TEST_F(GraphicsCacheTest, ASourceWithoutItsFormatRecordIsAFailedAssertion) {
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage({{"hero.spr", "x"}}));
  EXPECT_THROW(ConvertCommon(), Exception);
  EXPECT_NE(strstr(KernelErrorText, "(248) : df.GetPtr(\"1.bin\")"), nullptr) << KernelErrorText;
}

TEST_F(GraphicsCacheTest, DamagedCachesAreRefusedWithTheirFileNamed) {
  // Records too short to compare, in a source and so in its fresh cache.
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage({{"1.bin", "short"}}));
  EXPECT_THROW(ConvertCommon(), Exception);
  EXPECT_NE(strstr(KernelErrorText, "its 1.bin holds 5 bytes, 160 expected"), nullptr)
      << KernelErrorText;
  ClearErrorText();
  std::filesystem::create_directories("dat/loc1");
  WriteFixtureFile("dat/loc1/sprite.dat",
                   DataFileImage({{"1.bin", std::string(kFormatRecordBytes, '\0')},
                                  {"background\\loc1.bin", "tiny"}}));
  EXPECT_THROW(ConvertLocation("loc1"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "background\\loc1.bin holds 4 bytes, 131072 expected"), nullptr)
      << KernelErrorText;
  // A location cache whose entry table points past its end (found by its name, so not
  // compared with the source): refused when it is opened, naming the file.
  ClearErrorText();
  WriteLocation("loc2");
  ASSERT_EQ(ConvertLocation("loc2"), 1);
  LocationSpriteDataFile.Close();
  std::string cache = ReadWholeFile("dat/r2.dat");
  uint32_t far = 0x7FFFFFF0;
  memcpy(&cache[DataFileRecordOffset(0)], &far, 4);
  WriteFixtureFile("dat/r2.dat", cache);
  EXPECT_THROW(ConvertLocation("loc2"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "dat\\r2.dat"), nullptr) << KernelErrorText;
}

TEST_F(GraphicsCacheTest, CopyFileCutsTheDestinationAndCopyStreamBytesStopsAtAnError) {
  WriteFixtureFile("big", std::string(1000, 'x'));
  WriteFixtureFile("small", "0123456789");
  EXPECT_EQ(CopyFile("big", "small"), 1);
  EXPECT_EQ(ReadWholeFile("big"), "0123456789");
  EXPECT_EQ(CopyFile("big", "missing"), 0);
  DStream from, to;
  from.Open("small", 'r', 0);
  EXPECT_EQ(CopyStreamBytes(to, from, 4), 0);  // the destination is closed
}

TEST_F(GraphicsCacheTest, ALocationCacheIsMadeOnDemandConvertedForItsCameraAndReused) {
  WriteLocation("loc1");
  ASSERT_EQ(ConvertLocation("loc1"), 1) << KernelErrorText;
  EXPECT_GE(SizeOf("dat/r1.dat"), 5242880);
  EXPECT_EQ(NameTail("dat/r1.dat"), "dat\\loc1\\sprite.kdt");
  EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0}));
  const uint16_t* table = DepthTable();
  EXPECT_EQ(table[0], 32000);
  for (int32_t i : {1, 32768, 65535}) EXPECT_NEAR(table[i], LineDepth(1.0, 0.8, i), 1) << i;
  const std::vector<uint16_t> depths = {table[0], table[32768], table[65535], table[100]};
  const std::vector<uint16_t> patch = {table[0xFFFF], 0, table[0], table[65535]};
  auto check = [&] {
    EXPECT_EQ(TiledValues(LocationSpriteDataFile, "background\\loc1.zbf", 4), depths);
    EXPECT_EQ(FirstFrameWords(LocationSpriteDataFile, "patch.spz", 4), patch);
    const uint8_t* record = LocationSpriteDataFile.GetPtr("background\\loc1.bin");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(memcmp(record, table, kDepthTableBytes), 0);
  };
  check();
  EXPECT_EQ(CacheActivity().copies, 1);
  EXPECT_EQ(CacheActivity().pixelConversions, 1);
  EXPECT_EQ(CacheActivity().depthConversions, 1);

  ASSERT_EQ(ConvertLocation("loc1"), 1);
  check();  // the patches are remapped from the file again, not twice
  EXPECT_EQ(CacheActivity().copies, 1);
  EXPECT_EQ(CacheActivity().pixelConversions, 1);
  EXPECT_EQ(CacheActivity().depthConversions, 1);
}

// A cache file made on demand takes the umask like any program's file; one made read-only is
// made writable for its owner again when a location is copied into it, its other bits kept.
TEST_F(GraphicsCacheTest, CacheFilesTakeTheUmaskAndStayWritable) {
  WriteLocation("loc1");
  WriteLocation("loc2");
  mode_t previous = umask(027);
  int32_t converted = ConvertLocation("loc1");
  umask(previous);
  ASSERT_EQ(converted, 1) << KernelErrorText;
  LocationSpriteDataFile.Close();
  struct stat status;
  ASSERT_EQ(stat("dat/r1.dat", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  for (int n = 2; n <= kLocationCacheCount; ++n)
    WriteFixtureFile("dat/r" + std::to_string(n) + ".dat", std::string(4000, '\0'));
  ASSERT_EQ(chmod("dat/r1.dat", 0444), 0);
  ASSERT_EQ(ConvertLocation("loc2"), 1) << KernelErrorText;
  EXPECT_EQ(NameTail("dat/r1.dat"), "dat\\loc2\\sprite.kdt");
  ASSERT_EQ(stat("dat/r1.dat", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A cache whose depth record no longer matches (a conversion cut short) is copied again.
TEST_F(GraphicsCacheTest, ALocationCacheConvertedForAnotherTableIsCopiedAgain) {
  WriteLocation("loc1");
  ASSERT_EQ(ConvertLocation("loc1"), 1);
  LocationSpriteDataFile.Close();
  std::string cache = ReadWholeFile("dat/r1.dat");
  uint32_t recordOffset;
  memcpy(&recordOffset, cache.data() + DataFileRecordOffset(1), 4);  // "background\loc1.bin"
  memset(&cache[recordOffset], 0x11, 64);
  WriteFixtureFile("dat/r1.dat", cache);
  ASSERT_EQ(ConvertLocation("loc1"), 1);
  EXPECT_EQ(CacheActivity().copies, 2);
  EXPECT_EQ(CacheActivity().depthConversions, 2);
  EXPECT_EQ(NameTail("dat/r1.dat"), "dat\\loc1\\sprite.kdt");
  const uint16_t* table = DepthTable();
  EXPECT_EQ(TiledValues(LocationSpriteDataFile, "background\\loc1.zbf", 2),
            (std::vector<uint16_t>{table[0], table[32768]}));
}

// Every chosen file moves to the end of the list, the first too: two locations visited in turn
// keep their two files, and an eighth location takes the least recently used one.
TEST_F(GraphicsCacheTest, LocationCachesAreReusedLeastRecentlyUsedFirst) {
  for (int n = 1; n <= 8; ++n) WriteLocation("loc" + std::to_string(n));
  for (const char* location : {"loc1", "loc2", "loc1", "loc2"})
    ASSERT_EQ(ConvertLocation(location), 1) << location;
  EXPECT_EQ(CacheActivity().copies, 2);
  EXPECT_EQ(Order(), (std::vector<int32_t>{2, 3, 4, 5, 6, 0, 1}));
  for (int n = 3; n <= 7; ++n) ASSERT_EQ(ConvertLocation("loc" + std::to_string(n)), 1);
  EXPECT_EQ(CacheActivity().copies, 7);
  EXPECT_EQ(Order(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(ConvertLocation("loc8"), 1);
  EXPECT_EQ(NameTail("dat/r1.dat"), "dat\\loc8\\sprite.kdt");
  EXPECT_EQ(NameTail("dat/r2.dat"), "dat\\loc2\\sprite.kdt");
  EXPECT_EQ(CacheActivity().copies, 8);
}

TEST_F(GraphicsCacheTest, ALocationLargerThanEveryCacheFileIsNotCached) {
  std::filesystem::create_directories("dat");
  for (int n = 1; n <= kLocationCacheCount; ++n)
    WriteFixtureFile("dat/r" + std::to_string(n) + ".dat", std::string(4000, '\0'));
  WriteLocation("loc1", 8000);
  EXPECT_EQ(ConvertLocation("loc1"), 0);
  EXPECT_NE(strstr(KernelErrorText, "no location cache file can take"), nullptr) << KernelErrorText;
  EXPECT_EQ(SizeOf("dat/r1.dat"), 4000);
}

TEST_F(GraphicsCacheTest, DevelopmentModeMakesTheFirstThreeCacheFiles) {
  std::filesystem::create_directories("dat");
  CreateGraphicsCacheFiles();
  EXPECT_EQ(SizeOf("dat/r1.dat"), -1);  // only in development mode
  trybBD = 1;
  CreateGraphicsCacheFiles();
  EXPECT_EQ(SizeOf("dat/r1.dat"), 5242880);
  EXPECT_EQ(SizeOf("dat/r2.dat"), 26214400);
  EXPECT_EQ(SizeOf("dat/r3.dat"), 26214400);
  EXPECT_EQ(SizeOf("dat/r4.dat"), -1);
}

struct CameraCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> cfg;  // empty: no ".cfg" entry
  double start, end;
};

TEST_F(GraphicsCacheTest, TheDepthTableFollowsTheCameraAndIsClamped) {
  // First form: R = 600 sqrt 2, c = (200 - R) / -2R; the line through (g1, c) and (g0, 0.5).
  const double r = 600.0 * 1.41421356237319;
  const double c = (200.0 - r) / (-2.0 * r);
  const double a = c + 1000.0 * (c - 0.5) / (30000.0 - 1000.0);
  const double b = a + 65280.0 * (0.5 - c) / (30000.0 - 1000.0);
  const CameraCase cases[] = {
      {"no camera entry", {}, 1.0, 0.0},
      {"distance form",
       {{"tl", "2000"}, {"vx", "100"}, {"tz", "8000"}},
       1.0,
       1.0 - 2000.0 / (std::sqrt(100.0 * 100.0 + 8000.0 * 8000.0) + 2000.0)},
      {"grey levels", {{"g0", "30000"}, {"g1", "1000"}}, a, b},
      {"beyond the far depth", {{"g0", "100"}, {"g1", "0"}}, c, c + 65280.0 * (0.5 - c) / 100.0},
  };
  for (const CameraCase& test : cases) {
    std::string text = CameraConfig(test.cfg);
    std::vector<uint16_t> table(kDepthTableEntries);
    BuildCameraDepthTable(test.cfg.empty() ? nullptr : text.c_str(), int32_t(text.size()),
                          table.data());
    for (int32_t i : {0, 1000, 30000, 65535})
      EXPECT_NEAR(table[i], LineDepth(test.start, test.end, i), 1) << test.name << " at " << i;
    EXPECT_LE(*std::max_element(table.begin(), table.end()), 32000) << test.name;
    EXPECT_EQ(LoadingShow, 1);
  }
}

TEST_F(GraphicsCacheTest, ADegenerateCameraIsFatalWithoutDividingByZero) {
  const std::vector<std::pair<std::string, std::string>> cases[] = {
      {{"g0", "5"}, {"g1", "5"}},
      {{"tl", "0"}, {"vz", "8000"}},
      {{"tl", "0"}},
      {{"frontPlane", "0"}, {"g0", "1"}},
      {{"tl", "nan"}},
  };
  for (const auto& cfg : cases) {
    ClearErrorText();
    std::string text = CameraConfig(cfg);
    std::vector<uint16_t> table(kDepthTableEntries);
    EXPECT_THROW(BuildCameraDepthTable(text.c_str(), int32_t(text.size()), table.data()), Exception)
        << text;
    EXPECT_NE(
        strstr(KernelErrorText, "DirectX initialization failure. Please restart your computer."),
        nullptr)
        << text;
  }
}

}  // namespace
