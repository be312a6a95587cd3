/*
 * Checks that a file is replaced as a whole or not at all. OpenReplacement gives a stream and the
 * name of a temporary file, the new text goes into that stream, and then CommitReplacement moves
 * it over the target or DiscardReplacement drops it. Both tests look at the target and at the
 * number of folder entries, so a leftover temporary file is noticed.
 */
#include "core/ut/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/capture.h"

namespace {

using Replacement = InTempDirTest;

int FilesIn(const char* folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

}  // namespace

TEST_F(Replacement, CommitPutsTheWholeNewFileInPlace) {
  std::ofstream("settings.ini") << "old";
  std::string temp;
  FILE* out = OpenReplacement("settings.ini", &temp);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(ReadWholeFile("settings.ini"), "old");  // untouched until the commit
  fputs("[Config]\nrenderer=gl\n", out);
  EXPECT_TRUE(CommitReplacement(out, temp, "settings.ini"));
  EXPECT_EQ(ReadWholeFile("settings.ini"), "[Config]\nrenderer=gl\n");
  EXPECT_EQ(FilesIn("."), 1);  // no temporary file left
}

TEST_F(Replacement, FailedCommitKeepsTheOldFile) {
  std::filesystem::create_directories("save.sav/inside");  // cannot be renamed over
  std::string temp;
  FILE* out = OpenReplacement("save.sav", &temp);
  ASSERT_NE(out, nullptr);
  fputs("new", out);
  EXPECT_FALSE(CommitReplacement(out, temp, "save.sav"));
  EXPECT_TRUE(std::filesystem::is_directory("save.sav/inside"));
  EXPECT_EQ(FilesIn("."), 1);  // the temporary file is gone

  std::ofstream("settings.ini") << "old";
  out = OpenReplacement("settings.ini", &temp);
  ASSERT_NE(out, nullptr);
  DiscardReplacement(out, temp);
  EXPECT_EQ(ReadWholeFile("settings.ini"), "old");
  // The two entries are the folder save.sav from the first half and settings.ini.
  EXPECT_EQ(FilesIn("."), 2);
}
