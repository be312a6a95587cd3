/*
 * Opens data files made by DataFileImage and checks lookup, caching, streams, writing back and the
 * handling of damage. Find and GetPtr give out entry data from a DataFile; blocks kept in its
 * cache belong to the file, while those fetched uncached are the caller's to free. The third
 * argument of Open chooses read-write, and this decides whether changed cache blocks reach the
 * disk at Close. The later tests damage the header, the table or the entries and expect an
 * Exception, with a file that failed to open left closed.
 */
#include "main/other/datafile_amiga/data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/byte_order.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "tests/main/other/data_file_fixture.h"

namespace {

using DataFiles = InDataFolder;

// Fetches the entry through the cache, so there is no block to free, and returns a copy that
// outlives the file. The marker for a missing entry keeps it apart from one of length zero.
std::string Entry(DataFile& file, const char* name) {
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!file.Find(name, &data, &size, 1)) return "<none>";
  return std::string(reinterpret_cast<char*>(data), size_t(size));
}

// A sprite with no frames: the smallest well-formed one.
std::string EmptySprite() {
  // The magic, an unused word and a frame count of 0; the frame table would begin at byte 12.
  std::string sprite(12, '\0');
  memcpy(sprite.data(), "spr1", 4);
  return sprite;
}

}  // namespace

TEST_F(DataFiles, FindsEntriesByFoldedName) {
  WriteFixtureFile(
      "test.dat",
      DataFileImage({{"abc.txt", "hello"}, {"classes\\hero.scr", "script"}, {"Upper.txt", "never"}},
                    {.trailingEmptyEntries = 3}));
  DataFile file;
  ASSERT_EQ(file.Open("test.dat", "test", 0), 1);
  EXPECT_EQ(file.entryCount, 3);  // trailing unnamed entries dropped
  EXPECT_EQ(Entry(file, "ABC.TXT"), "hello");
  EXPECT_EQ(Entry(file, "Classes\\Hero.scr"), "script");
  // The name asked for is folded to lower case, the stored one is not, so upper.txt is compared
  // with Upper.txt and even the exact spelling fails.
  EXPECT_EQ(Entry(file, "Upper.txt"), "<none>");  // stored in upper case: never found
  EXPECT_EQ(Entry(file, "missing"), "<none>");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Entry(file, "abc.txt"), "<none>");
  file.Close();  // safe twice
}

TEST_F(DataFiles, MissingFileOpensNothing) {
  DataFile file;
  EXPECT_EQ(file.Open("absent.dat", "absent", 0), 0);
  EXPECT_EQ(file.fd, -1);
}

TEST_F(DataFiles, OnlyTheFinalEmptyEntry) {
  WriteFixtureFile("empty.dat", DataFileImage({}));
  DataFile file;
  ASSERT_EQ(file.Open("empty.dat", "", 0), 1);
  EXPECT_EQ(file.entryCount, 0);
  EXPECT_EQ(file.GetPtr("anything"), nullptr);
}

// With a last argument of 0, Find hands out a new block each time as long as the entry is not
// cached. The caller must free it with Sterta::Free, and it is 4 bytes longer than the entry. Once
// GetPtr has cached an entry, the same call returns the cached block, which must not be freed.
TEST_F(DataFiles, CachedBlocksAreSharedOthersAreNew) {
  WriteFixtureFile("test.dat", DataFileImage({{"a.txt", "A"}, {"b.txt", "B"}}));
  DataFile file;
  ASSERT_EQ(file.Open("test.dat", "", 0), 1);
  uint8_t* first = file.GetPtr("a.txt");
  EXPECT_EQ(file.GetPtr("A.TXT"), first);
  uint8_t* one = nullptr;
  uint8_t* two = nullptr;
  int32_t size = 0;
  ASSERT_EQ(file.Find("b.txt", &one, &size, 0), 1);
  ASSERT_EQ(file.Find("b.txt", &two, &size, 0), 1);
  EXPECT_NE(one, two);
  EXPECT_EQ(Sterta::BlockSize(one), size_t(size) + 4);
  Sterta::Free(one);
  Sterta::Free(two);
  ASSERT_EQ(file.Find("a.txt", &one, &size, 0), 1);
  EXPECT_EQ(one, first);  // already cached: still the file's
}

