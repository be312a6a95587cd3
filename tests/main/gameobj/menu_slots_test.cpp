// The main menu's save slots over a built world in a temporary game folder: a title typed on
// the save page goes into the slot with its picture and comes back on refresh, the load gives
// the world back unchanged; typing keeps 15 valid characters and Esc restores the title; a
// save made to fail keeps the slot's files byte for byte and the menu's slot as it was; a
// damaged save's load leaves the game as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/main_menu.h"
#include "main/gui/menu/menu_state.h"
#include "main/gui/menu/save_slots.h"
#include "main/gui/strarray/str_array.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gui_driver.h"
#include "tests/support/menu_scene.h"
#include "tests/support/world_builder.h"

namespace {

constexpr uint16_t kRawEsc = 0x45, kRawEnter = 0x44;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class MenuSlotsTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    save_encryption = 0;
    WriteFixtureFile("lang.dat",
                     DataFileImage({{"string.tab", "300=New game\n311=Slot\n323=Resume\n"}}));
    ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
    LoadStrArray("string.tab");
    InitClassRegistry();
    world_builder::AddLocations(locations);
    for (const DataFileFixtureEntry& entry : MenuSceneEntries())
      locations.Common(entry.name, entry.data);
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    try {
      StartNewGame();
      world_builder::Build();
    } catch (const Exception&) {
      FAIL() << "the world could not be built: " << KernelErrorText;
    }
    input.StartInput();
    // The picture a save from the menu stores: the screen as the menu opened over the game.
    CaptureSaveThumbnail();
  }
  void TearDown() override {
    save_encryption = 0;
    FreeStrArray();
    LanguageDataFile.Close();
    LevelTest::TearDown();
  }
  void Tick(MItem& item, const GuiInput& keys = {}) {
    input.Tick(keys, [&item] { item.HandleInput(); });
  }
  void Type(MItem& item, const std::string& text) { Tick(item, Typing(text)); }
  GuiDriver input;
};

TEST_F(MenuSlotsTest, ATypedTitleSavesWithThePictureAndTheLoadGivesTheWorldBack) {
  const std::string before = world_builder::Dump();
  MItem_LoadSave save(MItem_LoadSave::kSave, 3);
  save.Refresh();
  EXPECT_EQ(save.exists, 0);
  EXPECT_EQ(save.text, "slot 3");
  // Enter begins the title: the default label goes; typing, a backspace, Enter saves.
  Tick(save, Pressing({kRawEnter}));
  EXPECT_EQ(save.editing, 1);
  EXPECT_EQ(save.text, "");
  Type(save, "Do!ck1\b");
  EXPECT_EQ(save.text, "dock");
  ModeRequest = kNoModeRequest;
  Tick(save, Pressing({kRawEnter}));
  EXPECT_EQ(ModeRequest, MODE_LEVEL);
  ASSERT_TRUE(std::filesystem::exists("savegame/3.sav"));
  ASSERT_TRUE(std::filesystem::exists("savegame/3.bmp"));
  EXPECT_FALSE(std::filesystem::exists("savegame/3.bmp.new"));
  const std::string picture = FileBytes("savegame/3.bmp");
  EXPECT_EQ(picture.substr(0, 2), "BM");
  // A slot item of the load page reads the title and the picture back.
  MItem_LoadSave load(MItem_LoadSave::kLoad, 3);
  load.Refresh();
  EXPECT_EQ(load.exists, 1);
  EXPECT_EQ(load.text, "dock");
  const uint16_t* preview = PreviewPixels();
  const uint16_t* capture = CapturePixels();
  EXPECT_TRUE(
      std::equal(preview, preview + ptrdiff_t(kThumbnailWidth) * kThumbnailHeight, capture));
  ModeRequest = kNoModeRequest;
  Tick(load, Pressing({kRawEnter}));
  EXPECT_EQ(ModeRequest, MODE_LEVEL);
  EXPECT_EQ(world_builder::Dump(), before);
}

