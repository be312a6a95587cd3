/*
 * Tests the layer that gives the game its file, text and system calls: file wrappers that accept
 * backslashes and mixed case, small text and byte helpers, and hooks that only answer as if they
 * had acted. The file tests run inside a temporary folder and use relative paths, which
 * NormalisePath folds to lower case, so the real files there have lower-case names. Several checks
 * go round the wrappers, through stat or std::filesystem, to see what really happened on disk.
 */
#include "core/ozz_amiga/port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/capture.h"

namespace {

using InTempDir = InTempDirTest;

std::string Normalised(const char* path) {
  char* text = NormalisePath(path);
  std::string result = text;
  // The result is a malloc block that belongs to the caller. This helper must not be given null,
  // since NormalisePath answers null for it.
  free(text);
  return result;
}

}  // namespace

TEST(NormalisePath, DropsLeadingDotFoldsCaseAndTurnsBackslashes) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {".\\Dat\\Common\\Other.DAT", "dat/common/other.dat"},
      {"./GFX_3D/Model.BFR", "gfx_3d/model.bfr"},
      {"dat\\Common\\sprite.kdt", "dat/common/sprite.kdt"},
      {"..\\Up", "../up"},
      {".hidden", ".hidden"},
      {"/tmp/Build\\Out.dat", "/tmp/Build/Out.dat"},  // absolute: outside the data tree
      {"", ""},
  };
  // Only a dot followed by a separator is dropped, so ..\Up and .hidden keep theirs. An absolute
  // path has its backslashes turned but keeps its case.
  for (const Case& c : cases) EXPECT_EQ(Normalised(c.path), c.expected) << c.path;
  EXPECT_EQ(NormalisePath(nullptr), nullptr);
}

using FileWrappers = InTempDir;

