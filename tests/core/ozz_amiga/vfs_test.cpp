/*
 * Exercises line trimming and the VfsFile handle against plain files and small archives built on
 * the spot. A typical archive case assembles the bytes in memory, writes them to disk, mounts the
 * result and then opens entries by name, comparing the text, counts and positions that come back.
 * Mounted archives, the debug flag and the game log are global, so the fixture puts them back
 * after each case. Damaged and randomly altered archives go through the same path, to pin down
 * which entries survive and how far a read may reach.
 */
#include "core/ozz_amiga/vfs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_order.h"
#include "core/debug_flags.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "tests/support/capture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The explicit length matters: small values contain zero bytes, and a plain C string conversion
// would stop at the first one. For example, 1 becomes 01 00 00 00.
std::string U32(uint32_t value) {
  char bytes[4];
  StoreLE32(bytes, value);
  return std::string(bytes, 4);
}

// "VFSD", count, {length byte, name, size, data}..., "DSFV".
std::string PakBody(const Entries& entries) {
  std::string body;
  // The name length has to fit in one byte, so names must stay below 256 characters. Pak({{"late",
  // "y"}}) gives 4 + 4 + (1 + 4 + 4 + 1) + 4 = 22 bytes.
  for (const auto& [name, data] : entries)
    body += char(name.size()) + name + U32(uint32_t(data.size())) + data;
  return body;
}

std::string Pak(const Entries& entries) {
  return "VFSD" + U32(uint32_t(entries.size())) + PakBody(entries) + "DSFV";
}

// Runs in a fresh directory with game.log on, since the archive reader reports there.
class Vfs : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    DebugMode = 1;
  }
  // Archives and log are released before the base class tears down, the reverse of the order in
  // SetUp, while the directory that holds their files is still in use.
  void TearDown() override {
    UnmountAllPakArchives();
    GameLogReset();
    DebugMode = 0;
    InTempDirTest::TearDown();
  }
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string GameLog() { return ReadWholeFile("game.log"); }
  // Reads from the current position to the end. The result is held in an int so that -1 is told
  // apart from the byte values before it is narrowed to char.
  static std::string ReadAll(VfsFile& file) {
    std::string text;
    for (int c = file.GetChar(); c != -1; c = file.GetChar()) text += char(c);
    return text;
  }
};

}  // namespace

TEST(TrimLine, CutsCommentsAndWhiteSpace) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"  key = value  # note\r\n", "key = value"},
      {"\t# only a comment", ""},
      {"plain", "plain"},
      {"   \r\n", ""},
      {"a#b#c", "a"},
  };
  for (const Case& c : cases) {
    // TrimLine takes a writable buffer, so the literal is copied first; the copy must outlive the
    // comparison because the result may point into it.
    std::string text = c.line;
    EXPECT_STREQ(TrimLine(text.data()), c.expected) << c.line;
  }
  EXPECT_EQ(TrimLine(nullptr), nullptr);
}

// Two handles are made but the log holds one initialisation line, so the second constructor finds
// the work already done.
TEST_F(Vfs, FirstFileInitialisesTheFileSystem) {
  VfsFile first;
  VfsFile second;
  EXPECT_EQ(GameLog(), "Logfile created.\nInitializing VFS...\n");
}

TEST_F(Vfs, GetLineDropsCrAndKeepsLf) {
  WriteFile("lines.txt", "ab\r\ncd");
  VfsFile file("lines.txt", "rt");
  char line[32];
  ASSERT_NE(file.GetLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "ab\n");
  ASSERT_NE(file.GetLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "cd");
  // At the end of the file the call returns null and also empties the buffer, so a caller that
  // ignores the result does not see "cd" again.
  EXPECT_EQ(file.GetLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "");
}

TEST_F(Vfs, GetLineCutsALongLineAndDropsItsRest) {
  WriteFile("long.txt", std::string(3000, 'x') + "\r\nnext\n\r");
  VfsFile file("long.txt", "rt");
  // The eight extra bytes stand behind the 16 that GetLine is told about; they must keep their '#'
  // after a 3000-character line is cut to 15 characters and a NUL.
  char guarded[16 + 8];
  memset(guarded, '#', sizeof guarded);
  ASSERT_NE(file.GetLine(guarded, 16), nullptr);
  EXPECT_EQ(std::string(guarded), std::string(15, 'x'));
  for (size_t i = 16; i < sizeof guarded; ++i) EXPECT_EQ(guarded[i], '#') << i;
  // The remaining 2985 characters and their line end were consumed by the call before, so this one
  // starts at the next line rather than in the middle of the long one.
  ASSERT_NE(file.GetLine(guarded, 16), nullptr);
  EXPECT_STREQ(guarded, "next\n");
  // A last line of only CR still counts as read.
  ASSERT_NE(file.GetLine(guarded, 16), nullptr);
  EXPECT_STREQ(guarded, "");
  EXPECT_EQ(file.GetLine(guarded, 16), nullptr);
  EXPECT_EQ(file.GetLine(guarded, 1), nullptr);
  EXPECT_EQ(file.GetLine(guarded, 0), nullptr);
}

