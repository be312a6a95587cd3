// Save games: a round trip of a world with an object of every registered class gives back the
// same world, plain and scrambled; damaged saves fail cleanly and change nothing; a save killed
// at any step leaves the old slot or the new one; the text's layout and the description reader.
#include "main/gameobj/gameobj/save_games.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/debug_flags.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/kstream.h"
#include "main/gameobj/gameobj/world_list.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/world_builder.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

class SaveGameTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    save_encryption = 0;
    InitClassRegistry();
    world_builder::AddLocations(locations);
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    try {
      StartNewGame();
      world_builder::Build();
    } catch (const Exception&) {
      FAIL() << "the world could not be built: " << KernelErrorText;
    }
  }
  void TearDown() override {
    save_encryption = 0;
    LevelTest::TearDown();
  }
};

TEST_F(SaveGameTest, ARoundTripGivesBackEveryClassIdsSnapshotsShadowsAndMarks) {
  for (int32_t scrambled : {0, 1}) {
    SCOPED_TRACE(scrambled);
    save_encryption = scrambled;
    const std::string before = world_builder::Dump();
    int32_t classes = 0;
    RegisteredClassTable(&classes);
    ASSERT_EQ(world_builder::CountClassesInDump(before), classes);
    ASSERT_TRUE(SaveGame("SaveGame\\1.sav", "before the gate"));
    const int32_t nextId = NextObjectId;
    std::string plain = FileText("savegame/1.sav");
    if (scrambled != 0)
      UnscrambleBytes(reinterpret_cast<uint8_t*>(plain.data()), int32_t(plain.size()), 0);
    ASSERT_EQ(CheckSaveGame(plain, FileText("savegame/1.sav.dat")), "");
    ASSERT_TRUE(LoadGame("SaveGame\\1.sav")) << KernelErrorText;
    EXPECT_EQ(world_builder::Dump(), before);
    EXPECT_EQ(NextObjectId, nextId);
    char description[64];
    ASSERT_EQ(ReadSaveDescription("SaveGame\\1.sav", description, sizeof description), 1);
    EXPECT_STREQ(description, "before the gate");
    const std::string text = FileText("savegame/1.sav");
    EXPECT_EQ(text.find("[__game_objects__]") != std::string::npos, scrambled == 0);
  }
}

TEST_F(SaveGameTest, TheTextHoldsItsSectionsInOrderWithCrLfLineEnds) {
  ASSERT_TRUE(SaveGame("SaveGame\\2.sav", "two\nlines"));
  const std::string text = FileText("savegame/2.sav");
  EXPECT_EQ(text.compare(0, 11, "two\r\nfirst\r"), 0);
  size_t previous = 0;
  for (const char* section : {"[second]", "[__game_objects__]", "[lastID=", "[__shadows__]",
                              "[__protections__ ", "[__areas__]", "__go__"}) {
    size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, previous) << section;
    previous = at;
  }
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_NE(text.find("door,1,0\r\n"), std::string::npos);
}

// Kinds of damage, each at a point the text or the companion names.
TEST_F(SaveGameTest, DamagedSavesFailCleanlyAndChangeNothing) {
  ASSERT_TRUE(SaveGame("SaveGame\\3.sav", "three"));
  const std::string text = FileText("savegame/3.sav");
  const std::string companion = FileText("savegame/3.sav.dat");
  const std::string before = world_builder::Dump();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string damaged = text;
    size_t at = damaged.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) damaged.replace(at, from.size(), to);
    return damaged;
  };
  // The world's second header takes the first one's id.
  auto headerIds = [&](bool) {
    std::string damaged = text;
    size_t first = damaged.find("\r\nid: ", damaged.find("[__game_objects__]"));
    size_t second = damaged.find("\r\nid: ", first + 1);
    size_t end = damaged.find("\r\n", second + 2);
    size_t firstEnd = damaged.find("\r\n", first + 2);
    damaged.replace(second, end - second, damaged.substr(first, firstEnd - first));
    return damaged;
  };
  // The world's first body names an id no header has.
  auto bodyId = [&] {
    std::string damaged = text;
    size_t body = damaged.find("\r\n\r\nid: ", damaged.find("[__game_objects__]"));
    size_t end = damaged.find("\r\n", body + 4);
    damaged.replace(body + 4, end - body - 4, "id: 99999");
    return damaged;
  };
  struct Case {
    const char* what;
    std::string text, companion;
  } cases[] = {
      {"an unknown class", replaced("class: Trail", "class: Trial"), companion},
      {"a class in the wrong case", replaced("class: Trail", "class: trail"), companion},
      {"a header without class", replaced("class: Trail", "klass: Trail"), companion},
      {"a duplicate id", headerIds(true), companion},
      {"a body without header", bodyId(), companion},
      {"an unsafe level name", replaced("three\r\nfirst", "three\r\n..\\first"), companion},
      {"a missing level", replaced("three\r\nfirst", "three\r\nnowhere"), companion},
      {"an unsafe script name", replaced("script: w_", "script: ..\\w_"), companion},
      {"the text cut in a body", text.substr(0, text.find("[__game_objects__]") + 400), companion},
      {"the companion cut", text, companion.substr(0, companion.size() / 2)},
      {"an empty companion", text, ""},
      {"a bad protection count", text,
       companion.substr(0, companion.size() - 4) + std::string("\0\0\0\x33", 4)},
      {"a shadow of no world object",
       replaced("[__shadows__]\r\nsecond\r\nid: ", "[__shadows__]\r\nsecond\r\nid: 9"), companion},
      {"shadows of an unknown location",
       replaced("[__shadows__]\r\nsecond", "[__shadows__]\r\nthird"), companion},
      {"a long area name", replaced("gate,1,0", std::string(40, 'g') + ",1,0"), companion},
      {"no id counter", replaced("[lastID=", "[lostID="), companion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("savegame/bad.sav", c.text);
    WriteFile("savegame/bad.sav.dat", c.companion);
    ClearErrorText();
    EXPECT_FALSE(LoadGame("SaveGame\\bad.sav"));
    EXPECT_EQ(world_builder::Dump(), before);
  }
}

