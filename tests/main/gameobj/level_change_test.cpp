// The level change over locations built in a temporary game folder: a new game, changes to a
// first and a second location and back, the loader's and the tick's passes, the objects that
// cross, the transitions with their weights, the music, the battle save, the fatal errors and
// the changes asked for from inside a load or a tick.
#include "main/gameobj/gameobj/level_change.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/game_tick.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/main_loop.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script_functions.h"
#include "main/utility/console/console.h"
#include "platform/intuition.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/actor_script_builder.h"
#include "tests/support/model_writer.h"
#include "tests/support/raised_error.h"
#include "tests/support/sound_double.h"

namespace {

using level_test::Joined;
using level_test::Log;
using level_test::Only;

// Each battle save that reaches its written files notes "save.written" in the log.
void NoteBattleSaves() {
  SaveGameStepHook = [](int32_t step) {
    if (step == 1) Log().push_back("save.written");
  };
}

// Consecutive repeats of an entry (the frames between two ticks) count once.
std::string Squeezed(const std::vector<std::string>& entries) {
  std::vector<std::string> kept;
  for (const std::string& entry : entries)
    if (kept.empty() || kept.back() != entry) kept.push_back(entry);
  return Joined(kept);
}

std::string Weights(int kind, std::initializer_list<int> weights) {
  std::string text;
  for (int weight : weights)
    text += (text.empty() ? "" : " ") + ("fx.blend " + std::to_string(kind) + " ") +
            std::to_string(weight);
  return text;
}

class LevelChange : public level_test::LevelTest {
 protected:
  // The level script notes each of its functions as "script.<tag>.<function>".
  // Functions that `more` defines itself are left to it.
  static std::string NotingLevel(const std::string& tag, const std::string& more = "") {
    std::string text;
    for (const char* function :
         {"initCamera", "init", "restore", "post_init", "after_select_gui"}) {
      if (more.find(std::string("function ") + function + "(") != std::string::npos) continue;
      text +=
          std::string("function ") + function + "() { note(\"" + tag + "." + function + "\"); };\n";
    }
    text +=
        "function AfterBattle(string from) { note(\"" + tag + ".AfterBattle\"); note(from); };\n";
    return LocationBuilder::LevelScript(text + more);
  }

  // A hero that starts the game, "first" with a door, "second" with a gate and the combat
  // location "01__arena" with a guard.
  void BuildWorld(const std::string& firstLevelBody = "",
                  const std::string& heroScript = "int a;") {
    locations.Common("gamestart\\hero.hro", heroScript);
    locations.Object("first", "first.lev", NotingLevel("first", firstLevelBody))
        .Object("first", "door.act", "int a;");
    locations.Object("second", "second.lev", NotingLevel("second"))
        .Object("second", "gate.act", "int a;");
    locations.Object("01__arena", "01__arena.lev", NotingLevel("arena"))
        .Object("01__arena", "guard.act", "int a;");
    locations.Write();
    ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
    StartDisplay();
    RecordTransitions();
  }

  static int32_t IdOf(const char* name) {
    GameObject* object = FindObjectByName(name);
    return object != nullptr ? object->id : -1;
  }
};

TEST_F(LevelChange, ANewGameThenTheFirstLocationRunsTheLoaderAndTheTicksInOrder) {
  BuildWorld();
  StartNewGame();
  int32_t hero = IdOf("hero");
  ASSERT_GE(hero, 0);
  Log().clear();
  ChangeLevel("first", 0, 0);
  EXPECT_EQ(Joined(Only({"door.", "hero.", "script.", "fx."})),
            // plain out; the loader's passes A to F
            "fx.clear fx.clear door.Init script.first.initCamera script.first.init "
            "door.OnLocationEntered hero.OnLocationEntered script.first.initCamera "
            "script.first.restore door.Restore hero.Restore script.first.post_init "
            "door.PostInit "
            // kind 0: the screen cleared twice, the interface's call, two ticks
            "fx.clear fx.clear script.first.after_select_gui "
            "door.PreUpdate hero.PreUpdate door.Update hero.Update door.ForgetKilledObjects "
            "hero.ForgetKilledObjects door.PreUpdate hero.PreUpdate door.Update hero.Update "
            "door.ForgetKilledObjects hero.ForgetKilledObjects fx.free");
  EXPECT_STREQ(CurrentLocationName, "first");
  ASSERT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->GetName(), "first");
  EXPECT_EQ(LocationLoaded, 1);
  EXPECT_EQ(LevelLoading, 0);
  EXPECT_EQ(LevelChangeActive, 0);
  EXPECT_EQ(IdOf("hero"), hero);
  EXPECT_EQ(level_test::WorldNames(), "first door hero");
  // The level's walk maps are read with its cell size, defaulted.
  EXPECT_EQ(WalkCellSize(), 8);
  EXPECT_NE(GetWalkMap(0), nullptr);
}

