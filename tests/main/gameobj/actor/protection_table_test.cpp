// The protection table: the start-up table and its saved image of 601 big-endian words, read
// back only when its count is at most 50 and all its bytes are there; a count of 0 or less is a
// table with no entries.
#include "main/gameobj/actor/protection_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/rdzen/stream.h"
#include "main/gameobj/gameobj/game_object.h"
#include "tests/support/temp_dir.h"

namespace {

class ProtectionImage : public InTempDirTest {
 protected:
  static std::string Image(const ProtectionTable& table) {
    {
      DStream out;
      out.Open("p.bin", 'c', 1);
      WriteProtectionImage(table, out);
    }
    std::ifstream in("p.bin", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_F(ProtectionImage, TheImageIsBigEndianEntriesThenTheCount) {
  ProtectionTable table = InitialProtectionTable();
  EXPECT_EQ(table.count, 35);
  EXPECT_EQ(table.entries[13][0], 120);
  EXPECT_EQ(table.entries[34][9], -2);
  EXPECT_EQ(table.entries[35][0], 0);
  const std::string image = Image(table);
  ASSERT_EQ(image.size(), size_t(kProtectionImageSize));
  EXPECT_EQ(image.substr(0, 4), std::string("\0\0\0\x7d", 4));         // key 125
  EXPECT_EQ(image.substr(36, 4), std::string("\xff\xff\xff\xfe", 4));  // armour -2
  EXPECT_EQ(image.substr(2400, 4), std::string("\0\0\0\x23", 4));      // count 35
  ProtectionTable back = {};
  ASSERT_TRUE(ParseProtectionImage(back, reinterpret_cast<const uint8_t*>(image.data()),
                                   int64_t(image.size())));
  EXPECT_EQ(memcmp(&back, &table, sizeof table), 0);
}

TEST_F(ProtectionImage, ABadCountOrAShortImageLeavesTheTable) {
  ProtectionTable table = InitialProtectionTable();
  std::string image = Image(table);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"count 51", image.substr(0, 2400) + std::string("\0\0\0\x33", 4)},
               {"count 2147483647", image.substr(0, 2400) + std::string("\x7f\xff\xff\xff", 4)},
               {"short", image.substr(0, 2403)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProtectionTable kept = {};
    kept.count = 7;
    EXPECT_FALSE(ParseProtectionImage(kept, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                      int64_t(c.bytes.size())));
    EXPECT_EQ(kept.count, 7);
  }
}

// The lookup knows no entry while the count is 0 or less, so such an image is a table with no
// entries: it is read as it stands, and nothing is protected or revealed.
TEST_F(ProtectionImage, ANegativeCountIsATableWithNoEntries) {
  const std::string entries = Image(InitialProtectionTable()).substr(0, 2400);
  for (const std::string& count : {std::string("\xff\xff\xff\xff", 4), std::string("\x80\0\0\0", 4),
                                   std::string("\0\0\0\0", 4)}) {
    const std::string image = entries + count;
    ProtectionTable read = {};
    ASSERT_TRUE(ParseProtectionImage(read, reinterpret_cast<const uint8_t*>(image.data()),
                                     int64_t(image.size())));
    EXPECT_EQ(read.count,
              LoadField<int32_t>(reinterpret_cast<const uint8_t*>(count.data()), ByteOrder::kBig));
    EXPECT_EQ(read.entries[13][0], 120);
    Protections = read;
    GameObject protectedKind(nullptr);
    protectedKind.nameID = 120;  // entry 13: every kind protected, armour hidden
    for (int32_t kind = 1; kind <= 8; ++kind) {
      EXPECT_EQ(ProtectionTable::Consume(&protectedKind, kind), 0) << kind;
      EXPECT_EQ(ProtectionTable::Query(&protectedKind, kind), 0) << kind;
    }
    EXPECT_EQ(ProtectionTable::Consume(&protectedKind, 9), 0);
    EXPECT_EQ(ProtectionTable::Query(&protectedKind, 9), -1);
    EXPECT_EQ(Protections.entries[13][9], -2);  // nothing revealed
    EXPECT_EQ(Image(Protections).substr(2400), count);
  }
  Protections = InitialProtectionTable();
}

}  // namespace
