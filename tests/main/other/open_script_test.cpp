/*
 * Checks which source a script name is read from: the common, level or location data file, or a
 * loose file on disk. The fixture puts different texts under the same names, so the text that
 * comes back tells which source was used. Each case passes a name through the fixture's Open and
 * compares that text, with "<closed>" for a name that opens nothing. ScriptNameHasLocation,
 * CurrentLocationName and trybBD steer the choice and must be set before the call.
 */
#include "main/other/datafile_amiga/open_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/debug_flags.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "tests/main/other/data_file_fixture.h"

namespace {

class OpenScript : public InDataFolder {
 protected:
  void SetUp() override {
    InDataFolder::SetUp();
    WriteFixtureFile("common.dat", DataFileImage({{"intro.txt", "common intro"},
                                                  {"classes\\door.scr", "common door"},
                                                  {"gamestart\\go.scr", "common go"}}));
    WriteFixtureFile("level.dat", DataFileImage({{"here.txt", "level here"}}));
    std::filesystem::create_directories("dat/cave");
    // Both names also exist in common.dat with other texts, so a read from the wrong file shows up
    // as "common" instead of "cave".
    WriteFixtureFile("dat/cave/other.dat", DataFileImage({{"intro.txt", "cave intro"},
                                                          {"classes\\door.scr", "cave door"}}));
    ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
    ASSERT_EQ(LevelDataFile.Open("level.dat", "", 0), 1);
  }
  void TearDown() override {
    CommonDataFile.Close();
    LevelDataFile.Close();
    // SetUp does not open this one; reading a name with a location suffix does.
    LocationDataFile.Close();
    InDataFolder::TearDown();
  }
  // The leading :: on the call is needed because inside this class the plain name OpenScript means
  // the fixture, not the function under test.
  std::string Open(const char* name) {
    DStream stream;
    ::OpenScript(stream, name);
    return ReadAll(stream);
  }
};

}  // namespace

TEST_F(OpenScript, NamesChooseTheDataFile) {
  EXPECT_EQ(Open("intro.txt"), "common intro");
  EXPECT_EQ(Open("INTRO.TXT \t?"), "common intro");   // blanks trimmed, empty location
  EXPECT_EQ(Open("intro.txt?cave"), "common intro");  // the suffix is cut and ignored
  EXPECT_EQ(Open("*\\here.txt"), "level here");
  EXPECT_EQ(Open("*"), "<closed>");
  EXPECT_EQ(Open("   ?cave"), "<closed>");
  EXPECT_EQ(Open(""), "<closed>");
}

TEST_F(OpenScript, RestoredObjectsOfAnotherLocationReadItsFile) {
  ScriptNameHasLocation = 1;
  strcpy(CurrentLocationName, "forest");
  EXPECT_EQ(Open("intro.txt?Cave"), "cave intro");
  // The path keeps the suffix as it was typed, "Cave", although the folder on disk is "cave".
  EXPECT_STREQ(LocationDataFile.path, "dat\\Cave\\other.dat");
  EXPECT_EQ(Open("intro.txt?cave"), "cave intro");  // same file, kept open
  // The cave file has its own classes\door.scr, so "common door" shows that this folder goes to
  // the common file whatever the suffix says, and in any letter case.
  EXPECT_EQ(Open("Classes\\door.scr?cave"), "common door");
  EXPECT_EQ(Open("GAMESTART\\go.scr?cave"), "common go");
  // No dat/forest exists: if the comparison with "forest" minded case, this would answer
  // "<closed>".
  EXPECT_EQ(Open("intro.txt?FOREST"), "common intro");  // the current location
  EXPECT_EQ(Open("intro.txt"), "common intro");
  EXPECT_EQ(Open("intro.txt?nowhere"), "<closed>");
  EXPECT_EQ(Open("intro.txt?..\\cave"), "<closed>");  // no path out of the data tree
  EXPECT_EQ(Open(("intro.txt?" + std::string(200, 'x')).c_str()), "<closed>");
}

TEST_F(OpenScript, DevelopmentModeReadsLooseFiles) {
  trybBD = 1;
  std::filesystem::create_directories("dat/cave/scripts");
  // Neither data file holds loose.txt, so both answers must come from disk: from the root while
  // the suffix is ignored, from dat/cave/scripts once ScriptNameHasLocation is set.
  WriteFixtureFile("loose.txt", "loose");
  WriteFixtureFile("dat/cave/scripts/loose.txt", "cave loose");
  EXPECT_EQ(Open("loose.txt?cave"), "loose");
  ScriptNameHasLocation = 1;
  EXPECT_EQ(Open("loose.txt?cave"), "cave loose");
  EXPECT_EQ(Open("absent.txt"), "<closed>");
  trybBD = 0;
}

TEST_F(OpenScript, OpenDataStreamReadsTheCommonFile) {
  DStream stream;
  OpenDataStream(stream, "intro.txt");
  EXPECT_EQ(ReadAll(stream), "common intro");
}
