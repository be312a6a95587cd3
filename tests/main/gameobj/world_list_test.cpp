// The world object list: linking and initialisation, lookups, deferred deletion, passes that
// survive what the objects do, the world reset and the start of a new game.
#include <functional>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/global_strings.h"
#include "main/script/script_paths.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gui_double.h"
#include "tests/support/test_fighters.h"

namespace {

using WorldList_ = GameObjectTest;

// The stub comes back unlinked and uninitialised. Once a test links it, the world list destroys
// it; a stub that is never linked has to be deleted by the test itself.
StubObject* Stub(const std::string& tag, int32_t typeCode = kTypeGameObject) {
  auto* stub = new StubObject(tag);
  stub->typeCode = typeCode;
  return stub;
}

}  // namespace

// The log follows the order of the calls and not the list order b a c, so each object is
// initialised inside its own add call, before the next one joins.
TEST_F(WorldList_, AddLinksAtTheHeadAppendAtTheTailBothInitialise) {
  AddObject(Stub("a"));
  AddObject(Stub("b"));
  AppendObject(Stub("c"));
  EXPECT_EQ(WorldNames(), "b a c");
  EXPECT_EQ(StubObject::LogText(), "a.Init a.PostInit b.Init b.PostInit c.Init c.PostInit");
  EXPECT_EQ(WorldObjectListHead()->initialised, 1);
}

TEST_F(WorldList_, AnObjectMarkedBeforeItIsAddedNeverJoins) {
  AddObject(Stub("a"));
  // Both entry points have the same signature, so one loop holds them to the same rule.
  for (void (*add)(GameObject*) : {AddObject, AppendObject}) {
    StubObject::Log().clear();
    StubObject* doomed = Stub("x");
    doomed->to_kill = 1;
    // The mark is checked before initialisation: the log holds the destructor and no Init. The
    // object is gone when the call returns, so doomed must not be used after this line.
    add(doomed);
    EXPECT_EQ(StubObject::LogText(), "x.~");
    EXPECT_EQ(WorldNames(), "a");
  }
}

TEST_F(WorldList_, RemoveUnlinksAndDestroysAnywhereInTheList) {
  // Each AddObject links at the head, so adding c, b, a gives the list a b c.
  for (const char* tag : {"c", "b", "a"}) AddObject(Stub(tag));
  StubObject::Log().clear();
  // These stubs have no script and all answer to "unnamed". The lookup stops at the head, a, and
  // its next is b.
  RemoveObject(FindObjectByName("unnamed")->next);  // b, in the middle
  EXPECT_EQ(WorldNames(), "a c");
  RemoveObject(WorldObjectListHead());
  RemoveObject(WorldObjectListHead());
  EXPECT_EQ(WorldNames(), "");
  EXPECT_EQ(StubObject::LogText(), "b.~ a.~ c.~");
}

// With keep set, A and C survive and come out as C A, while B is destroyed. With keep at 0 the
// persistent mark is ignored and all three are destroyed from the head on.
TEST_F(WorldList_, ClearWorldKeepsThePersistentObjectsInReverseOrder) {
  struct Case {
    int32_t keep;
    const char* left;
    const char* destroyed;
  } cases[] = {{1, "C A", "B.~"}, {0, "", "A.~ B.~ C.~"}};
  for (const Case& c : cases) {
    // Empties what the previous case left behind, since the first case ends with C and A still
    // linked.
    ClearWorld(0);
    StubObject *a = Stub("A"), *b = Stub("B"), *hero = Stub("C");
    a->persistent = hero->persistent = 1;
    for (StubObject* stub : {hero, b, a}) LinkObjectAtHead(stub);  // A, B, C from the head
    StubObject::Log().clear();
    ClearWorld(c.keep);
    EXPECT_EQ(WorldNames(), c.left) << c.keep;
    EXPECT_EQ(StubObject::LogText(), c.destroyed) << c.keep;
  }
}

