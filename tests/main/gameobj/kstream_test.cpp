// The scrambling of save-game texts: the inverse gives back every byte for every position, known
// text gives known bytes, a KStream reads back what it wrote from any position a write started
// at, and the stored bytes are not the text.
#include "main/gameobj/gameobj/kstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(KStreamScrambling, TheInverseRestoresEveryByteAtEveryPosition) {
  struct Case {
    int32_t position, count;
  } cases[] = {{0, 256}, {1, 1}, {7, 9}, {1023, 3}, {1 << 20, 600}, {0x7FFFFF00, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::vector<uint8_t> plain(size_t(c.count));
    for (int32_t i = 0; i < c.count; ++i) plain[size_t(i)] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> bytes = plain;
    ScrambleBytes(bytes.data(), c.count, c.position);
    if (c.count >= 16) {
      EXPECT_NE(bytes, plain);
    }
    UnscrambleBytes(bytes.data(), c.count, c.position);
    EXPECT_EQ(bytes, plain);
  }
  // The key depends on the position: the same byte is stored differently at two places.
  uint8_t a = 'x', b = 'x';
  ScrambleBytes(&a, 1, 10);
  ScrambleBytes(&b, 1, 11);
  EXPECT_NE(a, b);
}

// Saves written with scrambling on are readable only with the same routine: these bytes pin it.
TEST(KStreamScrambling, KnownTextGivesKnownBytes) {
  struct Case {
    const char* text;
    int32_t position;
    std::vector<uint8_t> stored;
  } cases[] = {
      {"before the gate\r\n",
       0,
       {0xBB, 0x00, 0x5A, 0x4A, 0x7A, 0xF6, 0xE5, 0x58, 0xE1, 0xE1, 0x95, 0xEB, 0xB1, 0xE1, 0x83,
        0x66, 0xD8}},
      // Across the 1,024-byte chunk of the stream's buffer.
      {"[lastID=12]\r\n",
       1020,
       {0xAA, 0x61, 0x05, 0x52, 0x14, 0xAC, 0x7F, 0x8B, 0x2A, 0x57, 0xBA, 0x73, 0xC4}},
      // Across the largest int32 position.
      {"id: 7\r\n", 0x7FFFFFFA, {0x34, 0x9E, 0xC4, 0x41, 0x69, 0xB3, 0xCE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> bytes(c.text, c.text + strlen(c.text));
    ScrambleBytes(bytes.data(), int32_t(bytes.size()), c.position);
    EXPECT_EQ(bytes, c.stored);
    UnscrambleBytes(bytes.data(), int32_t(bytes.size()), c.position);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text);
  }
}

class KStreamFile : public InTempDirTest {};

TEST_F(KStreamFile, TheFileHoldsTheKnownScrambledBytes) {
  {
    KStream out;
    out.Open("k.txt", 'c', 1);
    out.WriteText("before the gate\n");
  }
  std::ifstream raw("k.txt", std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(raw)), {});
  const std::vector<uint8_t> expected = {0xBB, 0x00, 0x5A, 0x4A, 0x7A, 0xF6, 0xE5, 0x58, 0xE1,
                                         0xE1, 0x95, 0xEB, 0xB1, 0xE1, 0x83, 0x66, 0xD8};
  EXPECT_EQ(stored, expected);
}

TEST_F(KStreamFile, LinesWrittenInPiecesReadBackFromTheirPositions) {
  std::string first = "first line\n";
  std::string second(3000, 'q');  // longer than the 1,024-byte buffer
  int32_t secondAt = 0;
  {
    KStream out;
    out.Open("k.txt", 'c', 1);
    out.WriteText(first.c_str());
    secondAt = out.Tell();
    out.WriteText((second + "\nend\n").c_str());
  }
  std::ifstream raw("k.txt", std::ios::binary);
  std::ostringstream stored;
  stored << raw.rdbuf();
  EXPECT_EQ(stored.str().find("first line"), std::string::npos);
  KStream in;
  in.Open("k.txt", 'r', 1);
  const uint8_t* direct = nullptr;
  EXPECT_EQ(in.GetDirectPtr(&direct), 0);
  std::vector<char> line(4000);
  ASSERT_NE(in.ReadLine(line.data(), 4000), nullptr);
  EXPECT_STREQ(line.data(), "first line\n");
  in.Seek(secondAt);
  ASSERT_NE(in.ReadLine(line.data(), 4000), nullptr);
  EXPECT_EQ(std::string(line.data()), second + "\n");
  ASSERT_NE(in.ReadLine(line.data(), 4000), nullptr);
  EXPECT_STREQ(line.data(), "end\n");
  EXPECT_EQ(in.ReadLine(line.data(), 4000), nullptr);
}

}  // namespace