TEST_F(Vfs, OpenNormalisesPlainFilePaths) {
  std::filesystem::create_directories("gfx_3d/meshes");
  WriteFile("gfx_3d/meshes/box.txt", "box");
  VfsFile file;
  // The file on disk has a lower-case path with forward slashes, so on a case-sensitive system
  // this opens only if Open converts both the capitals and the backslashes.
  ASSERT_EQ(file.Open(".\\GFX_3D\\Meshes\\Box.TXT", "rt"), 1);
  EXPECT_EQ(ReadAll(file), "box");
  // The handle is reused after a successful open. A failed one returns 0 and leaves the handle
  // reporting end of file, not the state of the earlier file.
  EXPECT_EQ(file.Open("gfx_3d\\missing.txt", "rt"), 0);
  EXPECT_EQ(file.Eof(), 1);
}

TEST_F(Vfs, PlainFileCalls) {
  WriteFile("plain.bin", "0123456789");
  VfsFile file("plain.bin", "rb");
  EXPECT_EQ(file.GetChar(), '0');
  // Putting the byte back moves the position from 1 to 0, so the following Read starts at '0'
  // again and returns "012".
  file.UngetChar('0');
  EXPECT_EQ(file.Tell(), 0);
  char out[4] = {};
  EXPECT_EQ(file.Read(out, 3), 3);
  EXPECT_STREQ(out, "012");
  file.Seek(-2, SEEK_END);
  EXPECT_EQ(file.Tell(), 8);
  // From position 8 of 10 only two bytes are left, so the count returned is 2 and not the 3
  // requested.
  EXPECT_EQ(file.Read(out, 3), 2);
  EXPECT_EQ(file.GetChar(), -1);
  EXPECT_EQ(file.Eof(), 1);
}

TEST_F(Vfs, PakEntryIsPreferredForReadingAndThePlainFileForWriting) {
  WriteFile("game.pak", Pak({{"Dat\\Note.txt", "from pak"}}));
  std::filesystem::create_directory("dat");
  WriteFile("dat/note.txt", "plain");
  MountPakArchive("game.pak");
  ASSERT_NE(FindPakEntry("dat\\NOTE.TXT"), nullptr);

  VfsFile reading("Dat\\Note.txt", "rt");
  EXPECT_NE(reading.entry, nullptr);
  EXPECT_EQ(ReadAll(reading), "from pak");
  // Opening for writing passes over the mounted entry of the same name and goes to dat/note.txt,
  // which is why the directory had to exist beforehand.
  VfsFile writing("Dat\\Note.txt", "wt");
  EXPECT_EQ(writing.entry, nullptr);
  EXPECT_NE(writing.file, nullptr);
}

// Walks two handles of one archive through the position rules. Seek stores positions outside the
// entry without clamping them, and the reads that follow deal with the range.
TEST_F(Vfs, PakEntryReadSeekTellEof) {
  WriteFile("game.pak", Pak({{"first", "abcdef"}, {"second", "0123456789"}}));
  MountPakArchive("game.pak");
  VfsFile a("first", "rb");
  VfsFile b("SECOND", "rb");
  // Two handles share the archive's file: each read finds its own place.
  EXPECT_EQ(a.GetChar(), 'a');
  EXPECT_EQ(b.GetChar(), '0');
  EXPECT_EQ(a.GetChar(), 'b');
  char out[16] = {};
  EXPECT_EQ(b.Read(out, 100), 9);  // clipped to the entry
  EXPECT_STREQ(out, "123456789");
  EXPECT_EQ(b.Eof(), 1);
  EXPECT_EQ(b.GetChar(), -1);

  a.UngetChar('b');
  EXPECT_EQ(a.Tell(), 1);
  EXPECT_EQ(a.GetChar(), 'b');
  // Offsets count within the entry, not the archive: "abcdef" has 6 bytes, so -2 from the end is
  // 4, the place of 'e'.
  a.Seek(-2, SEEK_END);
  EXPECT_EQ(a.Tell(), 4);
  EXPECT_EQ(a.GetChar(), 'e');
  a.Seek(-1, SEEK_CUR);
  EXPECT_EQ(a.GetChar(), 'e');
  a.Seek(1, SEEK_SET);
  EXPECT_EQ(a.Read(out, 2), 2);
  // The length is given because the buffer still holds the digits of the earlier read behind these
  // two bytes.
  EXPECT_EQ(std::string(out, 2), "bc");
  a.Seek(3, 7);  // unknown origin: nothing
  EXPECT_EQ(a.Tell(), 3);
  // Position 10 in a 6-byte entry leaves 6 - 10 = -4 bytes, and that is the value Read returns. A
  // caller must therefore treat any result below 1 as no data.
  a.Seek(10, SEEK_SET);
  EXPECT_EQ(a.Read(out, 4), -4);  // past the end: the negative clip, nothing read
  // A position before the start behaves differently from one past the end: GetChar reports the end
  // and Read returns 0.
  a.Seek(-5, SEEK_SET);
  EXPECT_EQ(a.GetChar(), -1);
  EXPECT_EQ(a.Read(out, 4), 0);
}