// Names match without regard to case but as a whole: "DOOR" finds "Door", "lam" finds nothing. Two
// objects share the name and the type of the lamp, so the results also show which one wins.
TEST_F(WorldList_, LookupsFindTheFirstMatchFromTheHead) {
  GameObject* door = new StubObject("door", Script("Door", "int nameID;"));
  GameObject* lamp = new StubObject("lamp", Script("lamp", "int x;"));
  GameObject* lampToo = new StubObject("lamp2", Script("LAMP", "int y;"));
  static_cast<StubObject*>(lamp)->typeCode = kTypeItem;
  static_cast<StubObject*>(lampToo)->typeCode = kTypeItem;
  for (GameObject* object : {door, lampToo, lamp}) LinkObjectAtHead(object);  // lamp first
  EXPECT_EQ(FindObjectByName("DOOR"), door);
  EXPECT_EQ(FindObjectByName("lamp"), lamp);
  EXPECT_EQ(FindObjectByName("lam"), nullptr);
  // The id reaches the second lamp, which the lookups by name and by type cannot return while the
  // first one stands before it.
  EXPECT_EQ(FindObjectById(lampToo->id), lampToo);
  EXPECT_EQ(FindObjectById(lampToo->id + 100), nullptr);
  EXPECT_EQ(FindObjectByType(kTypeItem), lamp);
  EXPECT_EQ(FindObjectByType(kTypeHero), nullptr);
  KillObjectByType(kTypeItem);
  // The sum shows that a single object was marked although two have the type. The call just sets
  // the mark, so lamp is still linked and can be read here.
  EXPECT_EQ(lamp->to_kill + lampToo->to_kill + door->to_kill, 1);
  EXPECT_EQ(lamp->to_kill, 1);
  KillObjectByType(kTypeHero);  // none: nothing happens
}

TEST_F(WorldList_, TheDeletionPassTakesMarkedEnabledObjectsOnly) {
  StubObject *kept = Stub("kept"), *gone = Stub("gone"), *asleep = Stub("asleep");
  for (StubObject* stub : {kept, gone, asleep}) LinkObjectAtHead(stub);
  gone->to_kill = asleep->to_kill = 1;
  asleep->enabled = 0;
  // Several passes run to show that a disabled object is not merely delayed by one tick: asleep
  // keeps its mark and stays linked for as long as it is disabled.
  for (int tick = 0; tick < 3; ++tick) DeleteKilledObjects();
  EXPECT_EQ(WorldNames(), "asleep kept");
  EXPECT_EQ(StubObject::LogText(), "gone.~");
  // The mark set earlier still counts, so enabling the object is enough for the next pass to
  // delete it.
  asleep->enabled = 1;
  DeleteKilledObjects();
  EXPECT_EQ(WorldNames(), "kept");
}

// The test refreshes the hero list once, before the deletion. The count of 1 and the new selection
// therefore come from the deletion pass itself, which must not leave the list pointing at the
// destroyed hero.
TEST_F(WorldList_, DeletingAHeroRebuildsTheHeroList) {
  auto* first = new TestHero(Script("first", FighterScriptBuilder().Text()));
  auto* second = new TestHero(Script("second", FighterScriptBuilder().Text()));
  first->nameID = 1;
  second->nameID = 2;
  LinkObjectAtHead(second);
  LinkObjectAtHead(first);
  RefreshHeroList();
  ASSERT_EQ(SelectedHero(), first);
  first->to_kill = 1;
  DeleteKilledObjects();
  EXPECT_EQ(ActiveHeroCount, 1);
  EXPECT_EQ(SelectedHero(), second);
}

// An object whose update empties the world (a level change run from its script) ends the pass:
// nothing after it is visited, and every object lives until the pass is over.
TEST_F(WorldList_, AnUpdateThatEmptiesTheWorldEndsThePassCleanly) {
  for (const char* tag : {"c", "b", "a"}) LinkObjectAtHead(Stub(tag));
  auto* b = static_cast<StubObject*>(WorldObjectListHead()->next);
  b->onCall = [](StubObject&, const std::string& call) {
    // The callback receives the other logged calls too, the destructor's "~" among them, so it has
    // to pick out Update.
    if (call == "Update") ClearWorld(0);
  };
  // The pass is declared in the loop header and ends with the loop. The waiting destructions run
  // at that point, which is why the log shows a.~ b.~ c.~ after both updates, and c without any
  // update.
  for (WorldPass pass; GameObject* object = pass.Next();) {
    object->Update();
    object->ResetScreenRect();  // still usable after its own update emptied the world
  }
  EXPECT_EQ(StubObject::LogText(), "a.Update b.Update a.~ b.~ c.~");
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}

