// Location snapshots: leaving an ordinary location keeps its objects and its areas' walk marks,
// and coming back restores them (the same objects, their state, the marks on the walk map);
// combat locations are never kept; what crosses with the party; shadows; the name rule; the
// records' own operations.
#include "main/gameobj/gameobj/location_snapshots.h"

#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/areas_writer.h"
#include "tests/support/gui_double.h"
#include "tests/support/object_scripts.h"

namespace {

using level_test::Joined;
using level_test::Log;
using level_test::Only;

// A shadow that notes its destruction and what it was applied to.
class NotedShadow : public ObjectShadow {
 public:
  explicit NotedShadow(const char* of) { snprintf(name, sizeof name, "%s", of); }
  ~NotedShadow() override { Log().push_back(std::string("shadow.~ ") + name); }
  int32_t GetTypeCode() override { return kTypeHero; }
};

// The party's hero: an actor that answers as a hero (outside the hero list, which holds
// fighters), travels with the party, leaves a shadow and hears it back.
class PartyActor : public Actor {
 public:
  using Actor::Actor;
  int32_t IsHero() override { return 1; }
  int32_t IsPersistent() override { return 1; }
  ObjectShadow* MakeShadow() override { return new NotedShadow(GetName()); }
  void ApplyShadow(ObjectShadow* shadow) override {
    Log().push_back(std::string(GetName()) + ".ApplyShadow " + shadow->name);
  }
};

GameObject* MakePartyActor(Scripter* script) { return new PartyActor(script); }

std::string IdsAndNames() {
  std::string text;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    text += (text.empty() ? "" : " ") + std::string(object->GetName()) + "#" +
            std::to_string(object->id);
  return text;
}

// The level change's EnableGui would also put the view on the selected hero; these trips look
// at what the snapshots themselves keep and give back.
struct SnapshotsOnly : GuiDouble {
  void EnableGui() override { RefreshHeroList(); }
};

class SnapshotTrip : public level_test::LevelTest {
 protected:
  SnapshotsOnly gui;
  // "first": a door, a key on the floor, a carried ring, an exit area and its polygons;
  // "second": a gate; "01__arena": a guard. The hero starts the game.
  void BuildWorld(const std::string& firstLevelBody = "") {
    SetObjectFileCreator(".hro", MakePartyActor);
    locations.Common("gamestart\\hero.hro", ActorScriptBuilder().Text());
    locations
        .Object("first", "first.lev",
                LocationBuilder::LevelScript("function init() { note(\"first.init\"); };\n"
                                             "function restore() { note(\"first.restore\"); };\n" +
                                             firstLevelBody))
        .Object("first", "door.act", "int a;")
        .Object("first", "key.itm",
                ItemScriptText("int turns; function init() { place = 0; visible = 1; };"))
        .Object("first", "ring.itm",
                ItemScriptText("function init() { place = 5; Owner = \"hero\"; };"))
        .Object("first", "exit.are", AreaScriptText("exit"))
        .Areas("first", AreasFileText({RectangleArea("exit", 16, 16, 48, 40),
                                       RectangleArea("door", 80, 0, 96, 24)}));
    locations.Location("first").width = 1024;
    locations.Location("first").height = 768;
    locations.Object("second", "second.lev", LocationBuilder::LevelScript())
        .Object("second", "gate.act", "int a;");
    locations.Object("01__arena", "01__arena.lev", LocationBuilder::LevelScript())
        .Object("01__arena", "guard.act", "int a;");
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    StartNewGame();
  }
  static int32_t& Int(GameObject& object, const char* name) {
    return *object.scripter->FindIntVariable(InternName(name));
  }
};

TEST_F(SnapshotTrip, ReturningRestoresTheSameObjectsTheirStateAndTheAreasWalkMarks) {
  BuildWorld();
  ChangeLevel("first", 0, 0);
  Item* key = dynamic_cast<Item*>(FindObjectByName("key"));
  ASSERT_NE(key, nullptr);
  Int(*key, "turns") = 7;
  *key->x = 33.0f;
  auto* exit = dynamic_cast<ActiveArea*>(FindObjectByName("exit"));
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(exit->polygon, nullptr);
  FindAreaPolygon("exit")->MarkWalkCells(0, 1);
  FindAreaPolygon("door")->MarkWalkCells(1, 0);
  ASSERT_TRUE(GetWalkMap(0)->IsWalkable(3, 3));
  TheBitmapEngine.SetScroll(100, 50);
  std::string before = IdsAndNames();

  ChangeLevel("second", 0, 0);
  // The ring is the hero's and crosses with it; the rest waits in the snapshot.
  LocationSnapshot* kept = FindSnapshot("first");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(LocationSnapshots, kept);
  EXPECT_EQ(kept->areaStateCount, 2);
  EXPECT_EQ(kept->scrollX, 100);
  EXPECT_EQ(kept->scrollY, 50);
  std::string keptNames;
  for (GameObject* object = kept->objects; object != nullptr; object = object->next)
    keptNames += std::string(object->GetName()) + " ";
  EXPECT_EQ(keptNames, "door exit first key ");  // the world's order reversed
  EXPECT_EQ(level_test::WorldNames(), "second gate hero ring");
  EXPECT_EQ(FindObjectByName("key"), nullptr);  // not in the world while kept
  EXPECT_FALSE(GetWalkMap(0)->IsWalkable(3, 3));

  Log().clear();
  ChangeLevel("first", 0, 0);
  // The same objects in the same order at the head, the level restored, not initialised
  // again; the party's objects after them.
  EXPECT_EQ(before, "ring#5 key#4 first#3 exit#2 door#1 hero#0");
  EXPECT_EQ(IdsAndNames(), "key#4 first#3 exit#2 door#1 ring#5 hero#0");
  EXPECT_EQ(FindObjectByName("key"), key);
  EXPECT_EQ(Int(*key, "turns"), 7);
  EXPECT_FLOAT_EQ(*key->x, 33.0f);
  EXPECT_EQ(Joined(Only({"script.first."})), "script.first.restore");
  EXPECT_EQ(FindSnapshot("first"), nullptr);
  EXPECT_EQ(TheBitmapEngine.scrollX, 100);
  EXPECT_EQ(TheBitmapEngine.scrollY, 50);
  // The polygons are the new location's; the area found its polygon again.
  EXPECT_EQ(exit->polygon, FindAreaPolygon("exit"));
  EXPECT_EQ(FindAreaPolygon("exit")->walkMode, kAreaWalkAllowed);
  EXPECT_EQ(FindAreaPolygon("exit")->walkMap, 0);
  EXPECT_EQ(FindAreaPolygon("door")->walkMode, kAreaWalkForbidden);
  EXPECT_EQ(FindAreaPolygon("door")->walkMap, 1);
  // The marks are on the new walk map again.
  EXPECT_TRUE(GetWalkMap(0)->IsWalkable(3, 3));
  EXPECT_FALSE(GetWalkMap(0)->IsWalkable(8, 3));
}

TEST_F(SnapshotTrip, ACombatLocationIsNeverKept) {
  BuildWorld();
  ChangeLevel("01__arena", 0, 0);
  int32_t guard = FindObjectByName("guard")->id;
  ChangeLevel("second", 0, 0);
  EXPECT_EQ(FindSnapshot("01__arena"), nullptr);
  EXPECT_EQ(LocationSnapshots, nullptr);
  ChangeLevel("01__arena", 0, 0);
  ASSERT_NE(FindObjectByName("guard"), nullptr);
  EXPECT_NE(FindObjectByName("guard")->id, guard);
  // The ordinary location left for the arena is kept.
  EXPECT_NE(FindSnapshot("second"), nullptr);
}

TEST_F(SnapshotTrip, ShadowsAreKeptOnlyWhenTheLevelAsksForThem) {
  BuildWorld("int shadowActive; function initCamera() { shadowActive = 1; };");
  ChangeLevel("first", 0, 0);
  ChangeLevel("second", 0, 0);
  LocationSnapshot* kept = FindSnapshot("first");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->shadows, nullptr);
  EXPECT_STREQ(kept->shadows->name, "hero");
  EXPECT_EQ(kept->shadows->next, nullptr);  // the ring is persistent but leaves none
  EXPECT_EQ(kept->shadows->IsActorShadow(), 1);
  Log().clear();
  ChangeLevel("first", 0, 0);
  EXPECT_EQ(Joined(Only({"hero.ApplyShadow", "shadow."})), "hero.ApplyShadow hero shadow.~ hero");

