// The protection table: the start-up table and its saved image of 601 big-endian words, read
// back only when its count is in range and all its bytes are there.
#include "main/gameobj/actor/protection_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/rdzen/stream.h"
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
               {"count -1", image.substr(0, 2400) + std::string("\xff\xff\xff\xff", 4)},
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

}  // namespace
