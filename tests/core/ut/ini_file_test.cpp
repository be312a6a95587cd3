/*
 * Checks the INI reader and writer on real files in a throwaway folder. The read tests write a
 * text, construct an IniFile on it and load one section at a time, and each load replaces the
 * lines of the one before. The write tests call the free IniWrite functions, which take the file
 * name on every call, and mostly compare the whole resulting text, so blank lines and spacing
 * count too.
 */
#include "core/ut/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rdzen/log.h"
#include "tests/support/capture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// INI paths go through the file layer (lower case, relative): work inside a fresh folder.
class Ini : public InTempDirTest {
 protected:
  void Write(const std::string& text) { WriteFixtureFile("test.ini", text); }
  std::string Text() { return ReadWholeFile("test.ini"); }
  // Folders are left out of the count, so a temporary file that a write leaves behind shows up as
  // a number above 1.
  int FilesInFolder() {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(".")) count += entry.is_regular_file();
    return count;
  }
};

std::string Get(IniFile& ini, const char* key, const char* fallback = "none") {
  char out[128];
  ini.GetString(key, out, sizeof out, fallback);
  return out;
}

}  // namespace

TEST_F(Ini, LoadsOneSectionInAnyCase) {
  Write("[First]\nspeed = 3   # slow\n\n[Second]\nspeed=7\nname  =  hero  \nbare\nfactor=0.25\n");
  IniFile ini("test.ini");
  ini.LoadSection("second");
  EXPECT_EQ(ini.lineCount, 4);
  EXPECT_EQ(ini.GetInt("SPEED", 0), 7);
  EXPECT_EQ(Get(ini, "name"), "hero");
  EXPECT_EQ(Get(ini, "bare"), "none");  // a matching line without "=" keeps the default
  EXPECT_EQ(Get(ini, "missing"), "none");
  EXPECT_FLOAT_EQ(ini.GetFloat("factor", 1.0f), 0.25f);
  EXPECT_EQ(ini.GetInt("missing", 42), 42);
  EXPECT_EQ(ini.GetValue("missing"), nullptr);
  ini.LoadSection("FIRST");
  // The blank line before [Second] is not counted, and the value has lost its "# slow" comment
  // together with the blanks before it.
  EXPECT_EQ(ini.lineCount, 1);
  EXPECT_STREQ(ini.GetValue("speed"), "3");
  ini.LoadSection("absent");
  EXPECT_EQ(ini.lineCount, 0);
}

TEST_F(Ini, OneLineSections) {
  Write("[x]\na=1\n@Items: sword ; ; shield;helmet \n");
  IniFile ini("test.ini");
  ini.LoadSection("items");
  // The empty item between the two semicolons is dropped, which leaves sword, shield and helmet,
  // each without its surrounding blanks.
  ASSERT_EQ(ini.lineCount, 3);
  EXPECT_STREQ(ini.store, "sword");
}

TEST_F(Ini, StoreNeverOverflows) {
  std::string text = "[big]\n";
  // Eighty lines of about 1,000 characters come to some 80,000, so the bounds below demand that
  // more than 40 lines are kept and at least one is left out.
  for (int i = 0; i < 80; ++i)
    text += "k" + std::to_string(i) + "=" + std::string(1000, 'v') + "\n";
  text += "@one:" + std::string(60000, 'a') + "\n";
  Write(text);
  IniFile ini("test.ini");
  ini.LoadSection("big");
  EXPECT_GT(ini.lineCount, 40);
  EXPECT_LT(ini.lineCount, 80);
  ini.LoadSection("one");
  EXPECT_LE(ini.lineCount, 60);
}

TEST_F(Ini, MissingFileIsFatal) {
  EXPECT_THROW(IniFile("absent.ini"), Exception);
  EXPECT_STREQ(KernelErrorText, "Unable to open INI file: 'absent.ini'\n\n");
}

TEST_F(Ini, WriterKeepsTheCommentOfTheLineItReplaces) {
  Write("[Game]\nspeed=3 # slow\nother=1\n\n");
  IniWriteInt("test.ini", "Game", "speed", 5);
  EXPECT_EQ(Text(), "[Game]\nspeed=5        # slow\nother=1\n\n");
  EXPECT_EQ(FilesInFolder(), 1);  // the temporary file is gone
}

TEST_F(Ini, WriterAddsKeysAndSections) {
  IniWriteString("test.ini", "A", "k", "v");
  EXPECT_EQ(Text(), "[A]\nk=v\n\n");
  IniWriteString("test.ini", "A", "n", "2");
  IniWriteFloat("test.ini", "B", "f", 0.5f);
  EXPECT_EQ(Text(), "[A]\nk=v\nn=2\n\n\n[B]\nf=0.500000\n\n");
}

TEST_F(Ini, WriterKeepsSectionsApartAndLongLinesWhole) {
  std::string longValue(300, 'x');
  // The key k exists only in [B], so a request for section A must add a line there and leave k=old
  // alone.
  Write("; top comment\n[A]\nlong=" + longValue + "\n[B]\nk=old\n");
  IniWriteString("test.ini", "A", "k", "new");
  EXPECT_EQ(Text(), "; top comment\n[A]\nlong=" + longValue + "\nk=new\n\n[B]\nk=old\n\n");
}

TEST_F(Ini, WriterLeavesAFileItCannotReadAlone) {
  std::filesystem::create_directory("dir.ini");  // exists, but opens as no text
  IniWriteString("dir.ini", "A", "k", "v");
  EXPECT_TRUE(std::filesystem::is_directory("dir.ini"));
}