TEST_F(DataFiles, StreamsOverEntries) {
  WriteFixtureFile("test.dat", DataFileImage({{"text.txt", "line one\r\n"}}));
  DataFile file;
  ASSERT_EQ(file.Open("test.dat", "", 0), 1);
  DStream stream;
  file.OpenStream(stream, "text.txt");
  EXPECT_EQ(ReadAll(stream), "line one\r\n");
  // A name that is not found leaves the stream as it was, so the caller has to look at kodw and
  // not at a result.
  DStream untouched;
  file.OpenStream(untouched, "none.txt");
  EXPECT_EQ(untouched.kodw, kStreamClosed);
}

TEST_F(DataFiles, ReadWriteFileWritesCachedBlocksBackAtClose) {
  WriteFixtureFile("rw.dat", DataFileImage({{"data.bin", "abcd"}, {"pic.spz", EmptySprite()}}));
  DataFile file;
  ASSERT_EQ(file.Open("rw.dat", "", 1), 1);
  ASSERT_NE(file.cache[1], nullptr);  // ".spz" entries are loaded at open
  // Both blocks are changed in the cache, but only data.bin comes back changed from the disk;
  // pic.spz still reads as the original sprite.
  file.GetPtr("data.bin")[0] = 'X';
  file.GetPtr("pic.spz")[0] = 'X';
  file.Close();
  ASSERT_EQ(file.Open("rw.dat", "", 0), 1);
  EXPECT_EQ(Entry(file, "data.bin"), "Xbcd");
  EXPECT_EQ(Entry(file, "pic.spz"), EmptySprite());
}

TEST_F(DataFiles, ReadOnlyFileWritesNothingBack) {
  WriteFixtureFile("ro.dat", DataFileImage({{"data.bin", "abcd"}}));
  DataFile file;
  ASSERT_EQ(file.Open("ro.dat", "", 0), 1);
  // The cached block can be changed even here; the change is lost at Close.
  file.GetPtr("data.bin")[0] = 'X';
  file.Close();
  ASSERT_EQ(file.Open("ro.dat", "", 0), 1);
  EXPECT_EQ(Entry(file, "data.bin"), "abcd");
}

TEST_F(DataFiles, DamagedFilesAreFatalAndNamed) {
  std::string good = DataFileImage({{"a.txt", "abc"}, {"b.txt", "defg"}});
  struct Case {
    const char* what;
    std::string bytes;
    const char* expected;
    int code;
  };
  std::string tooMany = good;
  StoreLE32(&tooMany[0], 1000);
  std::string hugeCount = good;
  StoreLE32(&hugeCount[0], 0xFFFFFFFFu);
  std::string pastEnd = good;
  // The size field is at 4 in the record, so this makes b.txt 5000 bytes long and leaves its
  // offset valid.
  StoreLE32(&pastEnd[DataFileRecordOffset(1) + 4], 5000);
  std::string wraps = good;  // offset + size wraps in 32 bits
  // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would look like a place inside the file. The sum
  // has to be checked in a wider type or by subtraction.
  StoreLE32(&wraps[DataFileRecordOffset(0)], 0xFFFFFFF0u);
  StoreLE32(&wraps[DataFileRecordOffset(0) + 4], 0x20);
  std::string unterminated = good;
  // Fills the whole name field, 128 - 16 = 112 bytes, and leaves no room for the terminating zero.
  memset(&unterminated[DataFileRecordOffset(0) + 16], 'n', 112);
  std::string zero = good;
  StoreLE32(&zero[0], 0);
  Case cases[] = {
      {"truncated header", good.substr(0, 20), "Data file bad.dat is too short for its header", 0},
      {"count too large", tooMany, "Data file bad.dat: a table of 1000 entries needs", 0},
      {"count near 2^32", hugeCount, "Data file bad.dat: a table of 4294967295 entries", 0},
      {"entry past the end", pastEnd, "Data file bad.dat: entry b.txt (offset", 0},
      {"offset wraps", wraps, "Data file bad.dat: entry a.txt (offset 4294967280", 0},
      {"unterminated name", unterminated, "the name of entry 0 is not terminated", 0},
      {"count zero", zero, "proba przydzielenia bloku o zerowej dlugosci", 6},
      {"table cut short", good.substr(0, 200), "Data file bad.dat: a table of 3 entries", 0},
  };
  for (const Case& c : cases) {
    ClearErrorText();
    WriteFixtureFile("bad.dat", c.bytes);
    DataFile file;
    EXPECT_THROW(file.Open("bad.dat", "", 0), Exception) << c.what;
    EXPECT_NE(std::string(KernelErrorText).find(c.expected), std::string::npos)
        << c.what << ": " << KernelErrorText;
    EXPECT_EQ(KernelErrorCode, c.code) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
  }
}

