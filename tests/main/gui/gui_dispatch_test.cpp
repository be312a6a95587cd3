// The interface's framework: the dispatchers hand each operation to the current screen only
// (nothing without one), the level mode's global keys under both editions, the selected hero
// that is deleted during a tick, both branches of RestoreMainGui, the screen chain that refuses
// a screen opened twice, the modal queries and the 34 registrations in their order.
#include "main/gui/gui_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/debug_flags.h"
#include "core/input.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_switch.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlet.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"
#include "main/weapons/weapon_classes.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gui_driver.h"
#include "tests/support/scriptlet_data.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/test_fighters.h"
#include "tests/support/weapon_double.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr uint16_t kRawEsc = 0x45, kRawSpace = 0x40, kRawC = 0x33;

// A screen that writes each operation it is given.
class RecordingScreen : public GUI_Proc {
 public:
  explicit RecordingScreen(std::vector<std::string>& log) : log_(log) {}
  void Open() override { log_.push_back("Open"); }
  int32_t Update() override {
    log_.push_back("Update");
    return 1;
  }
  void Draw() override { log_.push_back("Draw"); }
  void DrawScene() override { log_.push_back("DrawScene"); }
  void DrawOverScene() override { log_.push_back("DrawOverScene"); }
  void DrawFinal() override { log_.push_back("DrawFinal"); }
  void Tick() override { log_.push_back("Tick"); }
  void FollowCamera() override {
    log_.push_back("FollowCamera");
    GameBoxScrollRoom = 1;  // a follow step asks for the room again
  }

 private:
  std::vector<std::string>& log_;
};

class GuiFramework : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    input.StartInput();
    // A scriptlet that waits, for the cases that need one running.
    AddScriptlet("wait", {"DELAY(100)"});
    // The end of the demo's pictures, for the cases that open it or advance it.
    for (const char* name : {"demo1.jpg", "demo2.jpg", "demo3.jpg"})
      std::filesystem::copy_file(
          std::filesystem::path(QUARNEL_TEST_SOURCE_DIR) / "core" / "gr2d" / "data" / "halves.jpg",
          name);
  }
  void TearDown() override {
    CommonDataFile.Close();
    GameObjectTest::TearDown();
  }
  TestHero* Hero(const std::string& name, int32_t nameId) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    hero->nameID = nameId;
    LinkObjectAtHead(hero);
    return hero;
  }
  GuiDriver input;
  SeamRecorder seams;
};

