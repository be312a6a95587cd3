/*
 * Packs a source folder into a data file and checks the bytes written, the file's permissions and
 * the errors, then does the same for CheckData, which builds a file only if it is absent. Tests
 * run in a fresh current folder, so relative names such as out.dat and src belong to the case
 * alone. The layout checked is a 32-byte header that starts with the entry count, a table of
 * 128-byte records, and then the padded data.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/byte_order.h"
#include "core/debug_flags.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/main/other/data_file_fixture.h"

namespace {

using Build = InDataFolder;

// The sizes lie around the 32-byte padding step: 32, 33 and 1. b.txt is written before a.txt, so
// the order in the packed file has to come from sorting.
void MakeSourceFolder() {
  std::filesystem::create_directories("src/sub");
  WriteFixtureFile("src/b.txt", std::string(33, 'b'));
  WriteFixtureFile("src/a.txt", std::string(32, 'a'));
  WriteFixtureFile("src/sub/c.scr", "c");
}

uint32_t Word(const std::string& bytes, size_t at) { return LoadLE32(&bytes[at]); }

}  // namespace

TEST_F(Build, WritesSortedPaddedEntries) {
  MakeSourceFolder();
  DataFile::Build("out.dat", "src");
  std::string bytes = ReadWholeFile("out.dat");
  ASSERT_EQ(Word(bytes, 0), 4u);  // three files and the final empty entry
  // 32 + 4 x 128 = 544. The first two entries take 64 bytes each with their padding and the third
  // takes 32, so the data starts at 544, 608 and 672 and the file ends at 704.
  const size_t firstData = 32 + 4 * 128;
  struct Expected {
    const char* name;
    uint32_t offset;
    uint32_t size;
  } expected[] = {
      {"a.txt", uint32_t(firstData), 32},       // 32 bytes get 32 bytes of padding
      {"b.txt", uint32_t(firstData + 64), 33},  // 33 bytes get 31
      {"sub\\c.scr", uint32_t(firstData + 128), 1},
      {"", uint32_t(firstData + 160), 0},
  };
  for (size_t i = 0; i < 4; ++i) {
    size_t record = DataFileRecordOffset(i);
    // A record holds the offset at 0, the size at 4 and the zero-terminated name at 16.
    EXPECT_STREQ(&bytes[record + 16], expected[i].name);
    EXPECT_EQ(Word(bytes, record), expected[i].offset) << i;
    EXPECT_EQ(Word(bytes, record + 4), expected[i].size) << i;
  }
  EXPECT_EQ(bytes.size(), firstData + 160);
  EXPECT_EQ(bytes.substr(firstData + 64 + 33, 31), std::string(31, '\0'));
  DataFile file;
  ASSERT_EQ(file.Open("out.dat", "src", 0), 1);
  // The final empty entry is in the file's count but not in entryCount.
  EXPECT_EQ(file.entryCount, 3);
  DStream stream;
  file.OpenStream(stream, "SUB\\C.SCR");
  EXPECT_EQ(ReadAll(stream), "c");
}

// The packed file is made like any program's file: 0666 less the umask.
TEST_F(Build, ThePackedFileTakesTheUmask) {
  MakeSourceFolder();
  for (mode_t mask : {mode_t(022), mode_t(077)}) {
    // The mode is applied only when a file is created, so the one from the round before has to go
    // first.
    std::filesystem::remove("out.dat");
    mode_t previous = umask(mask);
    DataFile::Build("out.dat", "src");
    // The umask belongs to the whole process and is put back before anything else makes a file.
    // The masks 022 and 077 give 0644 and 0600.
    umask(previous);
    struct stat status;
    ASSERT_EQ(stat("out.dat", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
}

TEST_F(Build, UnwritableOutputIsAFatalAssertion) {
  MakeSourceFolder();
  EXPECT_THROW(DataFile::Build("nofolder/out.dat", "src"), Exception);
  // The message is checked in two parts, before and after the number in brackets, so that the test
  // does not depend on a source line.
  EXPECT_NE(std::string(KernelErrorText).find("Assertion failed!\nmain/other/datafile_amiga("),
            std::string::npos);
  EXPECT_NE(std::string(KernelErrorText).find(") : out >= 0\n"), std::string::npos);
  EXPECT_EQ(KernelErrorCode, 1);
}

// The result is 1 when the file was built and 0 when it was there already. A file added to the
// source folder later does not cause a rebuild, and the packed bytes stay the same.
TEST_F(Build, CheckDataBuildsOnlyWhatIsMissing) {
  MakeSourceFolder();
  EXPECT_EQ(CheckData("checked.dat", "src"), 1);
  std::string first = ReadWholeFile("checked.dat");
  EXPECT_EQ(Word(first, 0), 4u);
  WriteFixtureFile("src/new.txt", "n");
  EXPECT_EQ(CheckData("checked.dat", "src"), 0);
  EXPECT_EQ(ReadWholeFile("checked.dat"), first);
}

TEST_F(Build, CheckDataLogsItsTime) {
  DebugMode = 1;  // game.log is written in debug mode only
  WriteFixtureFile("ok.dat", DataFileImage({{"a", "1"}}));
  EXPECT_EQ(CheckData("ok.dat", "src"), 0);
  EXPECT_EQ(ReadWholeFile("game.log").rfind("Logfile created.\nCheckData: ", 0), 0u);
}

// The header and the table are read through a stream that reports: what the file does not
// hold is the stream's read past its end, and a count of 0 the heap's zero-length request.
TEST_F(Build, CheckDataOfADamagedFileIsFatal) {
  const std::string good = DataFileImage({{"a", "1"}});
  std::string tooMany = good;
  // A table of 90000 records would take 11520000 bytes, far more than the file has.
  StoreLE32(&tooMany[0], 90000);
  std::string huge = good;
  StoreLE32(&huge[0], 0xFFFFFFFFu);
  std::string zero = good;
  StoreLE32(&zero[0], 0);
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
    int32_t code;
  } cases[] = {
      {"header cut", good.substr(0, 20), "stream \"\" : odczyt poza strumieniem\n", 21},
      {"table past the end", tooMany, "stream \"\" : odczyt poza strumieniem\n", 21},
      {"count near 2^32", huge, "stream \"\" : odczyt poza strumieniem\n", 21},
      {"count zero", zero, "proba przydzielenia bloku o zerowej dlugosci\n", 6},
  };
  for (const Case& c : cases) {
    WriteFixtureFile("bad.dat", c.bytes);
    ClearErrorText();
    // The number of heap blocks must be the same after the throw, so a failed check may not leave
    // its table or buffers allocated.
    const int32_t blocksBefore = Sterta::aktlb;
    EXPECT_THROW(CheckData("bad.dat", "src"), Exception) << c.what;
    EXPECT_STREQ(KernelErrorText, c.text) << c.what;
    EXPECT_EQ(KernelErrorCode, c.code) << c.what;
    EXPECT_EQ(Sterta::aktlb, blocksBefore) << c.what;
  }
}
