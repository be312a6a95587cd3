// The combat screens driven by injected input on a built grid: hovering and the enemy range,
// the attack screen's openings and refusals, the end of the turn through the wait into the
// monsters' turn and back, the facing screen, victory into the report and the way back, and
// the game-over screen's choices and reloads; with the tables of shortcuts, pointer frames,
// tooltip slots, facing cells and the monsters' camera.
#include "main/gui/combat_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input.h"
#include "main/gameobj/actor/enemy_turn.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_action_screens.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/weapons/weapon.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/main/gui/cell_pixel.h"
#include "tests/support/gui_double.h"
#include "tests/support/gui_driver.h"
#include "tests/support/weapon_script.h"

namespace {

// The main menu only noted: its files are not built here.
class MenuNoting : public GuiDouble {
 public:
  void OpenMainMenu() override { ++menus; }
  int32_t menus = 0;
};

class CombatScreensTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    UseMap(6, 6, 0.0f, 40.0f, 40.0f);
    CombatMode = 1;
    hero = Make<TestHero>("hero", Fighters().Set("walk_range", 3).Set("max_hp", 20).Set("hp", 12));
    hero->PlaceOnCell(1, 1, 0.0f);
    brute = Make("brute", Fighters().Set("walk_range", 2).Set("aiMode", 2).Set("max_hp", 10));
    brute->PlaceOnCell(4, 4, 0.0f);
    RefreshHeroList();
    SelectHero(hero);
    driver.StartInput();
    Screens().combat.Open();
  }
  void TearDown() override {
    CurrentGuiProc = nullptr;
    TheEnemyTurn.active = 0;
    FighterTest::TearDown();
  }

  GuiInput At(int32_t col, int32_t row, uint32_t clicks = 0) {
    GuiInput input;
    input.movePointer = true;
    PixelOfCell(col, row, &input.x, &input.y);
    input.clicks = clicks;
    return input;
  }
  void Tick(const GuiInput& input = {}) { driver.Tick(input); }
  static GuiInput Key(uint16_t raw) { return Pressing({raw}); }

  Weapon* Gun(const std::string& name = "gun") {
    auto* weapon = new Weapon(Script(name, WeaponScriptText({.maxDamage = 5})));
    AddObject(weapon);
    return weapon;
  }

  GuiDriver driver;
  TestHero* hero = nullptr;
  Fighter* brute = nullptr;
};

constexpr uint16_t kRawEnter = 0x44, kRawY = 0x15, kRawN = 0x36, kRawUp = 0x4c;

TEST(CombatTables, ShortcutsPointerFramesAndTooltipSlots) {
  EXPECT_EQ(CombatShortcutKeys(),
            (ShortcutKeys{'v', 'g', 'q', kKeyEnter, 'e', 'i', 'g', 'd', 'p'}));
  const std::pair<int32_t, int32_t> frames[] = {{0, 6},    {9, 6},    {10, 7},   {55, 11},
                                                {100, 16}, {101, 16}, {255, 16}, {-5, 6}};
  for (auto [percent, frame] : frames) EXPECT_EQ(AttackPointerFrame(percent), frame) << percent;
  struct Slot {
    int32_t slot, dx, dy;
  };
  for (Slot s : {Slot{0, 0, 0}, Slot{1, 17, 0}, Slot{2, 34, 0}, Slot{3, 0, 17}, Slot{5, 34, 17},
                 Slot{6, 0, 34}}) {
    int32_t dx = -1, dy = -1;
    FighterInfoSlot(s.slot, &dx, &dy);
    EXPECT_EQ(dx, s.dx) << s.slot;
    EXPECT_EQ(dy, s.dy) << s.slot;
  }
  EXPECT_STREQ(KillIconName(129), "lillith");
  EXPECT_STREQ(KillIconName(135), "lillith");
  EXPECT_STREQ(KillIconName(142), "Lamare");
  EXPECT_EQ(KillIconName(9999), nullptr);
  EXPECT_FLOAT_EQ(FacingArrowInset(-1.5707964f), 0.15f);
  EXPECT_FLOAT_EQ(FacingArrowInset(1.5707964f), 0.25f);
}

