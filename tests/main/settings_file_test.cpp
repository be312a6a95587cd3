/*
 * Checks how settings are read from and written back to settings.ini, from single lookups up to
 * ConfigReader, which works on top of them. A typical test writes the file's text, calls a get or
 * put function, and compares the value returned or the whole text left behind. The functions take
 * a section and a key but no file, so they depend on the current folder. One test works on the
 * section list in memory instead, where the caller holds the root and frees it.
 */
#include "main/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "main/config_reader.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// settings.ini lives in the current folder: each test works in a fresh one.
class Settings : public InTempDirTest {
 protected:
  void Write(const std::string& text) { WriteFixtureFile(kSettingsFileName, text); }
  std::string Text() { return ReadWholeFile(kSettingsFileName); }
};

// The default stands for an absent key, which tells it apart from a key with an empty value.
// Returning a std::string copies the text out of the buffer behind the pointer.
std::string Get(const char* section, const char* key) {
  const char* value = SettingsGetString(section, key, "<missing>");
  return value;
}

}  // namespace

TEST_F(Settings, ParsingRules) {
  // Blanks at the start of a line and before a comment are dropped, but those around "=" are kept.
  // A key before the first section belongs to none, section names are matched by case, and a null
  // section means Default.
  Write(
      "stray=1\n"
      "[Config]\n"
      "volume = 5\n"
      "renderer=1 ; software is 0\n"
      "  fog=on   # trailing comment\n"
      "noequals\n"
      "=empty key\n"
      "[broken\n"
      "[]\n"
      "[Config] ignored text\n"
      "second=2\n"
      "[Default]\n"
      "plain=yes\n");
  EXPECT_EQ(Get("Config", "volume "), " 5");  // blanks next to "=" belong to key and value
  EXPECT_EQ(Get("Config", "volume"), "<missing>");
  EXPECT_EQ(SettingsGetUInt("Config", "renderer", 7), 1u);
  EXPECT_EQ(Get("Config", "fog"), "on");
  EXPECT_EQ(Get("Config", "noequals"), "<missing>");
  EXPECT_EQ(Get("Config", "stray"), "<missing>");
  EXPECT_EQ(Get("Config", "second"), "2");  // found in the second "Config"
  EXPECT_EQ(Get("config", "second"), "<missing>");
  EXPECT_EQ(Get(nullptr, "plain"), "yes");
}

TEST_F(Settings, MissingFileGivesDefaultsAndTheFirstPutCreatesIt) {
  EXPECT_EQ(Get("Config", "gamma"), "<missing>");
  EXPECT_EQ(SettingsGetUInt("Config", "language", 3), 3u);
  SettingsPutUInt("Config", "renderer", 1);
  EXPECT_EQ(Text(), "[Config]\nrenderer=1\n\n");
}

// A damaged line holding NUL bytes is one ignored line: it never swallows the line after it.
TEST_F(Settings, NulBytesStayInsideTheirLine) {
  // The lengths are given because a plain literal would end at its first NUL. The last line is
  // also over 600 characters long, so it covers a NUL in a line of unusual length.
  const std::string lines[] = {std::string("junk\0more\n", 10), std::string("\0\n", 2),
                               std::string("a\0b", 3) + std::string(600, 'x') + "\n"};
  for (const std::string& damaged : lines) {
    Write(damaged + "[Config]\nrenderer=1\n");
    EXPECT_EQ(SettingsGetUInt("Config", "renderer", 0), 1u);
  }
}

TEST_F(Settings, NumbersConvertAsTheOriginalDid) {
  // -1 wraps to the largest unsigned value, and a number too big for 32 bits is held at that
  // value. Text without digits gives 0 and not the default of 9, which is for absent keys only.
  Write("[N]\na=-1\nb=  +42xyz\nc=abc\nd=99999999999\ne=4294967295\n");
  EXPECT_EQ(int32_t(SettingsGetUInt("N", "a", 0)), -1);
  EXPECT_EQ(SettingsGetUInt("N", "b", 0), 42u);
  EXPECT_EQ(SettingsGetUInt("N", "c", 9), 0u);
  EXPECT_EQ(SettingsGetUInt("N", "d", 0), 0xFFFFFFFFu);
  EXPECT_EQ(SettingsGetUInt("N", "e", 0), 0xFFFFFFFFu);
}

