// The start-up loaders: the language's text table and the kernel texts taken from it, the
// common data with its loading animation and converted sprite data, the reload after a display
// change and the loading-screen hooks.
#include "main/startup_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/kernel_messages.h"
#include "main/loading_screen.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "tests/support/background_writer.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/gui_files.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/stub_object.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test writes just the data files it needs under dat/common, so a file that a test does not
// write is one the loader finds missing.
class StartupDataTest : public InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    // The tests look for messages in KernelErrorText, where text left by an earlier test could
    // make a check pass by itself.
    ClearErrorText();
    // A 16-bit RGB565 screen: red has 5 bits from bit 11, green 6 from bit 5 and blue 5 from bit
    // 0. Sprite data in RGB555 therefore needs a real conversion.
    ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
    std::filesystem::create_directories("dat/common");
    InstallDirectory[0] = '\0';
  }
  // The language's text data file ("dat/common/lang.dat" for English) holding the table.
  static void WriteLanguage(const char* file, const std::string& table) {
    // The entry name must be the one that the tests pass to LoadStrArray.
    WriteFixtureFile(std::string("dat/common/") + file, DataFileImage({{"string.tab", table}}));
  }
  static std::string Table(const std::vector<std::pair<int32_t, std::string>>& texts) {
    return LanguageTableText(texts);
  }
};

TEST_F(StartupDataTest, TheTableKeepsTheLastTextOfAnIdAndAnswersNotDefinedOtherwise) {
  // Lines end in LF, CR LF or a lone CR. Id 3 comes twice and the later text wins; "12=a=b" splits
  // at its first equals sign. The lines "abc=x", "-5=x" and "no equals" define nothing, and the
  // blanks around "spaced" belong to the text.
  WriteLanguage("lang.dat",
                "1=Open\n3=Take\r\n3=Pick up\r12=a=b\nabc=x\n-5=x\nno equals\n"
                "7=  spaced  \n");
  // LoadStrArray reads its entry from LanguageDataFile, so the file has to be open first.
  ASSERT_EQ(LanguageDataFile.Open("dat/common/lang.dat", nullptr, 0), 1);
  LoadStrArray("string.tab");
  EXPECT_EQ(StrArrayHighestId(), 12);
  EXPECT_STREQ(GetText(3), "Pick up");
  EXPECT_STREQ(GetText(12), "a=b");
  EXPECT_STREQ(GetText(7), "  spaced  ");
  for (int id : {2, 0, 4, -1, 950}) EXPECT_STREQ(GetText(id), "Not Defined") << id;
  EXPECT_FALSE(StrArrayHas(0));
  FreeStrArray();
  // Id 1 had a text before the table was freed; the lookup still gives a readable string
  // afterwards.
  EXPECT_STREQ(GetText(1), "Not Defined");
  EXPECT_EQ(StrArrayHighestId(), 0);
}