// Within one archive the later of two entries with the same name wins, but between archives the
// one mounted first wins. "Name" therefore gives "new", neither "old" nor "other", while "only" is
// still found in the second archive.
TEST_F(Vfs, NewestEntryAndFirstArchiveWin) {
  WriteFile("one.pak", Pak({{"name", "old"}, {"NAME", "new"}}));
  WriteFile("two.pak", Pak({{"name", "other"}, {"only", "two"}}));
  MountPakArchive("one.pak");
  MountPakArchive("two.pak");
  VfsFile file("Name", "rb");
  EXPECT_EQ(ReadAll(file), "new");
  file.Open("only", "rb");
  EXPECT_EQ(ReadAll(file), "two");
  EXPECT_EQ(FindPakEntry("none"), nullptr);
  EXPECT_EQ(FindPakEntry(nullptr), nullptr);
}

TEST_F(Vfs, ThirtyArchivesAtMost) {
  // The loop runs one past the limit on purpose. The extra mount must return quietly, without its
  // entry becoming visible.
  for (int i = 0; i <= kMaxPakArchives; ++i) {
    std::string name = "p" + std::to_string(i) + ".pak";
    WriteFile(name, Pak({{"e" + std::to_string(i), "x"}}));
    MountPakArchive(name.c_str());
  }
  EXPECT_NE(FindPakEntry("e29"), nullptr);
  EXPECT_EQ(FindPakEntry("e30"), nullptr);
}

// The reset the test programs run before each case puts the file system back to program
// start: no archive mounted, every slot free again.
TEST_F(Vfs, ResetUnmountsEveryArchive) {
  for (int i = 0; i < kMaxPakArchives; ++i) {
    std::string name = "p" + std::to_string(i) + ".pak";
    WriteFile(name, Pak({{"e" + std::to_string(i), "x"}}));
    MountPakArchive(name.c_str());
  }
  VfsFile first;
  ResetAllSubsystemState();
  EXPECT_EQ(FindPakEntry("e0"), nullptr);
  // The slots were all taken before the reset, so this archive can be mounted only if the reset
  // has freed at least one.
  WriteFile("late.pak", Pak({{"late", "y"}}));
  MountPakArchive("late.pak");
  VfsFile late("late", "rb");
  EXPECT_EQ(ReadAll(late), "y");
}

// Each case damages one part of the layout and expects exactly one log message. Entries read
// completely before the damage stay registered, so "kept" is found whenever the start marker and
// the count were good.
TEST_F(Vfs, DamagedArchivesAreLoggedAndClosed) {
  const std::string good = PakBody({{"kept", "data"}});
  struct Case {
    const char* what;
    // A std::string, since the bytes include zeros. With a count of 1000, the reader runs on into
    // the end marker and takes its 'D', 68, as a name length with just three bytes left.
    std::string bytes;
    const char* logged;  // nullptr: nothing logged
    bool keptRegistered;
  } cases[] = {
      {"empty file", "", "Invalid VFSD signature: bad.pak\n", false},
      {"bad start marker", "VFSX" + U32(1) + good + "DSFV", "Invalid VFSD signature: bad.pak\n",
       false},
      {"no count", "VFSD", "Invalid DSFV signature: bad.pak\n", false},
      {"bad end marker", "VFSD" + U32(1) + good + "DSFX", "Invalid DSFV signature: bad.pak\n",
       true},
      {"missing end marker", "VFSD" + U32(1) + good, "Invalid DSFV signature: bad.pak\n", true},
      {"count beyond the data", "VFSD" + U32(1000) + good + "DSFV",
       "Invalid DSFV signature: bad.pak\n", true},
      {"huge count", "VFSD" + U32(0xffffffffu) + good, "Invalid DSFV signature: bad.pak\n", true},
      {"size past the end", "VFSD" + U32(2) + good + "\x04name" + U32(0x7ffffff0) + "abcDSFV",
       "Invalid DSFV signature: bad.pak\n", true},
      {"name past the end", "VFSD" + U32(2) + good + "\xffshort",
       "Invalid DSFV signature: bad.pak\n", true},
      {"size cut short", "VFSD" + U32(2) + good + "\x01n\x01\x02",
       "Invalid DSFV signature: bad.pak\n", true},
  };
  for (const Case& c : cases) {
    // Archives and log are cleared for each case, so the comparison below sees the whole log of a
    // single mount.
    UnmountAllPakArchives();
    GameLogReset();
    std::filesystem::remove("game.log");
    WriteFile("bad.pak", c.bytes);
    MountPakArchive("bad.pak");
    EXPECT_EQ(GameLog(), std::string("Logfile created.\n") + c.logged) << c.what;
    PakEntry* kept = FindPakEntry("kept");
    EXPECT_EQ(kept != nullptr, c.keptRegistered) << c.what;
    // In the case with the oversized entry, "name" claims 0x7ffffff0 bytes while 7 remain, so it
    // must not be registered.
    EXPECT_EQ(FindPakEntry("name"), nullptr) << c.what;
    // An entry of a closed archive stays registered but reads as empty.
    VfsFile file("kept", "rb");
    char out[8];
    EXPECT_EQ(file.GetChar(), -1) << c.what;
    EXPECT_LE(file.Read(out, 4), 0) << c.what;
  }
}