TEST_F(Settings, PutRewritesWithoutCommentsAndKeepsEverythingElse) {
  // The new key goes to the end of the first Config section, and the second one stays separate.
  // The null section is made as Default at the end of the file, and the comment line is lost in
  // the rewrite.
  Write("; my settings\n[Config]\nrenderer=0\n[Config]\nonly2=x\n\n[Mods]\nunknown=kept\n");
  SettingsPutString("Config", "newkey", "v");
  SettingsPutString("Config", "renderer", "1");
  SettingsPutString(nullptr, "d", "1");
  EXPECT_EQ(Text(),
            "[Config]\nrenderer=1\nnewkey=v\n\n"
            "[Config]\nonly2=x\n\n"
            "[Mods]\nunknown=kept\n\n"
            "[Default]\nd=1\n\n");
  EXPECT_EQ(Get("Config", "only2"), "x");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(Settings, LongValuesAndTheResultBuffer) {
  std::string longValue(3000, 'q');
  Write("[Config]\nlong=" + longValue + "\n");
  // A lookup returns at most 1023 characters, but the limit is on the result only: the rewrite
  // below must still carry all 3000.
  EXPECT_EQ(Get("Config", "long"), std::string(1023, 'q'));
  SettingsPutString("Config", "other", "1");
  EXPECT_NE(Text().find(longValue + "\n"), std::string::npos);  // lines of any length survive
}

TEST_F(Settings, SetRemovesWithANullValue) {
  // A null root makes a new list, so the returned root has to be kept. Removing "a" leaves "b" in
  // place, and the null value for section T must not create that section, which is why S has no
  // next.
  SettingsRoot* root = SettingsSet(nullptr, "S", "a", "1");
  root = SettingsSet(root, "S", "b", "2");
  root = SettingsSet(root, "S", "a", nullptr);
  root = SettingsSet(root, "T", "x", nullptr);  // nothing to remove, nothing made
  EXPECT_EQ(SettingsFind(root, "S", "a"), nullptr);
  EXPECT_STREQ(SettingsFind(root, "S", "b"), "2");
  EXPECT_EQ(root->firstSection->next, nullptr);
  SettingsFree(root);
}

TEST_F(Settings, ReadOnlyFileKeepsItsContent) {
  Write("[Config]\nrenderer=0\n; note\n");
  chmod(kSettingsFileName, 0444);
  SettingsPutUInt("Config", "renderer", 1);
  // The comment line is part of the check, since a successful rewrite would have dropped it.
  EXPECT_EQ(Text(), "[Config]\nrenderer=0\n; note\n");
  chmod(kSettingsFileName, 0644);
}

TEST_F(Settings, UnreadableFileIsNeverReplaced) {
  // A directory in the file's place can be neither read nor written as settings, and a put must
  // leave it there instead of taking it for a missing file.
  std::filesystem::create_directory(kSettingsFileName);  // exists, yet parses as nothing
  SettingsPutUInt("Config", "renderer", 1);
  EXPECT_TRUE(std::filesystem::is_directory(kSettingsFileName));
}

TEST_F(Settings, ConfigReaderUsesSectionConfig) {
  Write("[Config]\nsrc=/elsewhere\nlanguage=2\nname=abcdef\n[Default]\nlanguage=4\n");
  ConfigReader config("Software\\Test");
  char buffer[8] = "keep";
  // SRC gives "." whatever the file says, here in spite of src=/elsewhere. An absent key leaves
  // the caller's buffer as it was, and a size of 4 leaves room for three characters and the
  // terminator.
  EXPECT_STREQ(config.GetString("SRC", buffer, sizeof buffer), ".");
  snprintf(buffer, sizeof buffer, "keep");
  EXPECT_STREQ(config.GetString("absent", buffer, sizeof buffer), "keep");
  EXPECT_STREQ(config.GetString("name", buffer, 4), "abc");
  EXPECT_EQ(config.GetUInt("language", 0), 2u);
  char record[4] = {1, 2, 3, 4};
  // Binary values are not stored: the put adds no key to the file, and the get hands back the
  // caller's record unchanged.
  config.PutBinary("rmode", record, 4);
  EXPECT_EQ(config.GetBinary("rmode", record, 4), record);
  EXPECT_EQ(record[0], 1);
  config.PutString("fullscreen", "0");
  EXPECT_EQ(Get("Config", "fullscreen"), "0");
  EXPECT_EQ(Get("Config", "rmode"), "<missing>");
}