TEST_F(LevelChange, TheHeroCrossesToTheSecondLocationAndBackKeepingItsId) {
  BuildWorld();
  TestSound sound;
  sound.tracks = {"second"};
  StartNewGame();
  int32_t hero = IdOf("hero");
  ChangeLevel("first", 0, 0);
  Log().clear();
  ChangeLevel("second", 0, 0);
  // The hero crosses: it gets only the entering and the restore (it is no actor, so there is
  // no queue to reset; an actor hero's reset is tested below).
  EXPECT_EQ(
      Joined(Only({"hero.Init", "hero.PostInit", "hero.OnLocation", "hero.Restore", "standin."})),
      "hero.OnLocationEntered hero.Restore standin.MusicPlayer::PlayByName second");
  EXPECT_EQ(Joined(Only({"gate.Init", "door.Init", "standin.MusicPlayer"})),
            "gate.Init standin.MusicPlayer::PlayByName second");
  EXPECT_EQ(IdOf("hero"), hero);
  EXPECT_EQ(level_test::WorldNames(), "second gate hero");
  // The first location's level manager was current at the transition; the pointer never
  // outlives it (a location left without a snapshot destroys it).
  if (PreviousLevel != nullptr) {
    EXPECT_TRUE(IsLiveObject(PreviousLevel));
    EXPECT_STREQ(PreviousLevel->GetName(), "first");
  }

  // Back again, after a battle: the level manager restores (its "init" ran once, at the first
  // load) and hears where the party comes from.
  Log().clear();
  ChangeLevel("first", 0, 1);
  EXPECT_EQ(IdOf("hero"), hero);
  EXPECT_NE(IdOf("door"), -1);
  std::string scripts = Joined(Only({"script."}));
  EXPECT_NE(scripts.find("script.first.restore"), std::string::npos) << scripts;
  EXPECT_EQ(scripts.substr(scripts.find("script.first.after_select_gui")),
            "script.first.after_select_gui script.first.AfterBattle script.second");
  EXPECT_STREQ(CurrentLevel->GetName(), "first");
}

// A hero that is an actor, with what its queue and animation were as it entered each location.
class ActorHero : public Actor {
 public:
  using Actor::Actor;
  int32_t GetTypeCode() override { return kTypeHero; }
  int32_t IsHero() override { return 1; }
  int32_t IsPersistent() override { return 1; }
  void OnLocationEntered() override {
    char text[160];
    snprintf(text, sizeof text,
             "%s pending %d current %d walking %d fighting %d %s state %d frame %d", GetName(),
             PendingCommandCount(),
             queue.currentCommand != nullptr ? queue.currentCommand->code : -1, combat.walking,
             combat.fighting, player.sequence != nullptr ? player.sequence->name : "-",
             int(player.state), player.frame);
    entered.push_back(text);
    enteredBlend.push_back(player.blendPosition);
  }
  std::vector<std::string> entered;
  std::vector<float> enteredBlend;
};