TEST_F(MenuSlotsTest, TitlesKeepFifteenValidCharactersAndEscRestoresThem) {
  MItem_LoadSave save(MItem_LoadSave::kSave, 4);
  ASSERT_TRUE(SaveGame("SaveGame\\4.sav", "kept title"));
  std::ofstream("savegame/4.bmp", std::ios::binary) << "not a picture";
  save.Refresh();
  EXPECT_EQ(save.text, "kept title");
  // Editing a slot that holds a save starts from its title.
  Tick(save, Pressing({kRawEnter}));
  EXPECT_EQ(save.text, "kept title");
  for (int32_t i = 0; i < 10; ++i) Type(save, "d");
  EXPECT_EQ(save.text, "kept titleddddd");
  // Esc while typing restores the title and keeps the page (the tick is the item's).
  GuiInput esc = Pressing({kRawEsc});
  int32_t answer = -1;
  input.Tick(esc, [&] { answer = save.HandleInput(); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(save.editing, 0);
  EXPECT_EQ(save.text, "kept title");
  // The next Esc is the menu's.
  input.Tick(esc, [&] { answer = save.HandleInput(); });
  EXPECT_EQ(answer, 0);
  // An empty title cannot be saved.
  MItem_LoadSave empty(MItem_LoadSave::kSave, 5);
  Tick(empty, Pressing({kRawEnter}));
  Tick(empty, Pressing({kRawEnter}));
  EXPECT_EQ(empty.editing, 1);
  EXPECT_FALSE(std::filesystem::exists("savegame/5.sav"));
  struct Case {
    int32_t c, valid;
  };
  const Case cases[] = {{' ', 1}, {'7', 1}, {'q', 1}, {'Q', 1}, {0, 0}, {256, 0}, {'!', 0}};
  for (const Case& c : cases) EXPECT_EQ(IsValidTitleChar(c.c), c.valid) << c.c;
}

TEST_F(MenuSlotsTest, AFailedSaveKeepsTheSlotsFilesAndTitle) {
  MItem_LoadSave save(MItem_LoadSave::kSave, 7);
  Tick(save, Pressing({kRawEnter}));
  Type(save, "do");
  Tick(save, Pressing({kRawEnter}));
  const std::string text = FileBytes("savegame/7.sav"), picture = FileBytes("savegame/7.bmp");
  ASSERT_FALSE(text.empty());
  save.Refresh();
  EXPECT_EQ(save.text, "do");
  // The save's temporary cannot be made where a folder with a file in it stands.
  std::filesystem::create_directories("savegame/7.sav.new/in");
  Tick(save, Pressing({kRawEnter}));
  Type(save, "ck");
  ModeRequest = kNoModeRequest;
  Tick(save, Pressing({kRawEnter}));
  EXPECT_EQ(ModeRequest, kNoModeRequest);
  EXPECT_EQ(save.editing, 0);
  EXPECT_EQ(save.text, "do");
  EXPECT_EQ(FileBytes("savegame/7.sav"), text);
  EXPECT_EQ(FileBytes("savegame/7.bmp"), picture);
}

TEST_F(MenuSlotsTest, ADamagedOrMissingSaveLeavesTheGameAsItWas) {
  const std::string before = world_builder::Dump();
  ASSERT_TRUE(SaveGame("SaveGame\\8.sav", "to damage"));
  std::string text = FileBytes("savegame/8.sav");
  text.resize(text.size() / 2);
  std::ofstream("savegame/8.sav", std::ios::binary | std::ios::trunc) << text;
  for (int32_t slot : {8, 9}) {
    MItem_LoadSave load(MItem_LoadSave::kLoad, slot);
    ModeRequest = kNoModeRequest;
    Tick(load, Pressing({kRawEnter}));
    EXPECT_EQ(ModeRequest, kNoModeRequest) << slot;
    EXPECT_EQ(world_builder::Dump(), before) << slot;
  }
}

// A save whose check passes but whose rebuild fails (its location has no sprite data): the world
// the load took apart is reset rather than left half built, and the menu is built again without a
// level ("resume" gone), still open, with no level pushed.
TEST_F(MenuSlotsTest, ALoadFailingAfterItsCheckResetsTheWorldAndRebuildsTheMenu) {
  MItem_LoadSave save(MItem_LoadSave::kSave, 4);
  save.Refresh();
  Tick(save, Pressing({kRawEnter}));
  Type(save, "gone");
  Tick(save, Pressing({kRawEnter}));
  ASSERT_TRUE(std::filesystem::exists("savegame/4.bmp"));
  std::string text = FileBytes("savegame/4.sav");
  const size_t level = text.find('\n') + 1;
  text.replace(level, text.find_first_of("\r\n", level) - level, "broken");
  std::ofstream("savegame/4.sav", std::ios::binary | std::ios::trunc) << text;
  // The location's data file is there (the check looks for it), its sprite data is not.
  std::filesystem::create_directories("dat/broken");
  std::filesystem::copy_file("dat/first/other.dat", "dat/broken/other.dat");
  std::vector<DataFileFixtureEntry> sprites = MenuSpriteEntries();
  sprites.push_back({"1.bin", std::string(kFormatRecordBytes, '\0')});
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage(sprites));
  OpenCommonSprites();
  try {
    OpenMainMenu();
  } catch (const Exception&) {
    FAIL() << "open: " << KernelErrorText;
  }
  ASSERT_TRUE(MainMenuOpen());
  const auto rootTexts = [] {
    std::string texts;
    for (const auto& item : Menu().pages[kRootPage]->items)
      texts += std::string(item->GetText()) + "|";
    return texts;
  };
  const std::string withLevel = rootTexts();
  ASSERT_NE(CurrentLevel, nullptr);
  MItem_LoadSave load(MItem_LoadSave::kLoad, 4);
  load.Refresh();
  ASSERT_EQ(load.exists, 1);
  ModeRequest = kNoModeRequest;
  try {
    Tick(load, Pressing({kRawEnter}));
  } catch (const Exception&) {
    FAIL() << "load: " << KernelErrorText;
  }
  EXPECT_EQ(CurrentLevel, nullptr) << KernelErrorText;
  EXPECT_EQ(WorldObjectListHead(), nullptr);
  EXPECT_EQ(GameInProgress, 0);
  EXPECT_TRUE(MainMenuOpen());
  EXPECT_EQ(ModeRequest, MODE_MENU);
  EXPECT_EQ(withLevel.substr(0, 16), "resume|new game|") << withLevel;
  EXPECT_EQ(rootTexts().substr(0, 9), "new game|") << rootTexts();
  CloseMainMenu();
}

}  // namespace