  // "second" has no shadowActive: nothing stored for the hero.
  ChangeLevel("second", 0, 0);
  ChangeLevel("first", 0, 0);
  ASSERT_NE(FindSnapshot("second"), nullptr);
  EXPECT_EQ(FindSnapshot("second")->shadows, nullptr);
}

class SnapshotRecords : public GameObjectTest {
 protected:
  void TearDown() override {
    DestroyLocationSnapshots();
    FreeAreaPolygons();
    CurrentLocationName[0] = '\0';
    NewGameStarting = 0;
    GameObjectTest::TearDown();
  }
  StubObject* Stub(const std::string& tag, int32_t persistent = 0) {
    auto* stub = new StubObject(tag, Script(tag, "int a;"));
    stub->persistent = persistent;
    LinkObjectAtHead(stub);
    return stub;
  }
};

TEST_F(SnapshotRecords, NamesAreComparedOnTheirFirst32Characters) {
  const std::string stem(32, 'q');
  auto* snapshot = new LocationSnapshot;
  InitSnapshot(*snapshot, (stem + "first").c_str());
  LinkSnapshot(snapshot);
  EXPECT_EQ(std::string(snapshot->name), stem);
  EXPECT_EQ(FindSnapshot((stem + "second").c_str()), snapshot);
  EXPECT_EQ(FindSnapshot(stem.c_str()), snapshot);
  EXPECT_EQ(FindSnapshot(stem.substr(0, 31).c_str()), nullptr);
  EXPECT_EQ(FindSnapshot(nullptr), nullptr);
}

