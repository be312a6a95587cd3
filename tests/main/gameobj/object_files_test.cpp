// Object files: the extension table, the tagged entries of the data files, and the passes of
// the level object loader with their fatal checks.
#include "main/gameobj/gameobj/object_files.h"

#include <filesystem>
#include <fstream>

#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/other/datafile_amiga/object_file_tags.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "main/script/scripter_registry.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/combat_level_script.h"
#include "tests/support/raised_error.h"

namespace {

using level_test::Joined;
using level_test::Log;
using level_test::Only;

// The tests queue data file entries in the fixture's `locations`, then OpenData writes them to
// disk and opens the global data files, and after that the loader under test finds its objects
// there. An entry queued after OpenData is not on disk until OpenData runs again.
class ObjectFiles : public level_test::LevelTest {
 protected:
  // Opens the common data file and the location's, as the level change leaves them.
  void OpenData(const std::string& location) {
    // The entries have to be on disk before the Open calls below, which read what was written.
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    std::string path = "dat\\" + location + "\\other.dat";
    ASSERT_EQ(LevelDataFile.Open(path.c_str(), nullptr, 0), 1);
    std::string sprites = "dat\\" + location + "\\sprite.dat";
    // One test calls OpenData once per case, so the sprite file of the previous location is closed
    // before the next is opened. LevelDataFile gets no such close here: a test that opens a second
    // location closes it itself.
    LocationSpriteDataFile.Close();
    ASSERT_EQ(LocationSpriteDataFile.Open(sprites.c_str(), nullptr, 0), 1);
    snprintf(CurrentLocationName, sizeof CurrentLocationName, "%s", location.c_str());
    SetLevelScriptPaths(location.c_str());
  }