TEST_F(CombatScreensTest, TheFacingCellsAreTheUsableEdgeNeighboursInTheGrid) {
  CurrentCombatMap()->CellAt(2, 1)->flags = 0;
  struct Case {
    int32_t col, row;
    bool facing;
  };
  for (Case c : {Case{1, 0, true}, Case{0, 1, true}, Case{1, 2, true}, Case{2, 1, false},
                 Case{2, 2, false}, Case{1, 1, false}, Case{1, 3, false}})
    EXPECT_EQ(IsFacingCell(1, 1, c.col, c.row), c.facing) << c.col << "," << c.row;
  EXPECT_FALSE(IsFacingCell(0, 0, -1, 0));
  EXPECT_FALSE(IsFacingCell(0, 0, 0, -1));
}

// The tick the pointer arrives restarts the count at 0; the range shows once the count exceeds
// 15, sixteen ticks later.
TEST_F(CombatScreensTest, TheEnemyRangeShowsSixteenTicksAfterThePointerCameToTheEnemy) {
  GUI_CombatProc& combat = Screens().combat;
  for (int32_t tick = 0; tick <= 15; ++tick) {
    Tick(At(4, 4));
    EXPECT_TRUE(combat.enemyRange.empty()) << tick;
  }
  EXPECT_EQ(combat.hoveredId, brute->id);
  EXPECT_EQ(combat.hoverArea.size(), 1u);
  Tick(At(4, 4));
  EXPECT_FALSE(combat.enemyRange.empty());
  // Another object restarts the count; a hero never shows one.
  Tick(At(1, 1));
  EXPECT_TRUE(combat.enemyRange.empty());
  for (int32_t tick = 0; tick < 20; ++tick) Tick(At(1, 1));
  EXPECT_TRUE(combat.enemyRange.empty());
  EXPECT_EQ(combat.hoveredId, hero->id);
  // The story's invisible actor is never hovered.
  brute->nameID = 120;
  Tick(At(4, 4));
  EXPECT_EQ(combat.hoveredId, -1);
  // The walk range lists the cells the hero still reaches, rows outer.
  ASSERT_FALSE(combat.walkRange.empty());
  for (size_t i = 1; i < combat.walkRange.size(); ++i) {
    const CellPoint a = combat.walkRange[i - 1], b = combat.walkRange[i];
    EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.col < b.col)) << i;
  }
}

TEST_F(CombatScreensTest, TheRightClickOpensTheAttackWithTheWeaponInHandOrTheFist) {
  GuiScreens& s = Screens();
  // No weapon in hand and no fist in the world: nothing opens.
  Tick(At(3, 3, kMouseRight));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  Weapon* fist = Gun("GS_fist_all");
  Tick(At(3, 3, kMouseRight));
  ASSERT_EQ(CurrentGuiProc, &s.cmbAttack);
  EXPECT_EQ(s.cmbAttack.weaponId, fist->id);
  Tick(At(3, 3, kMouseRight));  // a right click closes it
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  // The weapon in hand wins; the hero who never attacks and one who has acted get nothing.
  Weapon* gun = Gun();
  hero->carried.RHandItem = gun;
  Tick(At(3, 3, kMouseRight));
  EXPECT_EQ(s.cmbAttack.weaponId, gun->id);
  Tick(At(3, 3, kMouseRight));
  hero->finish = 1;
  Tick(At(3, 3, kMouseRight));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  hero->finish = 0;
  hero->carried.RHandItem = nullptr;
  hero->nameID = 119;
  Tick(At(3, 3, kMouseRight));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
}