// Step 8 readies every hero before the location is left: its queue is cleared with the running
// command and the walking and fighting marks, an idle starts and its blend counts as done, so
// the new location shows the hero idling at once.
TEST_F(LevelChange, AnActorHeroEntersTheNextLocationIdlingWithAnEmptyQueue) {
  RegisterScriptFunctions();  // the hero's init registers its animations through the natives
  SetObjectFileCreator(".hro",
                       [](Scripter* script) -> GameObject* { return new ActorHero(script); });
  ModelFile model = OneTriangleModel("hero.ani");
  locations.Common("gfx_3d\\hero.msh", ModelFileBytes(model))
      .Common("gfx_3d\\hero.ani",
              AnimationFileBytes({{"wave", 0, 5, 0, {}}, {"idle", 6, 8, 0, {}}}))
      .Common("gfx_3d\\hero.bfr", KeyDataBytes(9, NumberedPoses(9, 2), NumberedBoxes(9)));
  ActorScriptBuilder script;
  script.Mesh("hero").Idle(0, "idle", 1);
  BuildWorld("", script.Text());
  StartNewGame();
  auto* hero = dynamic_cast<ActorHero*>(FindObjectByName("hero"));
  ASSERT_NE(hero, nullptr);
  ChangeLevel("first", 0, 0);
  // Busy as it leaves: a wave running, a long delay pending, walking and shots in flight.
  hero->QueueAnimationByName("wave", 0, 1, 0);
  hero->QueueDelay(40);
  hero->Update();
  hero->combat.walking = 1;
  hero->combat.fighting = 2;
  ASSERT_NE(hero->queue.currentCommand, nullptr);
  ASSERT_STREQ(hero->player.sequence->name, "wave");
  hero->entered.clear();
  hero->enteredBlend.clear();

  ChangeLevel("second", 0, 0);
  // idle runs frames 6..8: the blend from the wave starts on 6 and is already complete.
  EXPECT_EQ(hero->entered,
            std::vector<std::string>{"hero pending 0 current -1 walking 0 "
                                     "fighting 0 idle state " +
                                     std::to_string(kAnimationBlending) + " frame 6"});
  EXPECT_EQ(hero->enteredBlend, std::vector<float>{1.0f});
  // The two ticks of the way in end the finished blend: the idle plays.
  EXPECT_TRUE(hero->IsIdle());
  EXPECT_EQ(hero->player.state, kAnimationPlaying);
  EXPECT_STREQ(hero->player.sequence->name, "idle");
}

TEST_F(LevelChange, TransitionsFollowTheNamesWithTheirWeights) {
  BuildWorld();
  StartNewGame();
  ChangeLevel("first", 0, 0);

  // To a combat location from an ordinary one: the battle save first, then the melt.
  Log().clear();
  NoteBattleSaves();
  ChangeLevel("01__arena", 0, 0);
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front(), "save.written");
  char description[32];
  ASSERT_EQ(ReadSaveDescription("SaveGame\\battle.sav", description, sizeof description), 1);
  EXPECT_STREQ(description, "01__arena");
  std::vector<std::string> melt = Only({"fx.", "standin.MusicPlayer"});
  ASSERT_GE(melt.size(), 5u);
  EXPECT_EQ(Joined({melt.begin(), melt.begin() + 5}),
            "fx.alloc fx.capture standin.MusicPlayer::Play screenoff4 "
            "standin.MusicPlayer::SelectSlot 3 fx.blend 2 256");
  EXPECT_EQ(melt.back(), "fx.free");

  // Back to an ordinary location: grey fade-out over 5 ticks, fade-in over "flash2" (20).
  Log().clear();
  ChangeLevel("first", 0, 0);
  EXPECT_EQ(Squeezed(Only({"fx.", "standin.SaveGame"})),
            "fx.alloc fx.grey 0 " + Weights(0, {256, 204, 153, 102, 51, 0}) + " fx.grey 2 " +
                Weights(1, {256, 243, 230, 217, 204, 192, 179, 166, 153, 140, 128,
                            115, 102, 89,  76,  64,  51,  38,  25,  12,  0}) +
                " fx.free");

  // From a loaded location without a name to a combat one: grey fade-out, then the white
  // flash over "flash0" (3) and "flash1" (10) ticks.
  CurrentLocationName[0] = '\0';
  Log().clear();
  ChangeLevel("01__arena", 0, 0);
  EXPECT_EQ(Squeezed(Only({"fx."})),
            "fx.alloc fx.grey 0 " + Weights(0, {256, 204, 153, 102, 51, 0}) +
                " fx.grey 1 fx.fill 2 -1 " + Weights(1, {256, 170, 85}) + " " +
                Weights(2, {256, 230, 204, 179, 153, 128, 102, 76, 51, 25, 0}) + " fx.free");

  // Between two combat locations: plain out, the screen cleared after loading, two ticks.
  Log().clear();
  ChangeLevel("01__arena", 0, 0);
  EXPECT_EQ(Joined(Only({"fx."})), "fx.clear fx.clear fx.clear fx.clear fx.free");
}