TEST_F(StartupDataTest, ATableOfIdsBelowOneHasHighestIdOneAndLongLinesAreCut) {
  WriteLanguage("lang.dat", "0=zero\n-3=minus\n2=" + std::string(1000, 'x') + "\n");
  ASSERT_EQ(LanguageDataFile.Open("dat/common/lang.dat", nullptr, 0), 1);
  LoadStrArray("string.tab");
  // Only "2=" counts here, as ids 0 and -3 are left out.
  EXPECT_EQ(StrArrayHighestId(), 2);
  // Of those 899 characters "2=" takes two, which leaves 897 for the text.
  EXPECT_EQ(strlen(GetText(2)), 897u);  // the line's first 899 characters
  WriteLanguage("lang.dat", "0=zero\n-3=minus\n");
  ASSERT_EQ(LanguageDataFile.Open("dat/common/lang.dat", nullptr, 0), 1);
  LoadStrArray("string.tab");
  // A table that was loaded but defines nothing reports 1, unlike a freed one, which reports 0. Id
  // 1 itself has no text.
  EXPECT_EQ(StrArrayHighestId(), 1);
  EXPECT_STREQ(GetText(1), "Not Defined");
  // The file opens, but it lacks the entry asked for, and that is fatal.
  WriteFixtureFile("dat/common/lang.dat", DataFileImage({{"other.tab", "1=x\n"}}));
  ASSERT_EQ(LanguageDataFile.Open("dat/common/lang.dat", nullptr, 0), 1);
  EXPECT_THROW(LoadStrArray("string.tab"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Unable to load strArray"), nullptr) << KernelErrorText;
}

TEST_F(StartupDataTest, TheKernelTextsComeFromTheTableCutToTheirSlots) {
  WriteLanguage("lang.dat", Table({{900, "Caption"},
                                   {904, std::string(250, 'a')},
                                   {907, "Wait"},
                                   {913, "No display"},
                                   {916, std::string(120, 'k')},
                                   {917, "Back"}}));
  // Opens the language file itself, unlike LoadStrArray, which the tests above call on an open
  // file.
  LoadLanguageStrings();
  EXPECT_STREQ(KernelMessageTable.reportCaption, "Caption");
  // Id 904 fills slot 0, which has 200 bytes with the terminator, so 199 of the 250 characters
  // remain. Id 916 goes to slot 9 with 100 bytes and keeps 99 of its 120.
  EXPECT_EQ(std::string(KernelMessageSlot(0)), std::string(199, 'a'));
  EXPECT_STREQ(KernelMessageTable.loading, "Wait");
  EXPECT_STREQ(KernelMessageTable.displayInitFailure, "No display");
  EXPECT_EQ(std::string(KernelMessageSlot(9)), std::string(99, 'k'));
  EXPECT_STREQ(KernelMessageTable.cancel, "Back");
  // Texts the table lacks keep the program's own, never "Not Defined".
  EXPECT_STREQ(KernelMessageTable.conversion, "Conversion in progress...");
  EXPECT_STREQ(KernelMessageTable.gameName, "Nimbrel");
}

TEST_F(StartupDataTest, TheSelectedLanguagesFileIsRead) {
  WriteLanguage("lang.dat", Table({{900, "Message"}}));
  WriteLanguage("langde.dat", Table({{900, "Meldung"}}));
  // Row 1 is German. Both files exist with different texts, so reading the wrong one would show.
  CurrentLanguage = 1;
  LoadLanguageStrings();
  EXPECT_STREQ(KernelMessageTable.reportCaption, "Meldung");
}

TEST_F(StartupDataTest, AMissingLanguageFileIsFatalWithTheSpriteDataText) {
  // No language file exists, so no table could replace the message: the text found is the
  // program's own default.
  EXPECT_THROW(LoadLanguageStrings(), Exception);
  EXPECT_NE(strstr(KernelErrorText, "Unable to load/convert sprite data."), nullptr)
      << KernelErrorText;
}

TEST_F(StartupDataTest, TheCommonDataGivesTheLoadingAnimationAndConvertedSprites) {
  WriteLanguage("lang.dat", Table({{904, "Sprite data is damaged."}}));
  // With what the interface loads at the same time.
  std::vector<DataFileFixtureEntry> common = GuiFontEntries();
  // One frame of a single pixel, 0x7C00, which has all five red bits of RGB555 set.
  common.push_back({"pila.spr", SpriteWriter(1).Raw(1, 1, 0, true, {0x7C00}).Bytes()});
  WriteFixtureFile("dat/common/other.dat", DataFileImage(common));
  std::vector<DataFileFixtureEntry> sprites = GuiSpriteEntries();
  sprites.push_back({"1.bin", std::string(kFormatRecordBytes, '\0')});
  sprites.push_back({"hero.spr", SpriteWriter(1).Raw(1, 1, 0, true, {0x001F}).Bytes()});
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage(sprites));
  // As the program's start: the language is open before the common data (the interface's
  // resources load the table again).
  LoadLanguageStrings();
  LoadCommonData();
  const Sprite& loading = LoadingAnimation();
  ASSERT_EQ(loading.frameCount, 1);
  uint16_t pixel;
  // The frame's only pixel lies 24 bytes into the sprite's block. Copying it out avoids reading
  // through a cast pointer.
  memcpy(&pixel, loading.header + 24, 2);
  // The red value 31 moves from bit 10 to bit 11: 31 << 11 is 0xF800.
  EXPECT_EQ(pixel, 0xF800);  // RGB555 red in the screen's format
  // The sprites are now read from the converted .kdt cache, not from the .dat source.
  EXPECT_STREQ(CommonSpriteDataFile.path, "dat\\Common\\sprite.kdt");
  EXPECT_EQ(CacheActivity().pixelConversions, 1);
  EXPECT_STREQ(KernelMessageSlot(0), "Sprite data is damaged.");  // the language loaded again
  FreeStartupData();
  EXPECT_EQ(LoadingAnimation().frameCount, 0);
  EXPECT_FALSE(CommonSpriteDataFile.IsOpen());
}

TEST_F(StartupDataTest, CommonDataThatCannotBePreparedIsFatal) {
  EXPECT_THROW(LoadCommonData(), Exception);  // no common data file
  EXPECT_NE(strstr(KernelErrorText, "Unable to load/convert sprite data."), nullptr);
  WriteFixtureFile("dat/common/other.dat", DataFileImage({{"readme.txt", "x"}}));
  // Both failures leave the same text, so without this the second check could pass on the first
  // one's message.
  ClearErrorText();
  EXPECT_THROW(LoadCommonData(), Exception);  // no common sprite data
  EXPECT_NE(strstr(KernelErrorText, "Unable to load/convert sprite data."), nullptr);
  EXPECT_EQ(LoadingAnimation().frameCount, 0);  // no "pila.spr": no animation, no error
}

TEST_F(StartupDataTest, WithoutALocationTheReloadOnlyAsksTheObjects) {
  StubObject::Log().clear();
  AddObject(new StubObject("a"));
  AddObject(new StubObject("b"));
  // Cleared again after the objects were added, so that the log holds just what the reload calls.
  StubObject::Log().clear();
  ReloadLocationGraphics();
  // The object added last is asked first.
  EXPECT_EQ(StubObject::LogText(), "b.ReloadGraphics a.ReloadGraphics");
  EXPECT_EQ(CacheActivity().copies, 0);
  // The world list is global, so the stubs must leave it before another test runs.
  ClearWorld(0);
}

// After a display change with a location loaded: both caches are checked again (nothing to
// convert), the background is loaded again from the reopened location cache.
TEST_F(StartupDataTest, WithALocationTheReloadReopensItsCachesAndItsBackground) {
  std::filesystem::create_directories("dat/yard");
  // The 64 by 48 picture takes two columns and two rows of 32 by 32 tiles, the second row covering
  // only 16 lines of it.
  WriteFixtureFile(
      "dat/yard/sprite.dat",
      DataFileImage(
          {{"1.bin", std::string(kFormatRecordBytes, '\0')},
           {"background\\yard.bkg",
            BackgroundBlock(0, 64, 48,
                            CutIntoTiles(std::vector<uint16_t>(64 * 48, 7), 64, 48, 32, 32))},
           {"background\\yard.zbf", CompressedDepthBlock({0})}}));
  WriteFixtureFile("dat/common/sprite.dat",
                   DataFileImage({{"1.bin", std::string(kFormatRecordBytes, '\0')}}));
  // Converts the location's data beforehand and leaves its cache open, which is where
  // LoadBackground below finds "background\yard".
  ASSERT_EQ(ConvertLocationGraphics(LocationSpriteDataFile, "dat\\yard\\sprite.kdt",
                                    "dat\\yard\\sprite.dat", "dat\\yard\\gfx", "background\\yard"),
            1);
  TheBitmapEngine.Init();
  ASSERT_EQ(TheBitmapEngine.LoadBackground("yard"), 1);
  // Tells the reload that a location is loaded; the test before leaves it unset and only the
  // objects are asked.
  strcpy(CurrentLocationName, "yard");
  // The location's own conversion is already counted here. A rise of exactly one below therefore
  // shows that the reload did not convert the location again.
  GraphicsCacheActivity converted = CacheActivity();
  ReloadLocationGraphics();
  EXPECT_EQ(CacheActivity().copies, converted.copies + 1);  // the common cache, made now
  EXPECT_EQ(CacheActivity().pixelConversions, converted.pixelConversions + 1);
  // After the reload the location's cache is open under this name, not under the .kdt name used
  // for the conversion above.
  EXPECT_STREQ(LocationSpriteDataFile.path, "dat\\r1.dat");
  EXPECT_STREQ(CommonSpriteDataFile.path, "dat\\common\\sprite.kdt");
  EXPECT_STREQ(TheBitmapEngine.name, "yard");
  EXPECT_EQ(TheBitmapEngine.backgroundWidth, 64);
  EXPECT_NE(TheBitmapEngine.colourBlock, nullptr);
}

TEST_F(StartupDataTest, TheLoadingScreenHooksReturnAtOnce) {
  // Set to 1 first, so that the 0 afterwards must come from the hook.
  LoadingShow = 1;
  StartLoadingScreen();
  EXPECT_EQ(LoadingShow, 0);
  EXPECT_EQ(LoadingStopRequest, 0);
  LoadingShow = 1;
  StopLoadingScreen();
  EXPECT_EQ(LoadingShow, 0);
}

}  // namespace
