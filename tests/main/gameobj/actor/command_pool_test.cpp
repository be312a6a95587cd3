// The command pool on its own: texts cut as the command fields were, runs of 16-byte cells taken
// after the last one taken and given back whole, and a pool that is full.
#include "main/gameobj/actor/command_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/mat3.h"

namespace {

TEST(CommandPool, TextsAreCutLikeTheFieldsTheyReplaceAndAnEmptyOneTakesNoCell) {
  struct Case {
    const char* text;
    int32_t limit;
    const char* kept;
    int32_t cells;
  };
  const std::string thirtyOne(31, 'a'), thirtyTwo(32, 'b'), long300(300, 'c');
  const std::string cut31 = thirtyTwo.substr(0, 31), cut255 = long300.substr(0, 255);
  const Case cases[] = {
      {nullptr, 32, "", 0},
      {"", 32, "", 0},
      {"walk", 32, "walk", 1},
      {"fifteen_chars_x", 32, "fifteen_chars_x", 1},  // 15 and the terminator: one cell
      {"sixteen_chars_xy", 32, "sixteen_chars_xy", 2},
      {thirtyOne.c_str(), 32, thirtyOne.c_str(), 2},
      {thirtyTwo.c_str(), 32, cut31.c_str(), 2},
      {long300.c_str(), 256, cut255.c_str(), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "null");
    auto pool = std::make_unique<CommandPool>();
    CommandText ref = 99;
    ASSERT_TRUE(pool->StoreText(c.text, c.limit, &ref));
    EXPECT_EQ(ref == 0, c.cells == 0);
    EXPECT_STREQ(pool->Text(ref), c.kept);
    EXPECT_EQ(pool->FreeCells(), CommandPool::kCellCount - c.cells);
    pool->Release(ref);
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(pool->FreeCells(), CommandPool::kCellCount);
  }
}

TEST(CommandPool, RunsComeAfterTheLastTakenAndAFullPoolRefuses) {
  auto pool = std::make_unique<CommandPool>();
  CommandText first = 0, second = 0, third = 0;
  ASSERT_TRUE(pool->StoreText("one", 32, &first));
  ASSERT_TRUE(pool->StoreText("a name of twenty-two", 32, &second));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);  // two cells: 1 and 2
  pool->Release(first);
  // The cell given back is passed over while later ones are free.
  ASSERT_TRUE(pool->StoreText("three", 32, &third));
  EXPECT_EQ(third, 4);
  EXPECT_STREQ(pool->Text(second), "a name of twenty-two");

  // Fill the rest with one-cell names: 256 - 3 cells are taken, cell 0 among them at the wrap.
  CommandText refs[CommandPool::kCellCount] = {};
  int32_t stored = 0;
  while (stored < CommandPool::kCellCount && pool->StoreText("x", 32, &refs[stored])) ++stored;
  EXPECT_EQ(stored, CommandPool::kCellCount - 3);
  EXPECT_EQ(pool->FreeCells(), 0);
  CommandText refused = 77;
  EXPECT_FALSE(pool->StoreText("y", 32, &refused));
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(pool->StoreText("", 32, &refused));  // an empty text still fits
  // Two free cells apart make no run of two.
  pool->Release(refs[10]);
  pool->Release(refs[20]);
  EXPECT_FALSE(pool->StoreText("two cells needed!", 32, &refused));
  EXPECT_TRUE(pool->StoreText("one", 32, &refused));
  EXPECT_STREQ(pool->Text(second), "a name of twenty-two");
  EXPECT_STREQ(pool->Text(third), "three");
}

TEST(CommandPool, BytesComeBackAsTheyWereStored) {
  auto pool = std::make_unique<CommandPool>();
  struct Transform {
    Mat3 orientation;
    float scale;
  } written = {{{0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}}, 0.75f}, read = {};
  CommandText ref = 0;
  ASSERT_TRUE(pool->StoreBytes(&written, sizeof written, &ref));
  EXPECT_EQ(pool->FreeCells(), CommandPool::kCellCount - 3);  // 40 bytes
  std::memcpy(&read, pool->Bytes(ref), sizeof read);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(read.orientation[i], written.orientation[i]) << i;
  EXPECT_EQ(read.scale, 0.75f);
  EXPECT_EQ(pool->Bytes(0), nullptr);
  EXPECT_STREQ(pool->Text(0), "");
}

}  // namespace