TEST_F(DataFiles, CacheFilesAreConvertedOnlyWhileOpenReadWrite) {
  // A sprite whose frame table runs past its entry: any conversion walk rejects it.
  std::string badSprite = EmptySprite();
  // 50 frames need a table of 400 bytes, while the entry ends at byte 12.
  StoreLE32(&badSprite[8], 50);
  std::filesystem::create_directory("dat");
  WriteFixtureFile("dat/r1.dat", DataFileImage({{"s.spr", badSprite}}));
  WriteFixtureFile("dat/other.dat", DataFileImage({{"s.spr", badSprite}}));
  DataFile file;
  // Opened read-only, dat\r1.dat is trusted to hold converted entries, so the bad sprite comes
  // back without a walk. Opened read-write it is converted and the damage shows, also when the
  // name is spelled in upper case. dat\other.dat gets no such exception and is converted even when
  // read-only.
  ASSERT_EQ(file.Open("dat\\r1.dat", "", 0), 1);
  EXPECT_NE(file.GetPtr("s.spr"), nullptr);  // taken as already converted
  ASSERT_EQ(file.Open("dat\\R1.DAT", "", 1), 1);
  EXPECT_THROW(file.GetPtr("s.spr"), Exception);
  EXPECT_NE(std::string(KernelErrorText).find("Damaged data entry s.spr"), std::string::npos);
  ASSERT_EQ(file.Open("dat\\other.dat", "", 0), 1);
  EXPECT_THROW(file.GetPtr("s.spr"), Exception);
}

TEST_F(DataFiles, RandomDamageNeverCrashes) {
  std::string sprite = EmptySprite();
  StoreLE32(&sprite[8], 1);
  sprite += std::string(8, '\0');
  StoreLE32(&sprite[12], 20);
  StoreLE32(&sprite[16], (2u << 16) | 1);  // one run-coded frame of two rows
  // Row lengths are in 16-bit units and include themselves: the first row is 3 units (length, one
  // skip, end) and the second 2 units (length, end). The explicit size of 10 is needed because the
  // bytes contain zeros.
  sprite += std::string("\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00", 10);
  std::string depth(24, '\0');
  // A depth entry without a magic: 0xC001 at 12 copies the one value at 14, and the zero at 16 is
  // the end code.
  StoreLE32(&depth[4], 3);
  StoreLE16(&depth[12], 0xC001);
  std::string good = DataFileImage(
      {{"a.spr", sprite}, {"b.zbf", depth}, {"c.bfr", "abcdefgh"}, {"d.spz", EmptySprite()}});
  WriteFixtureFile("good.dat", good);
  // The undamaged file has to pass first; otherwise the rounds below could fail for a reason that
  // has nothing to do with the damage.
  DataFile intact;
  ASSERT_EQ(intact.Open("good.dat", "", 0), 1);
  for (const char* name : {"a.spr", "b.zbf", "c.bfr"}) EXPECT_NE(intact.GetPtr(name), nullptr);
  // The seed is fixed, so a round that fails does so again on the next run.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int opened = 0;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    // One to four bytes are overwritten per round. The new value comes from bits 16 and up, since
    // the low bits of such a generator repeat after a short period.
    for (int flips = 1 + int(next() % 4); flips > 0; --flips)
      bytes[next() % bytes.size()] = char(next() >> 16);
    if (next() % 8 == 0) bytes.resize(next() % bytes.size());
    WriteFixtureFile("fuzz.dat", bytes);
    DataFile file;
    try {
      // Damage to the header or table throws from Open and ends in the outer catch, where the file
      // must be closed. Damage inside an entry throws from GetPtr and is caught per name, so the
      // remaining entries are still tried.
      if (!file.Open("fuzz.dat", "", 0)) continue;
      ++opened;
      for (const char* name : {"a.spr", "b.zbf", "c.bfr", "d.spz"}) {
        try {
          file.GetPtr(name);
        } catch (const Exception&) {
        }  // a damaged entry is reported; the walk stays inside the entry
      }
    } catch (const Exception&) {
      EXPECT_FALSE(file.IsOpen());
    }
  }
  // Shows that some damaged files did open, so that the entry walks were really reached.
  EXPECT_GT(opened, 0);
}