  // Gives script text whose four functions each note the tag and their own name. With the tag
  // "loc", a call of init shows up in the log as "script.loc.init", so the order of the engine's
  // calls into the script can be compared as one string.
  static std::string Noting(const std::string& tag) {
    return "function initCamera() { note(\"" + tag +
           ".initCamera\"); }; function init() { note(\"" + tag +
           ".init\"); }; function restore() { note(\"" + tag +
           ".restore\"); }; function post_init() { note(\"" + tag + ".post_init\"); };";
  }
};

TEST_F(ObjectFiles, TheExtensionChoosesTheClassAndTheNameEndsAtTheFirstDot) {
  SetObjectFileCreator(".itm", level_test::MakeStub);
  // Classes not built here make no object.
  SetObjectFileCreator(".obs", nullptr);
  // thing.aba is never added to the data, so its row also shows that a null creator gives null
  // with no entry to read.
  SetObjectFileCreator(".aba", nullptr);
  locations.Object("loc", "door.act", "int a;")
      .Object("loc", "gate.act", "int a;")
      .Object("loc", "lamp.light.itm", "int a;")
      .Object("loc", "notes.txt", "int a;")
      .Object("loc", "rock.obs", "int a;");
  OpenData("loc");
  // GATE.Act finds the entry gate.act and the creator of ".act" whatever the case, yet the object
  // keeps the caller's spelling, GATE. For lamp.light.itm the class comes from the last dot and
  // the name ends at the first, giving lamp.
  struct Case {
    const char* file;
    const char* name;  // null: no object
  } cases[] = {{"door.act", "door"},   {"GATE.Act", "GATE"},  {"lamp.light.itm", "lamp"},
               {"notes.txt", nullptr}, {"rock.obs", nullptr}, {"thing.aba", nullptr}};
  for (const Case& c : cases) {
    // Taken before the call, so that a script compiled for a refused file would show as a higher
    // count.
    int32_t scripts = ScripterCount();
    GameObject* object = CreateObjectFromFile(c.file);
    if (c.name == nullptr) {
      EXPECT_EQ(object, nullptr) << c.file;
      // A class that is not built makes no object and compiles nothing.
      EXPECT_EQ(ScripterCount(), scripts) << c.file;
      continue;
    }
    ASSERT_NE(object, nullptr) << c.file;
    EXPECT_STREQ(object->GetName(), c.name);
    EXPECT_EQ(object->initialised, 0);
    EXPECT_EQ(object->prev, nullptr);
    EXPECT_EQ(WorldObjectListHead(), nullptr);  // not linked
    // The new object is in no list, so the test owns it and deletes it.
    delete object;
  }
  // A name without a dot is fatal, unlike an extension without a creator, which quietly gives
  // null.
  EXPECT_EQ(RaisedErrorText([] { CreateObjectFromFile("nodot"); }), "Unsupported file extension");
}

TEST_F(ObjectFiles, ALevelScriptDeclaringIsCombatMakesTheCombatLevelWhateverItsValue) {
  // The init of arena sets isCombat to 0 and bare only declares the variable; both take the combat
  // path, because the declaration decides and not the value. The script of yard adds nothing to
  // the plain level script.
  locations.Object("loc", "arena.lev", CombatLevelScriptText("function init() { isCombat = 0; };"))
      .Object("loc", "bare.lev", LocationBuilder::LevelScript("int isCombat;"))
      .Object("loc", "yard.lev", LocationBuilder::LevelScript());
  OpenData("loc");
  GameObject* arena = CreateObjectFromFile("arena.lev");
  ASSERT_NE(arena, nullptr);
  EXPECT_STREQ(arena->GetClassName(), "CombatLevel");
  // Both level classes report kTypeLevel, so the type code cannot tell them apart; IsCombatLevel
  // or the class name does.
  EXPECT_EQ(arena->GetTypeCode(), kTypeLevel);
  EXPECT_EQ(static_cast<Level*>(arena)->IsCombatLevel(), 1);
  delete arena;
  // The combat level's own variables are required too.
  EXPECT_EQ(RaisedErrorText([] { CreateObjectFromFile("bare.lev"); }),
            "Variable centerX not found");
  GameObject* yard = CreateObjectFromFile("yard.lev");
  ASSERT_NE(yard, nullptr);
  EXPECT_STREQ(yard->GetClassName(), "Level");
  EXPECT_EQ(yard->GetTypeCode(), kTypeLevel);
  EXPECT_EQ(static_cast<Level*>(yard)->IsCombatLevel(), 0);
  delete yard;
}

TEST_F(ObjectFiles, ALevelScriptWithoutACameraVariableIsFatal) {
  // ctrlPoint1X is declared and ctrlPoint1Y is not, so the error names the first camera variable
  // that the lookup misses.
  locations.Object("loc", "bad.lev", "int perspective; float ctrlPoint1X;");
  OpenData("loc");
  EXPECT_EQ(RaisedErrorText([] { CreateObjectFromFile("bad.lev"); }),
            "Variable ctrlPoint1Y not found");
}

TEST_F(ObjectFiles, OnlyTaggedEntriesMakeObjectsAndAPrefixReadsTheCommonData) {
  // Three common entries separate the conditions: hero.hro has the right folder and is an object
  // file, notes.txt has the folder but no object extension, and guard.act is an object file in
  // another folder.
  locations.Common("gamestart\\hero.hro", "int a;")
      .Common("gamestart\\notes.txt", "int a;")
      .Common("other\\guard.act", "int a;");
  locations.Object("loc", "door.act", "int a;").Object("loc", "gate.act", "int a;");
  OpenData("loc");
  // The prefix is spelled differently from the folder gamestart, so the match ignores case.
  LoadObjectsFromPack("GameStart");
  EXPECT_EQ(level_test::WorldNames(), "hero");
  ClearWorld(0);
  // A null prefix reads the location's own data file instead of the common one.
  LoadObjectsFromPack(nullptr);
  EXPECT_EQ(level_test::WorldNames(), "gate door");  // each at the head
  // Loading a pack only creates and links the objects. Their initialised stays 0, since setting
  // them up belongs to the later passes of LoadLevelObjects.
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    EXPECT_EQ(object->initialised, 0);

  // Entries without the tag byte are passed over.
  ClearWorld(0);
  // The entry has the same name and text as the door.act that loaded above and differs in the
  // missing tag alone, so the tag decides, not the extension.
  DataFileFixtureOptions untagged;
  untagged.tagObjectFiles = false;
  std::filesystem::create_directories("dat/plain");
  WriteFixtureFile("dat/plain/other.dat", DataFileImage({{"door.act", "int a;"}}, untagged));
  LevelDataFile.Close();
  ASSERT_EQ(LevelDataFile.Open("dat\\plain\\other.dat", nullptr, 0), 1);
  LoadObjectsFromPack(nullptr);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}

TEST_F(ObjectFiles, TheBuilderTagsTheEntriesOfObjectFiles) {
  std::filesystem::create_directories("src");
  for (const char* name : {"door.act", "lamp.light.itm", "notes.txt", "loc.lev", "flag.ba", "x.s"})
    std::ofstream(std::string("src/") + name) << "int a;\n";
  EXPECT_EQ(RaisedErrorText([] { DataFile::Build("built.dat", "src"); }), "");
  DataFile file;
  ASSERT_EQ(file.Open("built.dat", "src", 0), 1);
  std::string tagged;
  // The tag lives in the entry's fixed-size name field, so the check gets the size of the whole
  // field rather than the length of the string.
  for (int32_t i = 0; i < file.entryCount; ++i)
    if (HasObjectFileTag(file.entries[i].name, sizeof file.entries[i].name))
      tagged += std::string(file.entries[i].name) + " ";
  // The source files were created in another order; the entries come out sorted by name. notes.txt
  // and x.s are left untagged.
  EXPECT_EQ(tagged, "door.act flag.ba lamp.light.itm loc.lev ");
  file.Close();
}

TEST_F(ObjectFiles, TheLoaderRunsItsPassesInOrderAndCrossingObjectsKeepTheirState) {
  locations.Object("loc", "loc.lev", LocationBuilder::LevelScript(Noting("loc")))
      .Object("loc", "door.act", "int a;");
  OpenData("loc");
  // Stands for an object that crosses from the previous location: it is already initialised and in
  // the world list before the load starts.
  auto* hero = new StubObject("hero");
  hero->typeCode = kTypeHero;
  hero->initialised = 1;
  LinkObjectAtHead(hero);
  // Drops what the set-up logged, so that the comparison below starts with the load.
  Log().clear();
  LoadLevelObjects("loc");
  // The hero gets OnLocationEntered and Restore but neither Init nor PostInit, which are for new
  // objects. The level's initCamera runs twice, once ahead of init and once ahead of restore.
  EXPECT_EQ(Joined(Only({"door.", "hero.", "script."})),
            "door.Init script.loc.initCamera script.loc.init door.OnLocationEntered "
            "hero.OnLocationEntered script.loc.initCamera script.loc.restore door.Restore "
            "hero.Restore script.loc.post_init door.PostInit");
  // New objects are linked at the head, so the hero that was there before ends up last.
  EXPECT_EQ(level_test::WorldNames(), "loc door hero");
  EXPECT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->GetName(), "loc");
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    EXPECT_EQ(object->flag, 0);
}