TEST_F(Vfs, ScanfReadsFieldsThroughGetChar) {
  WriteFile("values.txt", "  42 -7 0x1F 017 3.5e2 word [abc]def 77\nrest");
  VfsFile file("values.txt", "rt");
  int a = 0, b = 0, d = 0, consumed = 0;
  unsigned hex = 0;
  float f = 0;
  char word[16] = {}, set[16] = {};
  // The closing bracket after the set is literal text to be matched, so the next call starts at
  // "def". Widths of 15 leave room for the NUL in the 16-byte buffers.
  EXPECT_EQ(file.Scanf("%d %i %x %o %f %15s [%15[a-c]]", &a, &b, &hex, &d, &f, word, set), 7);
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(hex, 0x1Fu);
  EXPECT_EQ(d, 017);
  EXPECT_FLOAT_EQ(f, 350.0f);
  EXPECT_STREQ(word, "word");
  EXPECT_STREQ(set, "abc");
  long long big = 0;
  char c[2] = {};
  // "%*3c" skips "def" and "%n" stores a position; neither is counted, so the result is 2. The
  // stored position is 3 + 1 + 2 = 6, for "def", the blank and "77".
  EXPECT_EQ(file.Scanf("%*3c %lld%n%c", &big, &consumed, c), 2);
  EXPECT_EQ(big, 77);
  EXPECT_EQ(consumed, 6);
  EXPECT_EQ(c[0], '\n');
  EXPECT_EQ(file.Scanf("%d", &a), 0);  // "rest" is no number; the byte stays for the next read
  EXPECT_EQ(file.GetChar(), 'r');
  char tail[8] = {};
  EXPECT_EQ(file.Scanf("%7s", tail), 1);
  EXPECT_STREQ(tail, "est");
  // With no input left the result is -1, which callers can tell from the 0 of a field that does
  // not match.
  EXPECT_EQ(file.Scanf("%d", &a), -1);
}

TEST_F(Vfs, MutatedArchivesNeverReadOutsideTheirFile) {
  const std::string good = Pak(
      {{"alpha", "0123456789"}, {"beta", std::string(300, 'b')}, {"gamma", ""}, {"delta", "xyz"}});
  // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    int flips = 1 + int(random() % 4);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = char(random());
    // Every third round also shortens the file, to anything from 0 bytes to one less than its full
    // size.
    if (round % 3 == 0) bytes.resize(random() % bytes.size());
    WriteFile("m.pak", bytes);
    UnmountAllPakArchives();
    MountPakArchive("m.pak");
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
      VfsFile file(name, "rb");
      // The damage may have hit the name, the count or a marker, so a missing entry is a valid
      // outcome.
      if (file.entry == nullptr) continue;
      // The sum is formed in 64 bits, so a damaged size near the 32-bit limit cannot wrap and pass
      // the check.
      ASSERT_LE(int64_t(file.entry->offset) + file.entry->size, int64_t(bytes.size()));
      std::string out(400, '\0');
      // The undamaged archive has 364 bytes in all, so asking for 400 exceeds what any entry can
      // hold and makes Read clip.
      int32_t got = file.Read(out.data(), 400);
      ASSERT_LE(got, file.entry->size);
    }
  }
}
