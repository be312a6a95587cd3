// The sprite list: sprites found in the common and then the location sprite data file, shared
// by name, reloaded after a reconversion and emptied by the exit routine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/rdzen/log.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprites.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Every pixel of the single row has the same value, so reading the first identifies the sprite,
// and the width can tell a reloaded version from the old one.
std::string OnePixel(uint16_t pixel, int32_t width = 1) {
  return SpriteWriter().Raw(width, 1, 0, true, std::vector<uint16_t>(size_t(width), pixel)).Bytes();
}

class SpriteListTest : public InTempDirTest {
 protected:
  // both.spr is in both files with different pixels, which shows which file answered. broken.spr
  // holds four bytes, fewer than the 12-byte header of a sprite block.
  void SetUp() override {
    InTempDirTest::SetUp();
    ClearErrorText();
    Open(CommonSpriteDataFile, "common.dat",
         {{"hero.spr", OnePixel(1)}, {"both.spr", OnePixel(2)}, {"broken.spr", "spr1"}});
    Open(LocationSpriteDataFile, "location.dat",
         {{"both.spr", OnePixel(3)}, {"door.spr", OnePixel(4)}});
  }
  void TearDown() override {
    // The sprites go first because their headers point into blocks owned by the data files closed
    // next.
    SpriteList().FreeAll();
    CommonSpriteDataFile.Close();
    LocationSpriteDataFile.Close();
    InTempDirTest::TearDown();
  }
  // Closing first lets a test swap in new data under the same DataFile object. A failed ASSERT_EQ
  // leaves only this helper, so the caller carries on.
  static void Open(DataFile& file, const char* path, std::vector<DataFileFixtureEntry> entries) {
    file.Close();
    WriteFixtureFile(path, DataFileImage(std::move(entries)));
    ASSERT_EQ(file.Open(path, "", 0), 1) << path;
  }
  // Gives -1 for a sprite the list does not hold, which keeps "not listed" apart from a real
  // count.
  static int32_t UseCount(const Sprite* sprite) {
    const ResourceNode<Sprite>* node = SpriteList().NodeOf(sprite);
    return node != nullptr ? node->useCount : -1;
  }
  static uint16_t FirstPixel(const Sprite* sprite) {
    uint16_t pixel;
    // Skips the 12-byte header, one 8-byte frame entry and the key and opaque words, reaching byte
    // 24. This fits only blocks with a single raw frame, such as those of OnePixel.
    memcpy(&pixel, sprite->header + 12 + 8 + 4, 2);
    return pixel;
  }
};

TEST_F(SpriteListTest, TheCommonDataComesFirstThenTheLocations) {
  struct Case {
    const char* name;
    uint16_t pixel;
    DataFile* from;
  } cases[] = {{"hero.spr", 1, &CommonSpriteDataFile},
               {"both.spr", 2, &CommonSpriteDataFile},
               {"door.spr", 4, &LocationSpriteDataFile}};
  for (const Case& c : cases) {
    const Sprite* sprite = SpriteList().Acquire(c.name);
    EXPECT_EQ(FirstPixel(sprite), c.pixel) << c.name;
    EXPECT_EQ(sprite->header, c.from->GetPtr(c.name)) << "the data file's block, not a copy";
    // A sprite from a data file owns no block, so data stays null; one loaded by SpriteFileList
    // has it set.
    EXPECT_EQ(sprite->data, nullptr) << c.name;
    EXPECT_GE(sprite->slot, 0) << c.name;
  }
}

TEST_F(SpriteListTest, UsersOfANameShareOneSpriteAndOneSlot) {
  // The two spellings differ from each other and from the stored name, so sharing here also proves
  // that the lookup ignores case.
  Sprite* first = SpriteList().Acquire("Hero.spr");
  Sprite* second = SpriteList().Acquire("HERO.SPR");
  EXPECT_EQ(first, second);
  EXPECT_EQ(UseCount(first), 2);
  // The slot number is saved now because the sprite is gone after the second release and must not
  // be read then.
  const int32_t slot = first->slot;
  SpriteList().Release(first);
  EXPECT_EQ(UseCount(first), 1);
  SpriteList().Release(second);
  EXPECT_EQ(SpriteList().Count(), 0);
  // The slot went with the sprite.
  const uint8_t* block = CommonSpriteDataFile.GetPtr("hero.spr");
  // Getting the same number back shows that the last release freed the slot; a slot still in use
  // could not be handed out again.
  const int32_t again = AllocSpriteSlot(block, 64);
  EXPECT_EQ(again, slot);
  FreeSpriteSlot(again);
}