TEST_F(ObjectFiles, InitokAndTheVariablesFileDecideANewObjectsSetUp) {
  // In door.var, "missing" names a variable the script does not declare and "name" has no equals
  // sign; neither line stops the load or the values before them.
  locations.Common("variables\\door.var", "hp=5\nspeed=2.5\nmissing=3\nname\n")
      .Common("variables\\gate.var", "hp=7\n");
  // Nothing in door's script sets initok, while gate's init sets it to 1 itself. Both objects
  // still get hp from their variables files, 5 and 7.
  locations.Object("loc", "loc.lev", LocationBuilder::LevelScript())
      .Object("loc", "door.act", "int hp; float speed; int initok;")
      .Object("loc", "gate.act", "int hp; int initok; function init() { initok = 1; };");
  OpenData("loc");
  LoadLevelObjects("loc");
  GameObject* door = FindObjectByName("door");
  GameObject* gate = FindObjectByName("gate");
  ASSERT_NE(door, nullptr);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(*door->scripter->FindIntVariable(InternName("hp")), 5);
  EXPECT_FLOAT_EQ(*door->scripter->FindFloatVariable(InternName("speed")), 2.5f);
  // The script never assigns this, so the 1 comes from the loader.
  EXPECT_EQ(*door->scripter->FindIntVariable(InternName("initok")), 1);
  EXPECT_EQ(*gate->scripter->FindIntVariable(InternName("hp")), 7);
  EXPECT_EQ(door->initialised, 1);
  EXPECT_EQ(gate->initialised, 1);
}

TEST_F(ObjectFiles, ALocationNeedsExactlyOneLevelManager) {
  // The two cases lie on either side of the allowed count: no level at all, and two.
  struct Case {
    std::vector<std::string> levels;
  } cases[] = {{{}}, {{"one.lev", "two.lev"}}};
  int n = 0;
  for (const Case& c : cases) {
    // A location of its own for each case, loc0 and loc1, keeps the entries of the first case out
    // of the second.
    std::string location = "loc" + std::to_string(n++);
    locations.Object(location, "door.act", "int a;");
    for (const std::string& level : c.levels) {
      locations.Object(location, level, LocationBuilder::LevelScript());
      // The background takes the level's name up to the dot: "one.lev" adds "one".
      locations.Location(location).moreBackgrounds.push_back(level.substr(0, level.find('.')));
    }
    OpenData(location);
    Log().clear();
    EXPECT_EQ(RaisedErrorText([&] { LoadLevelObjects(location.c_str()); }),
              "Level must contain exactly 1 level manager");
    // Every object was made and initialised before the check.
    EXPECT_EQ(Joined(Only({"door."})),
              "door.Init door.OnLocationEntered door.Restore door.PostInit");
    // The error leaves the objects in the world list. Without this, those of one case would still
    // be there when the next one loads.
    ClearWorld(0);
    LevelDataFile.Close();
  }
}

}  // namespace