TEST_F(LevelChange, TheFadeInAfterCombatNeverBlendsAnUncapturedPicture) {
  BuildWorld();
  StartNewGame();
  ChangeLevel("01__arena", 0, 0);
  // A game loaded over the combat location resets the world but keeps the name: the way out
  // is plain, and the fade-in starts from black.
  ResetWorld();
  Log().clear();
  ChangeLevel("first", 0, 0);
  std::vector<std::string> fx = Only({"fx."});
  ASSERT_GE(fx.size(), 5u);
  EXPECT_EQ(Joined({fx.begin(), fx.begin() + 5}),
            "fx.clear fx.clear fx.alloc fx.fill 1 0 fx.grey 2");
}

TEST_F(LevelChange, TheMusicIsTheLocationsTrackOrItsGroupsTrack) {
  for (const char* name : {"plain", "03_museum_hall", "01_port_dock", "quiet"})
    locations.Object(name, std::string(name) + ".lev", LocationBuilder::LevelScript());
  locations.Write();
  ASSERT_EQ(CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0), 1);
  TestSound sound;
  sound.tracks = {"plain", "battle"};
  struct Case {
    const char* location;
    const char* music;
  } cases[] = {{"plain", "standin.MusicPlayer::PlayByName plain"},
               {"03_museum_hall", "standin.MusicPlayer::PlayByName 03_museum"},
               {"01_port_dock", "standin.MusicPlayer::PlayByName 01_port"},
               {"quiet", ""}};  // no track, and not a combat level: nothing plays
  StartNewGame();
  for (const Case& c : cases) {
    Log().clear();
    ChangeLevel(c.location, 0, 0);
    EXPECT_EQ(Joined(Only({"standin.MusicPlayer"})), c.music) << c.location;
  }
}

TEST_F(LevelChange, RefusedNamesFailBeforeAnythingChanges) {
  BuildWorld();
  StartNewGame();
  ChangeLevel("first", 0, 0);
  GameObject* level = CurrentLevel;
  uint32_t changes = LevelChangeCount;
  std::string names = level_test::WorldNames();
  for (const std::string& name :
       {std::string("../first"), std::string("dat/first"), std::string("dat\\first"),
        std::string("c:first"), std::string(64, 'a')}) {
    Log().clear();
    EXPECT_EQ(RaisedErrorText([&] { ChangeLevel(name.c_str(), 0, 0); }),
              "Unable to load/convert sprite data.")
        << name;
    EXPECT_EQ(Log(), std::vector<std::string>()) << name;
    EXPECT_EQ(LevelChangeCount, changes);
    EXPECT_EQ(CurrentLevel, level);
    EXPECT_EQ(LevelChangeActive, 0);
    EXPECT_STREQ(CurrentLocationName, "first");
    EXPECT_EQ(level_test::WorldNames(), names);
  }
}