TEST_F(WorldList_, ObjectsAddedDuringAPassFollowTheListRules) {
  for (const char* tag : {"b", "a"}) LinkObjectAtHead(Stub(tag));
  auto* a = static_cast<StubObject*>(WorldObjectListHead());
  a->onCall = [](StubObject&, const std::string& call) {
    if (call != "Update") return;
    AddObject(Stub("head"));     // before the walk's position: not visited
    AppendObject(Stub("tail"));  // after it: visited
  };
  // The list is a b at the start and head a b tail once a has been updated. The walk goes on from
  // a, so it still reaches b and then tail.
  ForEachWorldObject([](GameObject& object) { object.Update(); });
  EXPECT_EQ(StubObject::LogText(),
            "a.Update head.Init head.PostInit tail.Init tail.PostInit b.Update tail.Update");
}

TEST_F(WorldList_, RemovingTheNextObjectStopsThePassAndDefersItsDeletion) {
  for (const char* tag : {"c", "b", "a"}) LinkObjectAtHead(Stub(tag));
  auto* a = static_cast<StubObject*>(WorldObjectListHead());
  a->onCall = [](StubObject& self, const std::string& call) {
    // Here self is a and self.next is b, the very object that both the inner and the outer pass
    // would visit next.
    if (call == "Update") RemoveObject(self.next);
  };
  int visited = 0;
  {
    // The pass lives in a block of its own, longer than the loop, so the checks below can see b
    // unlinked from the list but not yet destroyed.
    WorldPass outer;
    while (GameObject* object = outer.Next()) {
      ++visited;
      // A nested pass (a loader run from a script) ends inside the outer one: deletions wait.
      ForEachWorldObject([](GameObject& inner) { inner.Update(); });
      object->ResetScreenRect();
    }
    EXPECT_EQ(StubObject::LogText(), "a.Update");
    EXPECT_EQ(WorldNames(), "a c");
  }
  // The outer pass ends after a as well: its next object was b, and it does not skip ahead to c,
  // although c is still linked.
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(StubObject::LogText(), "a.Update b.~");
}

TEST_F(WorldList_, DestructionOutsidePassesIsImmediateAndAMarkedObjectDiesOnce) {
  StubObject* a = Stub("a");
  LinkObjectAtHead(a);
  {
    // An open pass is enough to defer deletion, even if Next is not called. It keeps a in memory,
    // which is what makes the second RemoveObject on the same pointer valid; b, removed outside a
    // pass, is destroyed at once.
    WorldPass pass;
    RemoveObject(a);
    RemoveObject(a);  // already doomed: nothing more
    EXPECT_EQ(StubObject::LogText(), "");
  }
  EXPECT_EQ(StubObject::LogText(), "a.~");
  StubObject* b = Stub("b");
  LinkObjectAtHead(b);
  RemoveObject(b);
  EXPECT_EQ(StubObject::LogText(), "a.~ b.~");
}

TEST_F(WorldList_, IdsKeepGrowingAcrossWorldResets) {
  StubObject* first = Stub("first");
  StubObject* second = Stub("second");
  EXPECT_EQ(second->id, first->id + 1);
  // The id is copied because ResetWorld destroys second, and the pointer cannot be read
  // afterwards.
  int32_t secondId = second->id;
  LinkObjectAtHead(first);
  LinkObjectAtHead(second);
  ResetWorld();
  StubObject* third = Stub("third");
  EXPECT_EQ(third->id, secondId + 1);
  // This stub was not linked into the world, so nothing else would delete it.
  delete third;
}

TEST_F(WorldList_, ResetWorldRunsItsStepsInOrder) {
  // An object kept in a location snapshot goes with the snapshots.
  StubObject* kept = Stub("kept");
  LinkObjectAtHead(kept);
  auto* snapshot = new LocationSnapshot;
  InitSnapshot(*snapshot, "left");
  // Takes kept out of the world and into the snapshot, so that the stub "a" linked below is the
  // sole world object.
  MoveNonPersistentObjects(*snapshot, WorldList);
  LinkSnapshot(snapshot);
  LinkObjectAtHead(Stub("a"));
  // Both pointers refer to an object that the reset destroys, so they have to be null afterwards.
  CurrentLevel = PreviousLevel = WorldObjectListHead();
  LocationLoaded = GameInProgress = 1;
  std::vector<std::string> seen;
  // What each step finds of the others: the flags as they stand at each call.
  auto state = [&seen](const std::string& call) {
    seen.push_back(call + " loaded=" + std::to_string(LocationLoaded) +
                   " game=" + std::to_string(GameInProgress) +
                   " objects=" + std::to_string(WorldObjectListHead() != nullptr));
  };
  // The interface's signature is cleared last, after the objects and the game's flags.
  struct SeenGui : GuiDouble {
    std::function<void(const std::string&)> seen;
    void HideSignature() override {
      seen("HideSignature");
      Next().HideSignature();
    }
  } gui;
  // Set before the reset, because HideSignature calls this function and an empty std::function
  // would throw.
  gui.seen = state;
  static_cast<StubObject*>(WorldObjectListHead())->onCall = [&](StubObject&,
                                                                const std::string& call) {
    if (call == "~") state("destroyed");
  };
  kept->onCall = [&](StubObject&, const std::string& call) {
    if (call == "~") state("snapshot destroyed");
  };
  // A null entry is enough to make the list of created fighters non-empty, so that the reset has
  // something to clear.
  AddCreatedFighter(nullptr);
  ResetWorld();
  EXPECT_TRUE(CreatedHeroes().empty());  // the fighters made from hero files are forgotten
  // LocationLoaded is already 0 when the first object dies, and the list head is already null.
  // GameInProgress stays 1 until the snapshots are gone too.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "destroyed loaded=0 game=1 objects=0",
                      "snapshot destroyed loaded=0 game=1 objects=0",
                      "HideSignature loaded=0 game=0 objects=0",
                  }));
  EXPECT_EQ(CurrentLevel, nullptr);
  EXPECT_EQ(PreviousLevel, nullptr);
}

