// Save games: a round trip of a world with an object of every registered class gives back the
// same world, plain and scrambled, and saved again the same bytes; the parsed image of a save;
// damaged saves fail cleanly and change nothing; a save killed at any step leaves the old slot
// or the new one; the text's layout and the description reader.
#include "main/gameobj/gameobj/save_games.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/debug_flags.h"
#include "core/ut/game_log.h"
#include "main/class_table.h"
#include "main/gameobj/actor/actor_shadow.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/kstream.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/save_image.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/delayer.h"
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

// The lines of each block of a range, each block up to its empty line.
std::vector<std::vector<std::string>> Blocks(std::string_view text, const SaveTextRange& range) {
  std::vector<std::vector<std::string>> blocks(1);
  SaveTextReader reader(text.substr(range.begin, range.end - range.begin));
  std::string line;
  while (reader.Next(line))
    if (line.empty())
      blocks.emplace_back();
    else
      blocks.back().push_back(line);
  blocks.pop_back();
  return blocks;
}

std::pair<std::string, std::string> KeyAndValue(const std::string& line) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return {line, ""};
  return {line.substr(0, equals), line.substr(equals + 1)};
}

// The object of the id in the world, a snapshot, or held by a Delayer of either.
GameObject* LoadedObject(int32_t id) {
  auto search = [id](GameObject* list) -> GameObject* {
    for (GameObject* o = list; o != nullptr; o = o->next) {
      if (o->id == id) return o;
      auto* delayer = dynamic_cast<Delayer*>(o);
      if (delayer != nullptr && delayer->object != nullptr && delayer->object->id == id)
        return delayer->object;
    }
    return nullptr;
  };
  GameObject* found = search(WorldObjectListHead());
  for (LocationSnapshot* s = LocationSnapshots; s != nullptr && found == nullptr; s = s->next)
    found = search(s->objects);
  return found;
}

// Lines of a body that no reader takes: attributes of a name its class does not list, extra
// data of a key its object does not parse (asked of the object loaded from it, which reads the
// same value again).
void UnreadBodyLines(const SavedHeader& header, const SavedBody& body, std::string_view text,
                     DStream& blob, std::vector<std::string>& unread) {
  const std::vector<std::vector<std::string>> blocks = Blocks(text, body.blocks);
  if (blocks.size() != 3) return unread.push_back("the body of id " + std::to_string(body.id));
  const ClassTableRow* row = FindClassTableRow(header.className.c_str());
  for (const std::string& line : blocks[0])
    if (row->list().Find(KeyAndValue(line).first.c_str(), 0) == nullptr) unread.push_back(line);
  GameObject* object = LoadedObject(body.id);
  if (object == nullptr) return unread.push_back("the object of id " + std::to_string(body.id));
  for (const std::string& line : blocks[2]) {
    auto [key, value] = KeyAndValue(line);
    if (object->ParseExtraKey(key.c_str(), value.c_str(), blob) == 0) unread.push_back(line);
  }
}

// The lines of a loaded save that no reader takes: those the image passed over, those of the
// bodies above, and shadow lines of a key a shadow does not read.
std::vector<std::string> UnreadLines(const SaveImage& image, std::string_view text,
                                     const std::string& companion) {
  DStream blob;
  blob.OpenMemory(companion.data(), int32_t(companion.size()), 0);
  std::vector<std::string> unread = image.ignored;
  for (const SavePart& part : image.parts) {
    if (const auto* section = std::get_if<ObjectSectionPart>(&part))
      for (const SavedBody& body : section->list.bodies)
        for (const SavedHeader& header : section->list.headers)
          if (header.id == body.id) UnreadBodyLines(header, body, text, blob, unread);
    if (const auto* shadows = std::get_if<ShadowsPart>(&part))
      for (const ShadowBlock& block : shadows->blocks)
        for (const SavedShadow& shadow : block.shadows) {
          const std::vector<std::vector<std::string>> lines = Blocks(text, shadow.lines);
          if (lines.size() != 1) unread.push_back("the shadow of id " + std::to_string(shadow.id));
          for (const std::string& line : lines.empty() ? std::vector<std::string>() : lines[0]) {
            ActorShadow scratch;
            auto [key, value] = KeyAndValue(line);
            if (scratch.ParseKey(key.c_str(), value.c_str()) == 0) unread.push_back(line);
          }
        }
  }
  return unread;
}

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
      for (int flip = 0; flip < 4; ++flip) {
        const auto bits = 1 + random() % 255;  // drawn before the position, as before
        char& byte = target[random() % target.size()];
        byte = char(byte ^ bits);
      }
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