TEST_F(LevelChange, ALocationThatCannotLoadEndsWithItsFatalError) {
  BuildWorld();
  locations.Object("broken", "broken.lev", "int perspective;")
      .Object("double", "double.lev", LocationBuilder::LevelScript())
      .Object("double", "extra.lev", LocationBuilder::LevelScript());
  locations.Location("double").moreBackgrounds.push_back("extra");
  locations.Write();
  struct Case {
    std::string location;
    const char* error;
  } cases[] = {{"nowhere", "Unable to load/convert sprite data."},
               {std::string(63, 'b'), "Unable to load/convert sprite data."},
               {"broken", "Variable ctrlPoint1X not found"},
               {"double", "Level must contain exactly 1 level manager"}};
  for (const Case& c : cases) {
    StartNewGame();
    EXPECT_EQ(RaisedErrorText([&] { ChangeLevel(c.location.c_str(), 0, 0); }), c.error)
        << c.location;
    EXPECT_EQ(LevelLoading, 0) << c.location;  // a later change is not refused
  }
}

// The check asks what the change asks: every name it turns down makes the change fail at its
// lookup, and a location with its data file is found (whether it then loads is the change's
// business).
TEST_F(LevelChange, TheExistenceCheckAgreesWithTheChangesLookup) {
  BuildWorld();
  locations.Object("broken", "broken.lev", "int perspective;");
  locations.Write();
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {{"first", true},
               {"FIRST", true},
               {"broken", true},
               {"nowhere", false},
               {"", false},
               {"../first", false},
               {"dat/first", false},
               {"dat\\first", false},
               {"c:first", false},
               {std::string(64, 'a'), false},
               {std::string(63, 'b'), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LocationExists(c.name.c_str()), c.exists) << c.name;
    if (c.exists || c.name.empty()) continue;
    StartNewGame();
    EXPECT_EQ(RaisedErrorText([&] { ChangeLevel(c.name.c_str(), 0, 0); }),
              "Unable to load/convert sprite data.")
        << c.name;
  }
  EXPECT_FALSE(LocationExists(nullptr));
}

// The console's "level" with a location the change would not find names it and leaves the game
// as it was; one that exists starts a new game there.
TEST_F(LevelChange, TheConsolesLevelCommandNamesAMissingLocationAndChangesNothing) {
  BuildWorld();
  StartNewGame();
  ChangeLevel("first", 0, 0);
  GameObject* level = CurrentLevel;
  uint32_t changes = LevelChangeCount;
  std::string names = level_test::WorldNames();
  for (const char* typed : {"nosuchplace", "", "../first"}) {
    TheConsole->Init();
    Log().clear();
    ASSERT_TRUE(RunConsoleCommand("level", typed));
    std::string shown = typed[0] != '\0' ? typed : "01__port_bulldozer";
    EXPECT_STREQ(TheConsole->lines[TheConsole->currentLine - 1],
                 ("Location not found: '" + shown + "'").c_str());
    EXPECT_EQ(Log(), std::vector<std::string>()) << typed;
    EXPECT_EQ(LevelChangeCount, changes);
    EXPECT_EQ(CurrentLevel, level);
    EXPECT_STREQ(CurrentLocationName, "first");
    EXPECT_EQ(level_test::WorldNames(), names);
  }
  ASSERT_TRUE(RunConsoleCommand("level", "second"));
  ASSERT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->GetName(), "second");
}

TEST_F(LevelChange, ANullNameOnAnEmptyWorldOnlyClearsTheScreen) {
  BuildWorld();
  Log().clear();
  ChangeLevel(nullptr, 0, 0);
  EXPECT_EQ(Joined(Only({"fx."})), "fx.clear fx.clear");
  EXPECT_EQ(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLocationName, "");
  EXPECT_EQ(LocationLoaded, 0);
  EXPECT_EQ(LevelChangeActive, 1);  // until a real change completes
}

TEST_F(LevelChange, AChangeAskedForWhileALocationLoadsIsIgnored) {
  BuildWorld("function init() { changelevel(\"second\", 0); };");
  StartNewGame();
  ChangeLevel("first", 0, 0);
  ASSERT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->GetName(), "first");
  EXPECT_STREQ(CurrentLocationName, "first");
  EXPECT_EQ(FindObjectByName("gate"), nullptr);
}

bool armed = false;