TEST_F(FileWrappers, OpenNormalisedPaths) {
  std::filesystem::create_directory("dat");
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // opened again.
  std::ofstream("dat/file.txt") << "text";

  FILE* file = PortFopen(".\\DAT\\File.TXT", "rt");
  ASSERT_NE(file, nullptr);
  // Zero-filled and one byte longer than the read, so the four bytes end as a C string.
  char read[5] = {};
  EXPECT_EQ(fread(read, 1, 4, file), 4u);
  EXPECT_STREQ(read, "text");
  fclose(file);

  int fd = PortOpenFile("DAT\\FILE.txt", PortAccess::kRead, 0);
  ASSERT_NE(fd, -1);
  EXPECT_EQ(PortFileSize(fd), 4);
  EXPECT_EQ(PortClose(fd), 0);

  struct stat status;
  EXPECT_EQ(PortStat("Dat\\File.txt", &status), 0);
  EXPECT_EQ(PortStat("dat\\missing.txt", &status), -1);
  EXPECT_EQ(PortChmod("DAT\\file.txt", 0600), 0);
  // Plain stat with the real lower-case name confirms that the change reached this file; the mask
  // removes the file type bits.
  ASSERT_EQ(stat("dat/file.txt", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(FileWrappers, NullArgumentsGiveTheFailureValues) {
  struct stat status;
  EXPECT_EQ(PortFopen(nullptr, "rb"), nullptr);
  EXPECT_EQ(PortFopen("x", nullptr), nullptr);
  EXPECT_EQ(PortOpen(nullptr, 0, 0), -1);
  EXPECT_EQ(PortChmod(nullptr, 0600), -1);
  EXPECT_EQ(PortStat(nullptr, &status), -1);
}

TEST_F(FileWrappers, DescriptorCallsForTheStreams) {
  // kWriteExisting does not create a file, unlike kCreateTruncate below.
  EXPECT_EQ(PortOpenFile("absent.bin", PortAccess::kWriteExisting, 0600), -1);
  int fd = PortOpenFile("made.bin", PortAccess::kCreateTruncate, 0600);
  ASSERT_NE(fd, -1);
  EXPECT_EQ(PortWrite(fd, "abcdef", 6), 6);
  // The position counts from the start of the file. Writing XY there turns abcdef into abXYef, and
  // cutting to 5 bytes leaves abXYe.
  EXPECT_EQ(PortSeek(fd, 2), 2);
  EXPECT_EQ(PortWrite(fd, "XY", 2), 2);
  EXPECT_EQ(PortTruncate(fd, 5), 0);
  EXPECT_EQ(PortFileSize(fd), 5);
  PortClose(fd);

  fd = PortOpenFile("made.bin", PortAccess::kRead, 0);
  char out[8] = {};
  EXPECT_EQ(PortRead(fd, out, 8), 5);  // stops at the end of the file
  EXPECT_STREQ(out, "abXYe");
  EXPECT_EQ(PortWrite(fd, "z", 1), -1);  // read-only descriptor
  PortClose(fd);
  EXPECT_EQ(PortFileSize(-1), -1);
}

// Syncing reports only a failure that may have lost bytes: a descriptor that cannot sync (a
// pipe) has nothing to lose.
TEST_F(FileWrappers, SyncingFilesAndFolders) {
  FILE* file = PortFopen("synced.txt", "w");
  ASSERT_NE(file, nullptr);
  fputs("kept", file);
  EXPECT_EQ(PortSyncFile(file), 0);
  // Reading the file through another handle before fclose shows that the sync also emptied the
  // buffer of the FILE.
  EXPECT_EQ(ReadWholeFile("synced.txt"), "kept");  // flushed by the sync, still open
  fclose(file);
  FILE* pipe = popen("true", "r");
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(PortSyncFile(pipe), 0);
  pclose(pipe);
  EXPECT_EQ(PortSyncFile(nullptr), -1);
  std::filesystem::create_directory("dat");
  struct Case {
    const char* path;
    int expected;
  } folders[] = {
      {"settings.ini", 0},
      {"DAT\\Save.sav", 0},
      {"/settings.ini", 0},
      {"missing\\x.sav", -1},
  };
  // Only the folder has to exist: neither settings.ini nor save.sav is ever created here. A name
  // without a folder means the current one, and DAT is folded to the dat made above.
  for (const Case& c : folders) EXPECT_EQ(PortSyncFolderOf(c.path), c.expected) << c.path;
  EXPECT_EQ(PortSyncFolderOf(nullptr), -1);
}

TEST(SwapBytes16, SwapsWholeValuesOnlyAndWorksInPlace) {
  uint8_t bytes[5] = {1, 2, 3, 4, 5};
  uint8_t out[5] = {9, 9, 9, 9, 9};
  // Five bytes hold two whole pairs; the odd last byte is not copied, so out keeps its 9 there.
  SwapBytes16(bytes, out, 5);
  const uint8_t expected[5] = {2, 1, 4, 3, 9};
  EXPECT_EQ(memcmp(out, expected, 5), 0);
  SwapBytes16(bytes, bytes, 4);
  const uint8_t inPlace[5] = {2, 1, 4, 3, 5};
  EXPECT_EQ(memcmp(bytes, inPlace, 5), 0);
}

TEST(TextHelpers, FoldAndFormat) {
  char text[] = "MiXeD 1";
  // Both functions change the buffer itself and return it, so the upper-case call starts from the
  // lowered text.
  EXPECT_STREQ(StrToLower(text), "mixed 1");
  EXPECT_STREQ(StrToUpper(text), "MIXED 1");
  EXPECT_EQ(StrToLower(nullptr), nullptr);
  EXPECT_EQ(StrToUpper(nullptr), nullptr);

  char buffer[16] = "unchanged";
  EXPECT_STREQ(IntToText(-42, buffer, 10), "-42");
  EXPECT_STREQ(IntToText(255, buffer, 16), "ff");
  // Base 16 shows the 32-bit pattern without a sign, so -1 becomes eight f digits, while base 10
  // writes a minus.
  EXPECT_STREQ(IntToText(-1, buffer, 16), "ffffffff");
  strcpy(buffer, "unchanged");
  // Only bases 10 and 16 are tried as supported here; 8 leaves the buffer as it was and still
  // returns it.
  EXPECT_STREQ(IntToText(8, buffer, 8), "unchanged");
  EXPECT_EQ(IntToText(1, nullptr, 10), nullptr);
}

TEST(SetRectangle, StoresTheFourValues) {
  PortRect rect{};
  EXPECT_EQ(SetRectangle(&rect, 1, 2, 3, 4), 1);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 3);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(SetRectangle(nullptr, 1, 2, 3, 4), 0);
}

TEST(PlatformHooks, DoNothingAndAnswerAsCallersExpect) {
  EXPECT_EQ(PortSleep(250), 250);
  // The thread function aborts, so the test would die if it were ever run. The answer 0 means that
  // no thread was started.
  EXPECT_EQ(PortStartThread(
                nullptr, 0x10000, [](void*) -> unsigned { abort(); }, nullptr, 0),
            0u);
  EXPECT_EQ(PortEndThread(7), 7u);
  EXPECT_EQ(PortCurrentThreadId(), 0u);
  EXPECT_EQ(PortQueryFalse(0x11), 0);
  PortPoint point{5, 6};
  // The structure must stay as the caller filled it, since the answer 0 says nothing was stored.
  EXPECT_EQ(PortQueryOut(&point), 0);
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 6);
  const char* text = "debug";
  EXPECT_EQ(PortDebugOutput(text), text);
  TempDir dir;
  std::string sub = dir.File("sub");
  // Both folder creation and deletion report success with 0 but leave the disk alone, so a caller
  // cannot take the answer as proof that anything changed.
  EXPECT_EQ(PortMakeDirectory(sub.c_str(), 0700), 0);
  EXPECT_FALSE(std::filesystem::exists(sub));
  std::string kept = dir.File("kept");
  std::ofstream(kept) << "x";
  EXPECT_EQ(PortDeleteFile(kept.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(kept));
}