// Random cuts and byte flips of either file: each loads or fails, never crashes or raises.
TEST_F(SaveGameTest, RandomDamageLoadsOrFailsCleanly) {
  ASSERT_TRUE(SaveGame("SaveGame\\4.sav", "four"));
  const std::string text = FileText("savegame/4.sav");
  const std::string companion = FileText("savegame/4.sav.dat");
  const std::string before = world_builder::Dump();
  std::mt19937 random(30);
  for (int round = 0; round < 16; ++round) {
    std::string damagedText = text, damagedCompanion = companion;
    std::string& target = round % 3 == 2 ? damagedCompanion : damagedText;
    if (round % 2 == 0) {
      target.resize(random() % (target.size() + 1));
    } else {
      for (int flip = 0; flip < 4; ++flip)
        target[random() % target.size()] ^= char(1 + random() % 255);
    }
    WriteFile("savegame/rnd.sav", damagedText);
    WriteFile("savegame/rnd.sav.dat", damagedCompanion);
    bool loaded = LoadGame("SaveGame\\rnd.sav");
    if (!loaded) {
      EXPECT_EQ(world_builder::Dump(), before) << round;
    }
    if (loaded) {
      // What loaded is the world now; the original comes back from the sound save.
      ASSERT_TRUE(LoadGame("SaveGame\\4.sav"));
    }
  }
}

// A child killed at each step of a save: the slot holds the old pair or the new one, never a
// mixture, and other slots are untouched.
TEST_F(SaveGameTest, ASaveKilledAtAnyStepLeavesTheOldSlotOrTheNew) {
  ASSERT_TRUE(SaveGame("SaveGame\\5.sav", "old"));
  ASSERT_TRUE(SaveGame("SaveGame\\6.sav", "other"));
  const std::string oldText = FileText("savegame/5.sav");
  const std::string oldCompanion = FileText("savegame/5.sav.dat");
  const std::string otherText = FileText("savegame/6.sav");
  for (int32_t step : {1, 2, 3}) {
    SCOPED_TRACE(step);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      static int32_t killAt;
      killAt = step;
      SaveGameStepHook = [](int32_t reached) {
        if (reached == killAt) _exit(0);
      };
      SaveGame("SaveGame\\5.sav", "new");
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    RecoverSaveSlot("SaveGame\\5.sav");
    char description[16];
    ASSERT_EQ(ReadSaveDescription("SaveGame\\5.sav", description, sizeof description), 1);
    const std::string text = FileText("savegame/5.sav");
    const std::string companion = FileText("savegame/5.sav.dat");
    if (step == 1) {
      EXPECT_EQ(text, oldText);
      EXPECT_EQ(companion, oldCompanion);
    } else {
      EXPECT_STREQ(description, "new");
      EXPECT_TRUE(CheckSaveGame(text, companion).empty());
    }
    EXPECT_FALSE(Exists("savegame/5.sav.new"));
    EXPECT_FALSE(Exists("savegame/5.sav.commit"));
    EXPECT_EQ(FileText("savegame/6.sav"), otherText);
    ASSERT_TRUE(SaveGame("SaveGame\\5.sav", "old"));
  }
}

TEST_F(SaveGameTest, AFailedSaveLeavesTheSlotAndReportsFalse) {
  ASSERT_TRUE(SaveGame("SaveGame\\7.sav", "kept"));
  const std::string kept = FileText("savegame/7.sav");
  // The temporary cannot be made where a folder with a file in it stands.
  std::filesystem::create_directories("savegame/7.sav.new/in");
  EXPECT_FALSE(SaveGame("SaveGame\\7.sav", "lost"));
  EXPECT_EQ(FileText("savegame/7.sav"), kept);
  EXPECT_FALSE(LoadGame("SaveGame\\missing.sav"));
  char description[8] = "x";
  EXPECT_EQ(ReadSaveDescription("SaveGame\\missing.sav", description, sizeof description), 0);
}

TEST_F(SaveGameTest, ALongDescriptionComesBackAsItsFirstSizeMinusTwoCharacters) {
  ASSERT_TRUE(SaveGame("SaveGame\\8.sav", "abcdefghij"));
  char description[6];
  ASSERT_EQ(ReadSaveDescription("SaveGame\\8.sav", description, sizeof description), 1);
  EXPECT_STREQ(description, "abcd");
}

}  // namespace
