#include "core/gr2d/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/rdzen/stream.h"
#include "tests/core/gr2d/canvas_fixtures.h"
#include "tests/core/gr2d/picture_files.h"

namespace {

constexpr int32_t kJunk = 5;  // bytes before the picture, so "put back" is not position 0

// Opens the global log on a scratch file and reads back what the decoder wrote.
class JpegTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalLog.Open(dir.File("log.txt").c_str(), 1); }
  void TearDown() override { GlobalLog.Close(); }
  std::string LogText() {
    GlobalLog.Flush();
    std::ifstream in(dir.File("log.txt"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The fixture with kJunk bytes in front, in a memory stream standing at the picture.
  void Open(const std::string& name, size_t keep = 0) {
    bytes.assign(kJunk, 0x55);
    std::vector<uint8_t> file = ReadFixture(name);
    ASSERT_FALSE(file.empty()) << name;
    if (keep) file.resize(keep);
    bytes.insert(bytes.end(), file.begin(), file.end());
    stream.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
    stream.Seek(kJunk);
  }

  LowerCaseScratch dir;
  std::vector<uint8_t> bytes;
  DStream stream;
};

void ExpectNear(uint32_t argb, uint32_t rgb, int tolerance, const std::string& what) {
  for (int shift : {16, 8, 0}) {
    int got = int((argb >> shift) & 0xFF), want = int((rgb >> shift) & 0xFF);
    EXPECT_LE(std::abs(got - want), tolerance) << what << " channel " << shift;
  }
}

TEST_F(JpegTest, ReadsSizeAndKeepsThePosition) {
  Open("halves.jpg");
  int32_t w = -1, h = -1;
  EXPECT_EQ(JpegReadSize(stream, w, h), 1);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(stream.Tell(), kJunk);
}

TEST_F(JpegTest, DecodesColourGreyAndProgressivePictures) {
  struct Case {
    const char* name;
    uint32_t left, right;
  } cases[] = {{"halves.jpg", 0xFF0000, 0x00FF00},
               {"halves_progressive.jpg", 0xFF0000, 0x00FF00},
               {"halves_grey.jpg", 0x404040, 0xC0C0C0}};
  for (const Case& t : cases) {
    Open(t.name);
    OwnedCanvas c(16, 8, Argb8888());
    EXPECT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 1) << t.name;
    EXPECT_EQ(stream.Tell(), kJunk);
    for (int y : {0, 4, 7}) {
      ExpectNear(c.canvas.GetPixel(1, y), t.left, 6, t.name);
      ExpectNear(c.canvas.GetPixel(14, y), t.right, 6, t.name);
    }
  }
  EXPECT_NE(LogText().find("JPEG: sx=16 sy=8   c=3"), std::string::npos);
}

TEST_F(JpegTest, DecodesIntoTheScreenFormat) {
  Open("halves.jpg");
  OwnedCanvas c(16, 8, Rgb565());
  ASSERT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 1);
  EXPECT_EQ(c.At16(2, 2) & 0xF800, 0xF800);
  EXPECT_LT(c.At16(2, 2) & 0x07FF, 0x0100);
  EXPECT_EQ(c.At16(13, 2) & 0x07E0, 0x07E0);
}

TEST_F(JpegTest, LargerThanTheCanvasDrawsWhatFitsAndReportsFailure) {
  Open("halves.jpg");
  OwnedCanvas c(8, 4, Argb8888(), 4);
  EXPECT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 0);
  ExpectNear(c.canvas.GetPixel(7, 3), 0xFF0000, 24, "corner");
  EXPECT_EQ(c.memory[size_t(8 * 4)], 0);  // the pitch's spare bytes stay untouched
  EXPECT_NE(LogText().find("JPEG: Application transferred too few scanlines"), std::string::npos);
  EXPECT_EQ(stream.Tell(), kJunk);
}

TEST_F(JpegTest, TruncatedPictureFailsWithPrematureEnd) {
  const size_t full = ReadFixture("halves.jpg").size();
  Open("halves.jpg", full - 60);
  OwnedCanvas c(16, 8, Argb8888());
  EXPECT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 0);
  EXPECT_NE(LogText().find("JPEG: Premature end of input file"), std::string::npos);
  EXPECT_EQ(stream.Tell(), kJunk);
}

TEST_F(JpegTest, NotAJpegAndEmptyStreams) {
  Open("pic_24_v3.bmp");
  int32_t w = -1, h = -1;
  EXPECT_EQ(JpegReadSize(stream, w, h), 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  OwnedCanvas c(4, 4, Argb8888());
  EXPECT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 0);
  EXPECT_EQ(stream.Tell(), kJunk);
  EXPECT_NE(LogText().find("JPEG: Not a JPEG file"), std::string::npos);
  DStream empty;
  empty.OpenMemory(bytes.data(), 0, 1);
  EXPECT_EQ(JpegReadSize(empty, w, h), 0);
  EXPECT_EQ(JpegLoadIntoKanwa(empty, c.canvas), 0);
}