// The load gives back everything the save wrote: saved again, the game writes the same bytes,
// and no line of it goes unread. A field the writer adds without its reader fails here (the
// second save lacks its value, or the first holds a line nothing reads).
TEST_F(SaveGameTest, ASaveLoadedAndSavedAgainIsTheSameBytes) {
  for (int32_t scrambled : {0, 1}) {
    SCOPED_TRACE(scrambled);
    save_encryption = scrambled;
    ASSERT_TRUE(SaveGame("SaveGame\\9.sav", "again"));
    const std::string text = FileText("savegame/9.sav");
    const std::string companion = FileText("savegame/9.sav.dat");
    ASSERT_TRUE(LoadGame("SaveGame\\9.sav"));
    ASSERT_TRUE(SaveGame("SaveGame\\9.sav", "again"));
    EXPECT_EQ(FileText("savegame/9.sav"), text);
    EXPECT_EQ(FileText("savegame/9.sav.dat"), companion);
    std::string plain = text;
    if (scrambled != 0)
      UnscrambleBytes(reinterpret_cast<uint8_t*>(plain.data()), int32_t(plain.size()), 0);
    SaveImage image;
    ASSERT_EQ(ParseSaveImage(plain, companion, image), "");
    EXPECT_EQ(UnreadLines(image, plain, companion), std::vector<std::string>());
  }
}

// The image of the written save: each part in the file's order with what the load needs.
TEST_F(SaveGameTest, TheImageHoldsThePartsOfTheSaveInTheirOrder) {
  ASSERT_TRUE(SaveGame("SaveGame\\10.sav", "image"));
  const std::string text = FileText("savegame/10.sav");
  const std::string companion = FileText("savegame/10.sav.dat");
  SaveImage image;
  ASSERT_EQ(ParseSaveImage(text, companion, image), "");
  EXPECT_EQ(image.description, "image");
  EXPECT_EQ(image.level, "first");
  ASSERT_EQ(image.parts.size(), 6u);
  const auto& stored = std::get<ObjectSectionPart>(image.parts[0]);
  EXPECT_EQ(stored.name, "second");
  const auto& world = std::get<ObjectSectionPart>(image.parts[1]);
  EXPECT_EQ(world.name, kWorldSectionName);
  // The world's records: the live objects' classes and ids, in list order, each with its body.
  std::vector<std::pair<std::string, int32_t>> live, saved;
  ForEachWorldObject([&](GameObject& o) { live.emplace_back(o.GetClassName(), o.id); });
  for (const SavedHeader& header : world.list.headers)
    saved.emplace_back(header.className, header.id);
  EXPECT_EQ(saved, live);
  ASSERT_EQ(world.list.bodies.size(), world.list.headers.size());
  for (size_t i = 0; i < world.list.bodies.size(); ++i)
    EXPECT_EQ(world.list.bodies[i].id, world.list.headers[i].id);
  // The byte blocks of the attributes lie in the companion in writing order (the extra data's
  // blocks between them), all before the protection table.
  int64_t blockEnd = 0;
  size_t blocks = 0;
  for (const ObjectSectionPart* section : {&stored, &world})
    for (const SavedBody& body : section->list.bodies)
      for (const SavedBlock& block : body.byteBlocks) {
        EXPECT_GE(block.offset, blockEnd) << block.attribute;
        blockEnd = block.offset + block.count;
        ++blocks;
      }
  EXPECT_GT(blocks, 0u);
  EXPECT_EQ(std::get<LastIdPart>(image.parts[2]).value, NextObjectId);
  const auto& shadows = std::get<ShadowsPart>(image.parts[3]);
  ASSERT_EQ(shadows.blocks.size(), 1u);
  EXPECT_EQ(shadows.blocks[0].location, "second");
  std::vector<int32_t> shadowIds;
  for (const SavedShadow& shadow : shadows.blocks[0].shadows) shadowIds.push_back(shadow.id);
  EXPECT_EQ(shadowIds, (std::vector<int32_t>{3, 2, 1}));
  const auto& protections = std::get<ProtectionsPart>(image.parts[4]);
  EXPECT_GE(protections.offset, blockEnd);
  EXPECT_EQ(int64_t(companion.size()), protections.offset + kProtectionImageSize);
  EXPECT_EQ(memcmp(&protections.table, &Protections, sizeof Protections), 0);
  const auto& areas = std::get<AreasPart>(image.parts[5]);
  ASSERT_EQ(areas.blocks.size(), 2u);
  EXPECT_FALSE(areas.blocks[0].current);
  EXPECT_EQ(areas.blocks[0].location, "second");
  ASSERT_EQ(areas.blocks[0].marks.size(), 2u);
  EXPECT_EQ(areas.blocks[0].marks[1].area, "bridge");
  EXPECT_EQ(areas.blocks[0].marks[1].mode, 2);
  EXPECT_EQ(areas.blocks[0].marks[1].index, 1);
  EXPECT_TRUE(areas.blocks[1].current);
  ASSERT_EQ(areas.blocks[1].marks.size(), 1u);
  EXPECT_EQ(areas.blocks[1].marks[0].area, "door");
}