TEST_F(GuiFramework, EachDispatcherHandsItsOperationToTheCurrentScreenOnly) {
  std::vector<std::string> log, other;
  RecordingScreen current(log), idle(other);
  using Dispatcher = void (*)();
  const std::pair<Dispatcher, const char*> dispatchers[] = {
      {GuiFollowCamera, "FollowCamera"}, {GuiHandleInput, "Update"},          {GuiTick, "Tick"},
      {GuiDrawScene, "DrawScene"},       {GuiDrawOverScene, "DrawOverScene"}, {GuiDraw, "Draw"},
      {GuiDrawFinal, "DrawFinal"}};
  for (const auto& [dispatch, operation] : dispatchers) {
    SCOPED_TRACE(operation);
    log.clear();
    CurrentGuiProc = &current;
    input.Tick({}, dispatch);
    EXPECT_EQ(log, std::vector<std::string>{operation});
    // With no screen the GUI is off: nothing is called.
    log.clear();
    CurrentGuiProc = nullptr;
    input.Tick({}, dispatch);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_TRUE(other.empty());
  // The camera dispatcher clears the game box's room before the screen's step sets it again.
  GameBoxScrollRoom = 1;
  GuiFollowCamera();
  EXPECT_EQ(GameBoxScrollRoom, 0);
  CurrentGuiProc = &current;
  GuiFollowCamera();
  EXPECT_EQ(GameBoxScrollRoom, 1);
}

// Esc opens the main menu with a click, but not over the give window, the end of the demo or
// the credits; the current screen's update still runs in that tick. The debug key 'c' opens
// the credits only in debug mode.
TEST_F(GuiFramework, EscOpensTheMenuExceptOverThreeScreensAndTheUpdateStillRuns) {
  std::vector<std::string> log;
  RecordingScreen plain(log);
  GuiScreens& s = Screens();
  struct Case {
    GUI_Proc* current;
    bool menu;
  };
  const Case cases[] = {{nullptr, true},     {&plain, true},      {&s.adventure, true},
                        {&s.giveMan, false}, {&s.demoEnd, false}, {&s.credits, false}};
  for (const Case& c : cases) {
    seams.Clear();
    log.clear();
    CurrentGuiProc = c.current;
    input.Tick(Pressing({kRawEsc}), GuiHandleInput);
    const std::string calls = seams.Text();
    EXPECT_EQ(calls.find("OpenMainMenu") != std::string::npos, c.menu) << calls;
    EXPECT_EQ(calls.find("StartSound(click, 0 0 0, 1)") != std::string::npos, c.menu) << calls;
    if (c.current == &plain) {
      EXPECT_EQ(log, std::vector<std::string>{"Update"});
    }
  }
  CurrentGuiProc = nullptr;
  seams.Clear();
  input.Tick(Pressing({kRawC}), GuiHandleInput);
  EXPECT_EQ(seams.Text().find("OpenCredits"), std::string::npos);
  DebugMode = 1;
  input.Tick(Pressing({kRawC}), GuiHandleInput);
  EXPECT_NE(seams.Text().find("OpenCredits()"), std::string::npos) << seams.Text();
}

// Space toggles the game box while no scriptlet runs and no modal screen is up (in combat
// too). Otherwise only the full edition skips (a modal screen alone: nothing to skip, the
// request is still made).
TEST_F(GuiFramework, SpaceTogglesTheGameBoxOrSkipsOnlyInTheFullEdition) {
  struct Case {
    const char* what;
    bool scriptlet, modal;
    uint8_t edition;
    bool toggles, skips;
  };
  const Case cases[] = {
      {"free", false, false, 1, true, false},
      {"free, full edition", false, false, 0, true, false},
      {"scriptlet, demo", true, false, 1, false, false},
      {"scriptlet, full", true, false, 0, false, true},
      {"modal, demo", false, true, 1, false, false},
      {"modal, full", false, true, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScriptlets();
    Scriptlets.SkipRequest = 0;
    if (c.scriptlet) {
      BeginScriptlet("wait");
      ASSERT_EQ(ScriptletRunning(), 1);
    }
    CurrentGuiProc = c.modal ? &Screens().cutscene : nullptr;
    GameBoxShown = 1;
    input.Tick(Pressing({kRawSpace}), [&c] { HandleGuiGlobalKeys(c.edition); });
    EXPECT_EQ(GameBoxShown, c.toggles ? 0 : 1);
    EXPECT_EQ(Scriptlets.SkipRequest, c.skips ? 1 : 0);
  }
  ResetScriptlets();
  // The game's own build is the demo edition.
  EXPECT_EQ(DemoEdition, 1);
}

TEST_F(GuiFramework, ASelectedHeroMarkedDuringTheTickIsUnselectedBeforeItIsDeleted) {
  TestHero* ann = Hero("ann", 10);
  TestHero* bob = Hero("bob", 20);
  RefreshHeroList();
  ASSERT_EQ(SelectedHero(), ann);
  ann->to_kill = 1;
  std::vector<std::string> log;
  RecordingScreen screen(log);
  CurrentGuiProc = &screen;
  GuiTick();
  EXPECT_EQ(SelectedHero(), bob);
  EXPECT_EQ(ActiveHeroCount, 1);
  EXPECT_EQ(log, std::vector<std::string>{"Tick"});
  DeleteKilledObjects();
  EXPECT_EQ(SelectedHero(), bob);
}

// Outside combat the party drops its links and leaves its stance (state 2 is kept) and the
// adventure screen comes, cleared; in combat the monsters' turn ends, rechargeable weapons are
// ready again, every hero leaves its defence with its battle tally cleared, and the combat
// screen opens.
TEST_F(GuiFramework, RestoreMainGuiGivesTheAdventureOrTheCombatScreen) {
  TestHero* ann = Hero("ann", 10);
  TestHero* bob = Hero("bob", 20);
  RefreshHeroList();
  ann->linking.linkCnt = 2;
  ann->SetState(3);
  bob->SetState(2);
  Screens().adventure.hoveredId = 5;
  Screens().adventure.idleCounter = 700;
  RestoreMainGui();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_EQ(Screens().adventure.hoveredId, -1);
  EXPECT_EQ(Screens().adventure.idleCounter, 0);
  EXPECT_EQ(ann->linking.linkCnt, 0);
  EXPECT_EQ(ann->anim.state, 0);
  EXPECT_EQ(bob->anim.state, 2);

  // A charged weapon waiting two turns is ready again; a plain one keeps its counter.
  std::vector<Weapon*> weapons;
  for (int32_t kind : {7, 8}) {
    auto* weapon = new Weapon(Script("weapon" + std::to_string(kind), WeaponScriptText({})));
    weapon->nameID = kind;
    weapon->rechargeTurns = kind == 7 ? 3 : 0;
    weapon->rechargeCounter = 2;
    LinkObjectAtHead(weapon);
    weapons.push_back(weapon);
  }
  CombatLevelFlag = 1;
  TheEnemyTurn.active = 1;
  bob->defending = 1;
  bob->finish = 1;
  bob->killTallyCnt = 2;
  bob->experienceGained = 30;
  CurrentGuiProc = nullptr;
  EnableGui();
  EXPECT_EQ(CurrentGuiProc, &Screens().combat);
  EXPECT_EQ(TheEnemyTurn.active, 0);
  EXPECT_EQ(weapons[0]->rechargeCounter, 0);
  EXPECT_EQ(weapons[1]->rechargeCounter, 2);
  EXPECT_EQ(bob->defending, 0);
  EXPECT_EQ(bob->finish, 0);
  EXPECT_EQ(bob->killTallyCnt, 0);
  EXPECT_EQ(bob->experienceGained, 0);
  CombatLevelFlag = 0;
}

// DisableGui keeps the selected hero by id (a deleted one is forgotten) and takes every
// screen away; a new game forgets it.
TEST_F(GuiFramework, DisableGuiKeepsTheSelectedHeroWhileItExists) {
  TestHero* ann = Hero("ann", 10);
  RefreshHeroList();
  CurrentGuiProc = &Screens().adventure;
  gui_panorama = 1;
  DisableGui();
  EXPECT_EQ(CurrentGuiProc, nullptr);
  EXPECT_EQ(gui_panorama, 0);
  EXPECT_EQ(SavedSelectedHero(), ann);
  ResetWorld();
  EXPECT_EQ(SavedSelectedHero(), nullptr);
  TestHero* bob = Hero("bob", 20);
  RefreshHeroList();
  DisableGui();
  RemoveObject(bob);
  EXPECT_EQ(SavedSelectedHero(), nullptr);
}

// A screen opened over another returns to it when it closes, so opening the use screen over
// the give screen returns to the give screen. A screen already current, or in the chain below
// the current one, is refused and keeps its way back.
TEST_F(GuiFramework, OpeningsChainTheirScreensAndRefuseOneOpenedTwice) {
  GuiScreens& s = Screens();
  CurrentGuiProc = &s.adventure;
  OpenAdvGive(nullptr);
  ASSERT_EQ(CurrentGuiProc, &s.advGive);
  OpenAdvUse(nullptr);
  ASSERT_EQ(CurrentGuiProc, &s.advUse);
  EXPECT_EQ(s.advUse.previous, &s.advGive);
  OpenAdvGive(nullptr);  // in the chain: refused
  EXPECT_EQ(CurrentGuiProc, &s.advUse);
  EXPECT_EQ(s.advGive.previous, &s.adventure);
  OpenAdvUse(nullptr);  // current: refused
  EXPECT_EQ(s.advUse.previous, &s.advGive);
  ReturnToPrevious(s.advUse);
  EXPECT_EQ(CurrentGuiProc, &s.advGive);
  ReturnToPrevious(s.advGive);
  EXPECT_EQ(CurrentGuiProc, &s.adventure);
  // Each opening function opens its own screen over the current one.
  using Opening = void (*)();
  const std::pair<Opening, GUI_Proc*> openings[] = {{[] { OpenCmbGive(nullptr); }, &s.cmbGive},
                                                    {[] { OpenCmbUse(nullptr); }, &s.cmbUse},
                                                    {OpenCmbPush, &s.cmbPush},
                                                    {OpenDemoEnd, &s.demoEnd}};
  for (const auto& [open, screen] : openings) {
    CurrentGuiProc = &s.combat;
    open();
    EXPECT_EQ(CurrentGuiProc, screen);
    EXPECT_EQ(dynamic_cast<StackedScreen*>(screen)->previous, &s.combat);
    dynamic_cast<StackedScreen*>(screen)->previous = nullptr;
  }
  // The attack screen needs a weapon: without one nothing opens.
  CurrentGuiProc = &s.combat;
  OpenCmbAttackWith(nullptr);
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  // The cutscene screen switches the automatic camera on and keeps the screen before it.
  AutoCameraOff = 1;
  CurrentGuiProc = &s.combat;
  OpenAdvCutscene();
  EXPECT_EQ(CurrentGuiProc, &s.cutscene);
  EXPECT_EQ(s.cutscene.previous, &s.combat);
  EXPECT_EQ(AutoCameraOff, 0);
}

TEST_F(GuiFramework, ModalScreensAndRunningScriptletsMakeACutscene) {
  GuiScreens& s = Screens();
  for (GUI_Proc* modal : {static_cast<GUI_Proc*>(&s.cutscene), static_cast<GUI_Proc*>(&s.dialogs),
                          static_cast<GUI_Proc*>(&s.cmbGameOver)}) {
    CurrentGuiProc = modal;
    EXPECT_EQ(IsModalGuiActive(), 1);
    EXPECT_EQ(IsCutsceneActive(), 1);
  }
  for (GUI_Proc* plain : {static_cast<GUI_Proc*>(nullptr), static_cast<GUI_Proc*>(&s.adventure),
                          static_cast<GUI_Proc*>(&s.combat)}) {
    CurrentGuiProc = plain;
    EXPECT_EQ(IsModalGuiActive(), 0);
    EXPECT_EQ(IsCutsceneActive(), 0);
  }
  BeginScriptlet("wait");
  ASSERT_EQ(ScriptletRunning(), 1);
  EXPECT_EQ(IsCutsceneActive(), 1);
  EXPECT_EQ(Gui().IsCutsceneActive(), 1);
  ResetScriptlets();
}

// The 34 registrations, in their order: 32 tunables and two console commands, all listed.
TEST(GuiRegistrations, TheThirtyFourComeInTheirOrder) {
  const char* expected[kGuiRegistrationCount] = {
      "walkMode",           "cftEnemyWalkRange", "cftPlayerWalkRange",   "cftFreeTileFrame",
      "cftAttackRange",     "cftEffectRange",    "cftTileCross",         "cftTilePGCross",
      "cftFighterArea",     "cftGameOver",       "cftGameOverChoose",    "cftGameOverSelected",
      "cftVictory",         "cfcMonsterTurn",    "safe_key_start_x",     "safe_key_start_y",
      "safe_key_width",     "safe_key_height",   "gui_dialog_y",         "gui_dialog_width",
      "gui_dialog_height",  "gui_dialog_text_y", "dialog_sound_control", "dialog_c",
      "dialog_a",           "gui_panorama",      "gui_panorama_height",  "cfcPlayerTurn",
      "Dialog_SetBlending", "cfcCounter",        "tile_flash_min",       "tile_flash_max",
      "tile_flash_speed",   "GUI_Lang"};
  for (int32_t i = 0; i < kGuiRegistrationCount; ++i)
    EXPECT_STREQ(GuiRegistrationName(i), expected[i]) << i;
  EXPECT_NE(FindConsoleCommand("GUI_Lang"), nullptr);
  EXPECT_NE(FindConsoleCommand("Dialog_SetBlending"), nullptr);
  // The tunables follow each other in the list in that order (newest first).
  std::vector<std::string> listed;
  for (Adjustable* t = TunableList; t != nullptr; t = t->older)
    listed.insert(listed.begin(), t->name);
  auto walk = std::find(listed.begin(), listed.end(), "walkMode");
  ASSERT_NE(walk, listed.end());
  EXPECT_EQ(*(walk + 1), "cftEnemyWalkRange");
  EXPECT_EQ(*(walk + 28), "cfcCounter");  // after cfcPlayerTurn, the command between them aside
}

}  // namespace