TEST_F(SnapshotRecords, NothingIsKeptWithoutALocationOrWhileANewGameStarts) {
  Stub("door");
  SaveLocationState();
  EXPECT_EQ(LocationSnapshots, nullptr);
  snprintf(CurrentLocationName, kLocationNameSize, "yard");
  NewGameStarting = 1;
  SaveLocationState();
  EXPECT_EQ(LocationSnapshots, nullptr);
  EXPECT_EQ(WorldNames(), "door");
  NewGameStarting = 0;
  SaveLocationState();
  ASSERT_NE(FindSnapshot("yard"), nullptr);
  EXPECT_EQ(WorldNames(), "");
  // Leaving again replaces the snapshot (and destroys what the old one held).
  Stub("lamp");
  SaveLocationState();
  EXPECT_EQ(StubObject::LogText(), "door.~");
  ASSERT_NE(LocationSnapshots, nullptr);
  EXPECT_EQ(LocationSnapshots->next, nullptr);
  EXPECT_STREQ(LocationSnapshots->objects->GetName(), "lamp");
}

TEST_F(SnapshotRecords, MovingObjectsOutChangesTheWorldUnderARunningPass) {
  Stub("b");
  Stub("keep", 1);
  Stub("a");
  snprintf(CurrentLocationName, kLocationNameSize, "yard");
  WorldPass pass;
  GameObject* first = pass.Next();
  ASSERT_NE(first, nullptr);
  SaveLocationState();
  EXPECT_EQ(pass.Next(), nullptr);
  EXPECT_EQ(WorldNames(), "keep");
  LocationSnapshot* kept = FindSnapshot("yard");
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->objects->GetName(), "b");
  EXPECT_STREQ(kept->objects->next->GetName(), "a");
  // Back to the head of the world, in their old order.
  MoveNonPersistentObjects(WorldList, *kept);
  EXPECT_EQ(WorldNames(), "a b keep");
  EXPECT_EQ(kept->objects, nullptr);
  EXPECT_EQ(FindObjectByName("b")->worldLink, 1);
}

TEST_F(SnapshotRecords, MoreThan32MarkedAreasAreFatalBeforeAnythingMoves) {
  std::vector<AreaSource> areas;
  for (int i = 0; i < 33; ++i) areas.push_back(RectangleArea("a" + std::to_string(i), 0, 0, 4, 4));
  std::string text = AreasFileText(areas);
  LoadAreasFromMemory(text.data(), int32_t(text.size()));
  int marked = 0;
  for (AreaPolygon* polygon = AreaPolygonList(); polygon != nullptr; polygon = polygon->next)
    if (marked++ < 32) polygon->walkMode = kAreaWalkAllowed;
  Stub("door");
  snprintf(CurrentLocationName, kLocationNameSize, "yard");
  SaveLocationState();
  ASSERT_NE(FindSnapshot("yard"), nullptr);
  EXPECT_EQ(FindSnapshot("yard")->areaStateCount, 32);
  MoveNonPersistentObjects(WorldList, *FindSnapshot("yard"));
  AreaPolygon* last = AreaPolygonList();
  while (last->next != nullptr) last = last->next;
  last->walkMode = kAreaWalkForbidden;  // the 33rd
  ClearErrorText();
  EXPECT_THROW(SaveLocationState(), Exception);
  EXPECT_EQ(std::string(KernelErrorText), "MAX_DIS_AREAS\n");
  EXPECT_EQ(WorldNames(), "door");
}

TEST_F(SnapshotRecords, ClearingDestroysTheObjectsAndFreesTheShadows) {
  auto* snapshot = new LocationSnapshot;
  InitSnapshot(*snapshot, "yard");
  LinkSnapshot(snapshot);
  snprintf(CurrentLocationName, kLocationNameSize, "other");
  Stub("door");
  MoveNonPersistentObjects(*snapshot, WorldList);
  snapshot->shadows = new NotedShadow("ann");
  snapshot->areaStateCount = 3;
  Log().clear();
  ClearSnapshot(*snapshot);
  EXPECT_EQ(StubObject::LogText(), "door.~ shadow.~ ann");
  EXPECT_EQ(snapshot->objects, nullptr);
  EXPECT_EQ(snapshot->shadows, nullptr);
  EXPECT_EQ(snapshot->areaStateCount, 0);
}

TEST_F(SnapshotRecords, AShadowWritesAndReadsItsNameLine) {
  NotedShadow shadow("ann");
  Written written = Write([&shadow](DStream& text, DStream&) { shadow.Write(text); });
  EXPECT_EQ(written.text, "name=ann\r\n");
  std::string longName(40, 'n');
  ReadStreams streams("junk line\r\nname=" + longName + "\r\nother=1\r\n\r\nname=late\r\n", "");
  NotedShadow read("x");
  read.Read(streams.text);
  EXPECT_EQ(std::string(read.name), longName.substr(0, 32));
  EXPECT_EQ(read.ParseKey("other", "1"), 0);
  EXPECT_EQ(read.ParseKey("name", "bob"), 1);
  EXPECT_STREQ(read.name, "bob");
  Log().clear();
}

}  // namespace