// Every id the game gave lies below the counter; a save whose highest id equals it is damaged.
TEST_F(SaveGameTest, TheHighestIdMustLieBelowTheIdCounter) {
  ASSERT_TRUE(SaveGame("SaveGame\\11.sav", "ids"));
  const std::string text = FileText("savegame/11.sav");
  const std::string companion = FileText("savegame/11.sav.dat");
  int32_t highest = 0;
  ForEachWorldObject([&](GameObject& o) { highest = std::max(highest, o.id); });
  for (LocationSnapshot* s = LocationSnapshots; s != nullptr; s = s->next)
    for (GameObject* o = s->objects; o != nullptr; o = o->next) highest = std::max(highest, o->id);
  const std::string counter = "[lastID=" + std::to_string(NextObjectId) + "]";
  ASSERT_NE(text.find(counter), std::string::npos);
  const std::string before = world_builder::Dump();
  struct Case {
    int32_t counter;
    bool loads;
  } cases[] = {{highest, false}, {highest + 1, true}, {highest + 400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    std::string damaged = text;
    damaged.replace(damaged.find(counter), counter.size(),
                    "[lastID=" + std::to_string(c.counter) + "]");
    WriteFile("savegame/ids.sav", damaged);
    WriteFile("savegame/ids.sav.dat", companion);
    ASSERT_EQ(LoadGame("SaveGame\\ids.sav"), c.loads);
    if (c.loads)
      EXPECT_EQ(NextObjectId, c.counter);
    else
      EXPECT_EQ(world_builder::Dump(), before);
  }
}

// A shadow for an object that keeps none (MakeShadow gives none: not an actor) makes the whole
// save damaged, found before anything changes. The check tells such objects by their class.
TEST_F(SaveGameTest, AShadowOfAnObjectThatIsNotAnActorIsADamagedSave) {
  auto keepsShadows = [](GameObject& o) {
    std::unique_ptr<ObjectShadow> shadow(o.MakeShadow());
    EXPECT_EQ(ClassDescendsFrom(o.GetClassName(), "Actor"), shadow != nullptr) << o.GetClassName();
  };
  ForEachWorldObject(keepsShadows);
  for (GameObject* o = FindSnapshot("second")->objects; o != nullptr; o = o->next) keepsShadows(*o);
  ASSERT_TRUE(SaveGame("SaveGame\\12.sav", "shadow"));
  std::string text = FileText("savegame/12.sav");
  GameObject* level = nullptr;
  ForEachWorldObject([&](GameObject& o) {
    if (o.IsActor() == 0 && level == nullptr) level = &o;
  });
  ASSERT_NE(level, nullptr);
  const std::string shadow = "[__shadows__]\r\nsecond\r\nid: 3\r\n";
  ASSERT_NE(text.find(shadow), std::string::npos);
  text.replace(text.find(shadow), shadow.size(),
               "[__shadows__]\r\nsecond\r\nid: " + std::to_string(level->id) + "\r\n");
  WriteFile("savegame/bad.sav", text);
  WriteFile("savegame/bad.sav.dat", FileText("savegame/12.sav.dat"));
  const std::string before = world_builder::Dump();
  DebugMode = 1;  // the report goes to game.log
  EXPECT_FALSE(LoadGame("SaveGame\\bad.sav"));
  GameLogReset();
  DebugMode = 0;
  EXPECT_EQ(world_builder::Dump(), before);
  const std::string expected = "Message: Save file currupt: a shadow of id " +
                               std::to_string(level->id) + ", a " + level->GetClassName() +
                               " that keeps no shadows (SaveGame\\bad.sav)";
  EXPECT_NE(FileText("game.log").find(expected), std::string::npos) << FileText("game.log");
}

// A stored shadow whose name a live object that is not an actor carries is not written, so
// the save loads again.
TEST_F(SaveGameTest, AShadowNamedAfterALiveObjectThatIsNotAnActorIsNotSaved) {
  GameObject* level = nullptr;
  ForEachWorldObject([&](GameObject& o) {
    if (o.IsActor() == 0 && level == nullptr) level = &o;
  });
  ASSERT_NE(level, nullptr);
  LocationSnapshot* second = FindSnapshot("second");
  ASSERT_NE(second, nullptr);
  auto* stray = new ActorShadow;
  snprintf(stray->name, sizeof stray->name, "%s", level->GetName());
  stray->next = second->shadows;
  second->shadows->prev = stray;
  second->shadows = stray;
  ASSERT_TRUE(SaveGame("SaveGame\\13.sav", "stray"));
  const std::string text = FileText("savegame/13.sav");
  const std::string shadows = text.substr(text.find("[__shadows__]"));
  EXPECT_EQ(shadows.find("id: " + std::to_string(level->id) + "\r\n"), std::string::npos);
  EXPECT_EQ(shadows.find(std::string("name=") + level->GetName() + "\r\n"), std::string::npos);
  ASSERT_TRUE(LoadGame("SaveGame\\13.sav"));
  int32_t kept = 0;
  for (ObjectShadow* s = FindSnapshot("second")->shadows; s != nullptr; s = s->next) ++kept;
  EXPECT_EQ(kept, 3);
}

// The lookup knows no entry while the count is 0 or less: such a table is loaded as it stands
// and protects nothing; a count over 50 stays damage (the damaged-save table).
TEST_F(SaveGameTest, ANegativeProtectionCountLoadsAsATableWithNoEntries) {
  ASSERT_TRUE(SaveGame("SaveGame\\14.sav", "count"));
  std::string companion = FileText("savegame/14.sav.dat");
  companion.replace(companion.size() - 4, 4, std::string("\xff\xff\xff\xfd", 4));
  WriteFile("savegame/neg.sav", FileText("savegame/14.sav"));
  WriteFile("savegame/neg.sav.dat", companion);
  ASSERT_TRUE(LoadGame("SaveGame\\neg.sav"));
  EXPECT_EQ(Protections.count, -3);
  EXPECT_EQ(Protections.entries[3][1], 2);  // the entries are read all the same
  GameObject monster(nullptr);
  monster.nameID = Protections.entries[3][0];
  EXPECT_EQ(ProtectionTable::Query(&monster, 1), 0);
  EXPECT_EQ(ProtectionTable::Consume(&monster, 2), 0);
}

TEST_F(SaveGameTest, ALongDescriptionComesBackAsItsFirstSizeMinusTwoCharacters) {
  ASSERT_TRUE(SaveGame("SaveGame\\8.sav", "abcdefghij"));
  char description[6];
  ASSERT_EQ(ReadSaveDescription("SaveGame\\8.sav", description, sizeof description), 1);
  EXPECT_STREQ(description, "abcd");
}

}  // namespace