// halves.jpg with a comment segment of `length` bytes after its start marker: the library
// skips it through our source, past the 4,096-byte buffer.
std::vector<uint8_t> WithLongComment(size_t length) {
  std::vector<uint8_t> file = ReadFixture("halves.jpg");
  std::vector<uint8_t> segment = {0xFF, 0xFE, uint8_t((length + 2) >> 8), uint8_t(length + 2)};
  segment.resize(segment.size() + length, 'k');
  file.insert(file.begin() + 2, segment.begin(), segment.end());
  return file;
}

TEST_F(JpegTest, LongSegmentsAreSkippedAcrossTheBuffer) {
  std::vector<uint8_t> file = WithLongComment(9000);
  DStream s;
  s.OpenMemory(file.data(), int32_t(file.size()), 1);
  OwnedCanvas c(16, 8, Argb8888());
  ASSERT_EQ(JpegLoadIntoKanwa(s, c.canvas), 1);
  ExpectNear(c.canvas.GetPixel(1, 1), 0xFF0000, 6, "left");
  file.resize(6000);  // the comment now runs past the end
  s.OpenMemory(file.data(), int32_t(file.size()), 1);
  int32_t w = 0, h = 0;
  EXPECT_EQ(JpegReadSize(s, w, h), 0);
  EXPECT_EQ(s.Tell(), 0);
  EXPECT_NE(LogText().find("JPEG: Premature end of input file"), std::string::npos);
}

// The fixture with the frame header's size replaced: the picture data stays that of 16x8.
std::vector<uint8_t> WithFrameSize(const std::string& name, uint16_t width, uint16_t height) {
  std::vector<uint8_t> file = ReadFixture(name);
  for (size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] != 0xFF || (file[i + 1] != 0xC0 && file[i + 1] != 0xC2)) continue;
    // marker, length, precision, height, width
    file[i + 5] = uint8_t(height >> 8);
    file[i + 6] = uint8_t(height);
    file[i + 7] = uint8_t(width >> 8);
    file[i + 8] = uint8_t(width);
    return file;
  }
  ADD_FAILURE() << "no frame header in " << name;
  return file;
}

// A progressive picture makes the library allocate the whole picture's coefficients when
// decoding starts: a header claiming 60000x60000 would ask for 10 GB with no data behind it.
TEST_F(JpegTest, PicturesLargerThanTheLimitAreRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    uint16_t width, height;
    bool refused;
  } cases[] = {
      {"halves_progressive.jpg", 60000, 60000, true},
      {"halves.jpg", 4097, 8, true},
      {"halves_progressive.jpg", 8, 4097, true},
      // The largest allowed, progressive with full colour resolution: within the memory limit.
      {"halves_progressive.jpg", 4096, 4096, false},
  };
  for (const Case& t : cases) {
    const std::string size = std::to_string(t.width) + "x" + std::to_string(t.height);
    SCOPED_TRACE(std::string(t.name) + " " + size);
    std::vector<uint8_t> file = WithFrameSize(t.name, t.width, t.height);
    DStream s;
    s.OpenMemory(file.data(), int32_t(file.size()), 1);
    int32_t w = -1, h = -1;
    EXPECT_EQ(JpegReadSize(s, w, h), t.refused ? 0 : 1);
    EXPECT_EQ(w, t.refused ? 0 : t.width);
    EXPECT_EQ(h, t.refused ? 0 : t.height);
    OwnedCanvas c(16, 8, Argb8888());
    EXPECT_EQ(JpegLoadIntoKanwa(s, c.canvas), 0);  // too little data either way
    EXPECT_EQ(s.Tell(), 0);
    const std::string log = LogText();
    const std::string refusal = "JPEG: picture of " + size + " pixels is larger than 4096x4096";
    const std::string started =
        "JPEG: sx=" + std::to_string(t.width) + " sy=" + std::to_string(t.height) + "   c=3";
    EXPECT_EQ(log.find(refusal) != std::string::npos, t.refused) << log;
    EXPECT_EQ(log.find(started) != std::string::npos, !t.refused) << log;
  }
}

TEST_F(JpegTest, CmykIsRefused) {
  Open("halves_cmyk.jpg");
  int32_t w = 0, h = 0;
  EXPECT_EQ(JpegReadSize(stream, w, h), 1);
  OwnedCanvas c(16, 8, Argb8888());
  EXPECT_EQ(JpegLoadIntoKanwa(stream, c.canvas), 0);
  EXPECT_NE(LogText().find("JPEG: Unsupported color conversion request"), std::string::npos);
}

}  // namespace