// The start-of-game objects come from the common data file's "GameStart" entries (each linked
// at the head by the loader); the level change with no name is observed at its screen clear.
TEST_F(WorldList_, StartNewGameInitialisesTheStartObjectsThenChangesLevel) {
  LinkObjectAtHead(Stub("old"));
  // Three entries belong to the "GameStart" folder. The fourth has the same extension in another
  // folder and must not turn up in the world.
  WriteFixtureFile("common.dat", DataFileImage({{"gamestart\\first.act", ""},
                                                {"gamestart\\ready.act", ""},
                                                {"gamestart\\second.act", ""},
                                                {"other\\elsewhere.act", ""}}));
  ASSERT_EQ(CommonDataFile.Open("common.dat", nullptr, 0), 1);
  for (const char* name : {"first.act", "ready.act", "second.act", "elsewhere.act"})
    scripts.Add(name, "int a;");
  SetObjectFileCreator(".act", [](Scripter* script) -> GameObject* {
    auto* stub = new StubObject(NameText(script->nameId), script);
    // Stands for an object that is already initialised when the start pass reaches it; the log
    // below therefore has no Init for ready.
    if (stub->tag == "ready") stub->initialised = 1;
    return stub;
  });
  // The callbacks are registered by pointer, so the structure has to outlive the call that uses
  // it. The registration is taken back right after StartNewGame.
  static LevelTransitionCalls observing;
  observing = TransitionCalls();
  observing.clearScreen = [] {
    StubObject::Log().push_back("ChangeLevel starting=" + std::to_string(NewGameStarting) +
                                " game=" + std::to_string(GameInProgress));
  };
  SetLevelTransitionCalls(&observing);
  StartNewGame();
  SetLevelTransitionCalls(nullptr);
  EXPECT_EQ(ScriptSearchPaths(), (std::vector<std::string>{"GameStart", "classes", "*"}));
  // The null-name change clears the screen twice.
  EXPECT_EQ(StubObject::LogText(),
            "old.~ second.Init second.PostInit first.Init first.PostInit "
            "ChangeLevel starting=1 game=0 ChangeLevel starting=1 game=0");
  // Loading first, ready, second at the head gives the reverse order. The initialisation walks
  // from the head, which is why second is initialised before first.
  EXPECT_EQ(WorldNames(), "second ready first");
  EXPECT_EQ(CurrentLevel, nullptr);
  EXPECT_EQ(NewGameStarting, 0);
  // The flag was still 0 at both screen clears, so it is raised after the level change.
  EXPECT_EQ(GameInProgress, 1);
}

TEST_F(WorldList_, AFailedLevelChangeStillEndsTheNewGameFlag) {
  static LevelTransitionCalls failing;
  failing = TransitionCalls();
  // The error is raised in the middle of the level change, at the screen clear, and leaves
  // StartNewGame as an exception.
  failing.clearScreen = [] { RaiseError("Unable to load level"); };
  SetLevelTransitionCalls(&failing);
  EXPECT_THROW(StartNewGame(), Exception);
  SetLevelTransitionCalls(nullptr);
  EXPECT_EQ(NewGameStarting, 0);
  // GameInProgress stays 0 because the exception leaves before the point where a successful start
  // raises it, whereas NewGameStarting is lowered on both ways out.
  EXPECT_EQ(GameInProgress, 0);
}