TEST_F(LevelChange, AnUpdateThatChangesLocationEndsItsTickWithoutAFault) {
  BuildWorld();
  armed = false;
  SetObjectFileCreator(".act", [](Scripter* script) -> GameObject* {
    auto* stub = new StubObject(level_test::ScriptName(script), script);
    if (stub->tag == "door")
      stub->onCall = [](StubObject&, const std::string& call) {
        if (call == "Update" && armed) {
          armed = false;
          ChangeLevel("01__arena", 0, 0);
        }
      };
    return stub;
  });
  StartNewGame();
  ChangeLevel("first", 0, 0);
  armed = true;
  ASSERT_NE(FindObjectByName("door"), nullptr);
  Log().clear();
  GameTick();
  // The door's update replaced the world: the hero after it is not updated in that tick, and
  // the door lived until its update returned.
  std::vector<std::string> calls = Only({"door.", "hero.Update", "guard.Init"});
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "door.PreUpdate");
  EXPECT_EQ(calls[1], "door.Update");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "guard.Init"), calls.end());
  EXPECT_EQ(FindObjectByName("door"), nullptr);  // left behind with its location
  std::vector<std::string> heroUpdates = Only({"hero.Update"});
  EXPECT_EQ(heroUpdates.size(), 2u);  // only the arena's two settling ticks
  EXPECT_STREQ(CurrentLocationName, "01__arena");
  EXPECT_STREQ(CurrentLevel->GetName(), "01__arena");
}

TEST_F(LevelChange, ALevelsOwnScriptMayChangeTheLocation) {
  BuildWorld("function update() { changelevel(\"second\", 0); };");
  StartNewGame();
  ChangeLevel("first", 0, 0);
  // The first location's level manager runs its update in the settling ticks of the next
  // changes, each of which replaces it while its script runs.
  EXPECT_STREQ(CurrentLocationName, "second");
  ASSERT_NE(CurrentLevel, nullptr);
  EXPECT_STREQ(CurrentLevel->GetName(), "second");
  GameTick();
  EXPECT_STREQ(CurrentLocationName, "second");
}

}  // namespace

namespace {

TEST_F(LevelChange, TheBattleSaveNeedsACurrentOrdinaryLevelAndTheCombatMark) {
  BuildWorld();
  StartNewGame();
  struct Case {
    const char* name;
    bool saved;
  } cases[] = {{"01__arena", true},  // the third and fourth characters are "__"
               {"ab__c", false},     // five characters or fewer
               {"abc__de", false},   // the mark elsewhere
               {"x___yz", true}};
  NoteBattleSaves();
  for (const Case& c : cases) {
    ChangeLevel("first", 0, 0);
    Log().clear();
    RaisedErrorText(
        [&] { ChangeLevel(c.name, 0, 0); });  // the others have no data: fatal, after the save
    bool saved = !Log().empty() && Log().front() == "save.written";
    EXPECT_EQ(saved, c.saved) << c.name;
  }
  // No level manager, no save.
  StartNewGame();
  Log().clear();
  ChangeLevel("01__arena", 0, 0);
  EXPECT_EQ(Only({"save."}), std::vector<std::string>());
}

TEST_F(LevelChange, TheFadeOutBlendsToTheTintedPictureOrEndsAtAKey) {
  BuildWorld();
  StartNewGame();
  ChangeLevel("first", 0, 0);
  Log().clear();
  RunLevelFadeOut(2);  // at least 3 ticks
  EXPECT_EQ(Squeezed(Only({"fx."})),
            "fx.alloc fx.tint 0 " + Weights(0, {256, 170, 85, 0}) + " fx.free");
  EXPECT_EQ(GameClock.ClockRestartRequested, 1);

  Log().clear();
  IntuiMessage esc = {};
  esc.messageClass = IDCMP_RAWKEY;
  esc.code = 0x45;
  PushWindowMessage(esc);
  RunLevelFadeOut(30);
  EXPECT_EQ(Squeezed(Only({"fx."})), "fx.alloc fx.tint 0 " + Weights(0, {256}) + " fx.free");
}

}  // namespace