TEST_F(CombatScreensTest, ARefusedAttackKeepsTheScreenAndAnAcceptedOneClosesIt) {
  GuiScreens& s = Screens();
  Weapon* gun = Gun();
  hero->carried.RHandItem = gun;
  Tick(At(3, 3, kMouseRight));
  ASSERT_EQ(CurrentGuiProc, &s.cmbAttack);
  EXPECT_TRUE(s.cmbAttack.attackTiles.empty());  // a weapon without a pattern reaches nothing
  Tick(At(4, 4, kMouseLeft));
  EXPECT_EQ(CurrentGuiProc, &s.cmbAttack);
  EXPECT_EQ(s.combat.hoveredId, brute->id);
  // With a line along the row the brute's cell is an attack tile and the attack is carried out.
  Tick(At(3, 3, kMouseRight));
  brute->VacateCells();
  brute->PlaceOnCell(3, 1, 0.0f);
  WeaponPattern().Line(1, 0, 4, 100, 0, 5).ApplyTo(*gun);
  Tick(At(3, 3, kMouseRight));
  ASSERT_FALSE(s.cmbAttack.attackTiles.empty());
  EXPECT_NE(s.cmbAttack.AttackTileAt(3, 1), nullptr);
  Tick(At(3, 1, kMouseLeft));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  EXPECT_NE(hero->finish, 0);
}

TEST_F(CombatScreensTest, EnterWaitsForTheHeroesThenTheMonstersTurnHandsBack) {
  GuiScreens& s = Screens();
  hero->combat.walkTm = 5;
  Tick(Key(kRawEnter));  // ignored while the hero acts
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  hero->combat.walkTm = 0;
  Tick(Key(kRawEnter));
  EXPECT_EQ(CurrentGuiProc, &s.cmbWaitForEnd);
  hero->combat.walkTm = 5;
  Tick();
  EXPECT_EQ(CurrentGuiProc, &s.cmbWaitForEnd);
  hero->combat.walkTm = 0;
  Tick();
  ASSERT_EQ(CurrentGuiProc, &s.monstersTask);
  EXPECT_NE(hero->finish, 0);
  EXPECT_EQ(s.monstersTask.mode, 0);
  GameObject* caption = FindObjectById(s.monstersTask.captionId);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(TheEnemyTurn.active, 1);
  int32_t ticks = 0;
  while (CurrentGuiProc == &s.monstersTask && ticks < 2000) {
    Tick();
    ++ticks;
  }
  EXPECT_EQ(CurrentGuiProc, &s.combat) << ticks;
  EXPECT_EQ(caption->to_kill, 1);
  EXPECT_EQ(hero->finish, 0);  // the player's turn starts afresh
  EXPECT_FALSE(s.combat.walkRange.empty());
}

TEST_F(CombatScreensTest, TheMonstersCameraFollowsTheEventCellTheTargetOrTheFighter) {
  struct Case {
    int32_t pending, timer;
    MonstersCamera camera;
  };
  for (Case c :
       {Case{2, 0, MonstersCamera::kEventCell}, Case{2, 5, MonstersCamera::kEventCell},
        Case{1, 5, MonstersCamera::kTargetView}, Case{0, 0, MonstersCamera::kActingFighter},
        Case{1, 0, MonstersCamera::kActingFighter}}) {
    TheEnemyTurn.turnObjectsPending = c.pending;
    TheAiOverlay.overlayTimer = c.timer;
    EXPECT_EQ(ChooseMonstersCamera(), c.camera) << c.pending << " " << c.timer;
  }
  TheEnemyTurn.turnObjectsPending = 0;
  TheAiOverlay.overlayTimer = 0;
}

TEST_F(CombatScreensTest, ACounterAttackAimsWithTheFistAndTurnsTheHeroBack) {
  GuiScreens& s = Screens();
  CurrentGuiProc = &s.monstersTask;
  StartHeroCounterAttack(hero);  // no weapon and no fist: nothing starts
  EXPECT_EQ(CurrentGuiProc, &s.monstersTask);
  Weapon* fist = Gun("GS_fist_all");
  *hero->angle = 0.0f;  // a heading of 0 is turned back to as well
  StartHeroCounterAttack(hero);
  ASSERT_EQ(CurrentGuiProc, &s.cmbAttack);
  EXPECT_EQ(s.cmbAttack.weaponId, fist->id);
  EXPECT_TRUE(CounterTurnBackAngle.set);
  *hero->angle = 1.0f;
  Tick(At(3, 3, kMouseRight));
  EXPECT_EQ(CurrentGuiProc, &s.monstersTask);
  EXPECT_FALSE(CounterTurnBackAngle.set);
  EXPECT_NE(QueueText(*hero).find(std::to_string(kCmdTurn) + "(0.000)"), std::string::npos)
      << QueueText(*hero);
}

