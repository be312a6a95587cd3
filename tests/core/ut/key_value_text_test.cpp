/*
 * Checks the reader for lines of the form "key value", on text in memory and on files. Most tests
 * attach a string held by the fixture and ask for keys by name; a number that is not found gives
 * the caller's fallback, a string gives an empty text. The file tests pass bare file names, so
 * they change the process's current folder and set it back as their last step.
 */
#include "core/ut/key_value_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rdzen/log.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"

namespace {

class KeyValue : public ::testing::Test {
 protected:
  // Attach receives a bare pointer and a length, so the text is first copied into the fixture,
  // where it outlives the argument.
  void Use(const std::string& text) {
    text_ = text;
    reader_.Attach(text_.data(), int32_t(text_.size()));
  }
  std::string Value(const char* key, int32_t capacity = 64) {
    char out[256];
    reader_.GetString(key, out, capacity);
    return out;
  }
  std::string text_;
  KeyValueText reader_;
};

}  // namespace

TEST_F(KeyValue, FirstOfTwoLinesWins) {
  Use("gscale 0.5\r\ngscale 2.0\r\n");
  EXPECT_FLOAT_EQ(reader_.GetFloat("gscale", -1.0f), 0.5f);
}

TEST_F(KeyValue, LastValueWithoutLineEndIsReadWhole) {
  Use("tl 1\r\nbackPlane 123.25");
  EXPECT_FLOAT_EQ(reader_.GetFloat("backPlane", 0.0f), 123.25f);
  EXPECT_EQ(Value("backPlane"), "123.25");
}

TEST_F(KeyValue, KeysMatchWholeAndOnlyBeforeABlank) {
  struct Case {
    const char* text;
    const char* key;
    int expected;
  } cases[] = {
      {"vx5\r\n", "vx", -7},           // the value follows the key directly
      {"vx=5\r\n", "vx", -7},          // "=" is not a separator
      {"vxx 5\r\nvx 6\r\n", "vx", 6},  // a longer key does not match its start
      {"  \t vx\t 9\r\n", "vx", 9},    // leading white space and tabs
      {"VX 4\r\n", "vx", -7},          // case-sensitive
      {"vx", "vx", -7},                // the key reaches the end of the text
      {"vx abc\r\n", "vx", -7},        // the value does not scan
  };
  for (const Case& c : cases) {
    Use(c.text);
    EXPECT_EQ(reader_.GetInt(c.key, -7), c.expected) << c.text;
  }
}

TEST_F(KeyValue, StringsKeepTrailingBlanksAndAreCutToTheBuffer) {
  Use("tl  front view  \r\nname abcdefghij\r\n");
  EXPECT_EQ(Value("tl"), "front view  ");
  // A capacity of 5 leaves room for four characters and the terminating zero.
  EXPECT_EQ(Value("name", 5), "abcd");
  EXPECT_EQ(Value("missing"), "");
  EXPECT_EQ(Value(""), "");
}

TEST_F(KeyValue, LoadFileReadsTheWholeFile) {
  TempDir dir;
  WriteFixtureFile(dir.File("cam.cfg"), "vx 1.5\r\nvy 2\r\n");
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  reader_.LoadFile("cam.cfg");
  EXPECT_FLOAT_EQ(reader_.GetFloat("vx", 0.0f), 1.5f);
  EXPECT_EQ(reader_.GetInt("vy", 0), 2);
  reader_.Free();
  // Free drops the loaded text, so a key found a moment ago now gives the fallback.
  EXPECT_EQ(reader_.GetInt("vy", -1), -1);
  std::filesystem::current_path(previous);
}

TEST_F(KeyValue, MissingOrEmptyFileIsFatal) {
  TempDir dir;
  WriteFixtureFile(dir.File("empty.cfg"), "");
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_THROW(reader_.LoadFile("missing.cfg"), Exception);
  // The two failures differ by code: 25 for a file that does not exist, 6 for one without any
  // bytes.
  EXPECT_EQ(KernelErrorCode, 25);
  EXPECT_THROW(reader_.LoadFile("empty.cfg"), Exception);
  EXPECT_EQ(KernelErrorCode, 6);
  std::filesystem::current_path(previous);
}