TEST_F(SpriteListTest, MissingAndDamagedSpritesAreFatalAndNotListed) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"ghost.spr", "Unable to load sprite: ghost.spr"}, {"broken.spr", "broken.spr"}};
  for (const Case& c : cases) {
    // Without this, text left by the previous case could satisfy the message check.
    ClearErrorText();
    EXPECT_THROW(SpriteList().Acquire(c.name), Exception) << c.name;
    EXPECT_NE(strstr(KernelErrorText, c.message), nullptr) << KernelErrorText;
    EXPECT_EQ(SpriteList().Count(), 0) << c.name;
  }
}

// After the data files are reopened on new caches every listed sprite points at the new blocks.
TEST_F(SpriteListTest, ReloadingPointsEverySpriteAtTheReopenedData) {
  Sprite* hero = SpriteList().Acquire("hero.spr");
  Sprite* door = SpriteList().Acquire("door.spr");
  // Open closes the old file, so from here until ReloadAllSprites the sprites' headers must not be
  // read. The new pixels and widths differ from the old ones to make stale data visible.
  Open(CommonSpriteDataFile, "common2.dat", {{"hero.spr", OnePixel(11, 3)}});
  Open(LocationSpriteDataFile, "location2.dat", {{"door.spr", OnePixel(14, 2)}});
  ReloadAllSprites();
  EXPECT_EQ(hero->header, CommonSpriteDataFile.GetPtr("hero.spr"));
  EXPECT_EQ(FirstPixel(hero), 11);
  EXPECT_EQ(hero->FrameWidth(0), 3);
  EXPECT_EQ(FirstPixel(door), 14);
  // Reloading replaces the data only and does not count as another use.
  EXPECT_EQ(UseCount(door), 1);
}

// A sprite gone from the new data stops the reload; what it did not reach is emptied rather
// than left pointing into the closed files' blocks, and stays listed for its users.
TEST_F(SpriteListTest, AFailedReloadEmptiesWhatItDidNotReach) {
  Sprite* hero = SpriteList().Acquire("hero.spr");
  Sprite* door = SpriteList().Acquire("door.spr");
  Sprite* both = SpriteList().Acquire("both.spr");  // the head: reloaded first
  Open(CommonSpriteDataFile, "common2.dat",
       {{"hero.spr", OnePixel(11)}, {"both.spr", OnePixel(12)}});
  // The reload runs from the newest sprite to the oldest: both.spr succeeds, door.spr is missing
  // and throws, and hero.spr is never reached although the new common file has it. That is why
  // both door and hero end up empty.
  Open(LocationSpriteDataFile, "location2.dat", {});
  EXPECT_THROW(ReloadAllSprites(), Exception);
  EXPECT_EQ(FirstPixel(both), 12);
  for (Sprite* emptied : {door, hero}) {
    EXPECT_EQ(emptied->header, nullptr);
    EXPECT_EQ(emptied->frameCount, 0);
    EXPECT_EQ(emptied->slot, -1);
  }
  EXPECT_EQ(SpriteList().Count(), 3);
}

TEST_F(SpriteListTest, AFileListLoadsEachNameOnceFromItsFile) {
  WriteFixtureFile("icon.spr", OnePixel(21, 2));
  SpriteFileList files;
  Sprite* first = files.Acquire("icon.spr");
  Sprite* second = files.Acquire("ICON.SPR");
  EXPECT_EQ(first, second);
  EXPECT_NE(first->data, nullptr) << "a file's block is the sprite's own";
  EXPECT_EQ(FirstPixel(first), 21);
  EXPECT_THROW(files.Acquire("gone.spr"), Exception);
  // The failed load of gone.spr leaves no entry behind.
  EXPECT_EQ(files.Count(), 1);
}

TEST_F(SpriteListTest, TheExitRoutineEmptiesTheList) {
  // The second Acquire raises the count to 2, so the test also shows that the exit routine frees
  // sprites still in use.
  SpriteList().Acquire("hero.spr");
  SpriteList().Acquire("hero.spr");
  SpriteList().Acquire("door.spr");
  FreeResourceLists();
  EXPECT_EQ(SpriteList().Count(), 0);
}

}  // namespace