TEST_F(CombatScreensTest, AClickOnTheSelectedHeroFacesANeighbourCell) {
  GuiScreens& s = Screens();
  Tick(At(1, 1, kMouseLeft));
  ASSERT_EQ(CurrentGuiProc, &s.cmbFacing);
  EXPECT_EQ(IsFacingScreenCurrent(), 1);
  Tick(At(3, 3, kMouseLeft));  // not a neighbour: nothing
  EXPECT_EQ(CurrentGuiProc, &s.cmbFacing);
  Tick(At(1, 2, kMouseLeft));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  // A hero whose turn is blocked is only selected again.
  hero->faceDone = 1;
  Tick(At(1, 1, kMouseLeft));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
}

TEST_F(CombatScreensTest, VictoryWaitsThenOpensTheReportWhichLeavesTheCombat) {
  GuiScreens& s = Screens();
  hero->killTallyCnt = 12;
  for (int32_t i = 0; i < 12; ++i) hero->killTally[i] = {200 + i, i + 1};
  hero->experienceGained = 7;
  OpenCmbVictory();
  ASSERT_EQ(CurrentGuiProc, &s.cmbVictory);
  for (int32_t tick = 0; tick < 90; ++tick) Tick(tick == 10 ? At(3, 3, kMouseLeft) : GuiInput{});
  EXPECT_EQ(CurrentGuiProc, &s.cmbVictory);  // a click in the start delay does nothing
  for (int32_t tick = 0; tick < 151; ++tick) Tick();
  ASSERT_EQ(CurrentGuiProc, &s.combatRaport);
  ASSERT_EQ(s.combatRaport.rowCount, 1);
  EXPECT_EQ(s.combatRaport.rows[0].killCount, kReportKinds);
  EXPECT_EQ(s.combatRaport.rows[0].kills[0].icon, nullptr);  // not in the icon table
  EXPECT_EQ(s.combatRaport.scrollBar.maximum, 0);
  Tick(Key(kRawEnter));
  EXPECT_EQ(CurrentGuiProc, &s.combat);
  EXPECT_EQ(hero->killTallyCnt, 0);
  EXPECT_EQ(hero->experienceGained, 0);
}

TEST_F(CombatScreensTest, GameOverChoosesByPointerAndKeysAndReloadsOnlyASoundSave) {
  GuiScreens& s = Screens();
  MenuNoting menu;
  OpenCmbGameOver();
  GUI_CmbGameOver& over = s.cmbGameOver;
  ASSERT_EQ(CurrentGuiProc, &over);
  EXPECT_EQ(IsModalGuiActive(), 1);
  over.countdown = -10;  // past the fade and the frozen picture
  GuiInput low;
  low.movePointer = true;
  low.x = 320;
  low.y = 400;
  Tick(low);
  EXPECT_EQ(over.choice, 0);
  low.y = 339;
  Tick(low);
  EXPECT_EQ(over.choice, 1);
  Tick(Key(kRawUp));
  EXPECT_EQ(over.choice, 0);
  // Reload: without a save the screen stays; a damaged one is refused by its check.
  Tick(Key(kRawY));
  EXPECT_EQ(CurrentGuiProc, &over);
  std::filesystem::create_directory("SaveGame");
  std::ofstream("SaveGame/battle.sav", std::ios::binary) << "02__arena\r\nnot a save\r\n";
  EXPECT_FALSE(over.Reload());
  EXPECT_EQ(CurrentGuiProc, &over);
  // n goes to the main menu without a level.
  Tick(Key(kRawN));
  EXPECT_EQ(menu.menus, 1);
  EXPECT_EQ(CurrentLevel, nullptr);
  EXPECT_TRUE(over.pixels.empty());
}

}  // namespace
