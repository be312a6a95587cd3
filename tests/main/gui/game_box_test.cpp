// The game box and its item list, by injected input: the spot rules, the covers and their
// sounds, a click released over the pressed spot, the buttons' actions (inventory, give mode,
// item list, defend, end of turn, panels), the portraits, the hand item's action in and out of
// combat, the item list's fill, order and choice, items and heroes deleted while listed, and
// the bar drawn in adventure and combat with the item list on both renderers.
#include "main/gui/game_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/inventory.h"
#include "main/weapons/weapon.h"
#include "tests/main/gui/panel_fixture.h"
#include "tests/support/gui_double.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr const char* kSetOwner = "function SetOwner(string o) { Owner = o; };";

class EndTurnDouble : public GuiDouble {
 public:
  void OpenCmbWaitForEnd() override { ++endTurns; }
  int32_t endTurns = 0;
};

class GameBoxTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Start(Renderer(), Data());
    anna = Hero("anna", 20);
    boris = Hero("boris", 21);
    RefreshHeroList();
    SelectHero(anna);
    Sounds();
  }
  void TearDown() override {
    CombatMode = 0;
    CurrentGuiProc = nullptr;
    PanelTest::TearDown();
  }
  virtual int32_t Renderer() const { return 0; }
  static GuiDriverData Data() {
    GuiDriverData data = PanelData();
    data.texts.insert(data.texts.end(), {{502, "Inventory"}, {507, "Defend"}, {509, "End turn"}});
    return data;
  }
  Item* MakeItem(const std::string& name, int32_t nameId, int32_t type, const char* owner,
                 int32_t counter = 0) {
    auto* item = new Item(Script(name, ItemScriptText(kSetOwner)));
    Place(item, nameId, type, owner, counter);
    return item;
  }
  Weapon* MakeWeapon(const std::string& name, int32_t nameId, int32_t ammo, const char* owner) {
    auto* weapon = new Weapon(
        Script(name, WeaponScriptText({.maxDamage = 12, .nameId = nameId, .extra = kSetOwner})));
    *weapon->ammoUsed = ammo;
    Place(weapon, nameId, 0, owner, 0);
    return weapon;
  }
  void Place(Item* item, int32_t nameId, int32_t type, const char* owner, int32_t counter) {
    item->nameID = nameId;
    *item->type = type;
    *item->counter = counter;
    *item->place = 1;
    item->SetOwner(owner);
    item->icon = SpriteList().Acquire("item.spr");
    LinkObjectAtTail(item);
  }
  void Hand(Fighter* hero, Item* item) {
    hero->carried.RHandItem = item;
    *item->place = 11;
  }
  // The tick's answer of the bar.
  int32_t Tick(const GuiInput& input = {}) {
    int32_t answer = -1;
    driver.Tick(input, [&] { answer = UpdateGameBox(); });
    return answer;
  }
  static GuiInput Spot(int32_t spot, uint32_t buttons = 1) {
    const PortRect& r = GameBox().spots[spot];
    return ClickAt(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2), buttons);
  }
  // A click on the spot and its release there.
  int32_t Press(int32_t spot) {
    Tick(Spot(spot));
    return Tick(Spot(spot, 0));
  }
  static GuiInput Cell(int32_t cell, uint32_t buttons = 1) {
    const PortRect r = Screens().itemList.CellRect(cell);
    return ClickAt(int16_t(r.left + 20), int16_t(r.top + 20), buttons);
  }
  // The listed name ids with their counts ("49 2002x15 98").
  static std::string Listed() {
    std::string text;
    const GUI_ItemList& list = Screens().itemList;
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Item* item = list.EntryItem(i);
      text += (text.empty() ? "" : " ") + (item != nullptr ? std::to_string(item->nameID) : "?");
      if (list.entries[i].count != 1) text += "x" + std::to_string(list.entries[i].count);
    }
    return text;
  }
  static std::string Enabled() {
    std::string text;
    for (int32_t spot = 0; spot < kGameBoxSpots; ++spot)
      text += IsGameBoxSpotEnabled(spot) != 0 ? '1' : '0';
    return text;
  }
  void DrawBar(const char* name);

  TestHero* anna = nullptr;
  TestHero* boris = nullptr;
};

TEST_F(GameBoxTest, TheSpotRulesFollowCombatActingDelayingGiveModeAndTheFacingScreen) {
  const struct {
    const char* what;
    int32_t combat, acted, delaying, give, nameId, sex;
    bool facing;
    const char* enabled;  // spots 0 to 14
  } cases[] = {
      {"adventure", 0, 0, 0, 0, 20, 0, false, "111100110000011"},
      {"adventure, give mode", 0, 0, 0, 1, 20, 0, false, "001000110000011"},
      {"combat", 1, 0, 0, 0, 20, 0, false, "111111110001111"},
      {"combat, acted", 1, 1, 0, 0, 20, 0, false, "000000110001111"},
      {"combat, delaying", 1, 0, 1, 0, 20, 0, false, "000000110001011"},
      {"combat, give mode", 1, 0, 0, 1, 20, 0, false, "001000110000011"},
      {"combat, name id 119", 1, 0, 0, 0, 119, 0, false, "111101110001111"},
      {"combat, sex 1", 1, 0, 0, 0, 20, 1, false, "111101110001111"},
      {"combat, facing", 1, 0, 0, 0, 20, 0, true, "000000000000100"},
  };
  for (const auto& c : cases) {
    CombatMode = c.combat;
    anna->finish = c.acted;
    anna->combat.walkTm = c.delaying;
    GameBox().giveMode = uint8_t(c.give);
    anna->nameID = c.nameId;
    *anna->sex = c.sex;
    CurrentGuiProc = c.facing ? &Screens().cmbFacing : nullptr;
    EXPECT_EQ(Enabled(), c.enabled) << c.what;
  }
  CurrentGuiProc = nullptr;
  GameBox().giveMode = 0;
  SelectHero(nullptr);
  EXPECT_EQ(Enabled(), "000000000000000");
}

TEST_F(GameBoxTest, CoversSlideOverSpotsThatCloseAndTheInventorySpotIsHeard) {
  CombatMode = 1;
  Tick();
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(GameBox().covers[kSpotInventory].frame, 4.0f);
  EXPECT_EQ(GameBox().covers[kSpotHeroStats].sprite, nullptr);
  anna->finish = 1;
  Tick();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(menu_close)"});
  // Frames 4 to 9 in steps of 0.6: closed on the ninth tick.
  for (int32_t tick = 1; tick < 8; ++tick) Tick();
  EXPECT_LT(GameBox().covers[kSpotInventory].frame, 9.0f);
  Tick();
  EXPECT_EQ(GameBox().covers[kSpotInventory].frame, 9.0f);
  EXPECT_TRUE(Sounds().empty());
  anna->finish = 0;
  Tick();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(menu_open)"});
  EXPECT_NEAR(GameBox().covers[kSpotInventory].frame, 8.4f, 1e-4f);
}

TEST_F(GameBoxTest, AButtonActsWhenReleasedOverTheSpotItWasPressedOn) {
  // Pressed on the inventory, released over give: nothing.
  Tick(Spot(kSpotInventory));
  EXPECT_EQ(GameBox().pressedSpot, kSpotInventory);
  EXPECT_TRUE(Played(Sounds(), "selecthero"));
  EXPECT_EQ(Tick(Spot(kSpotGive, 0)), 1);
  EXPECT_EQ(GameBox().pressedSpot, -1);
  EXPECT_FALSE(Inventory().open);
  EXPECT_EQ(GameBox().giveMode, 0);
  EXPECT_EQ(Press(kSpotInventory), 1);
  EXPECT_TRUE(Inventory().open);
  EXPECT_EQ(InventoryHero(), anna);
  CloseInventory();
  // Off the bar the tick is not the bar's; on its empty part it is.
  EXPECT_EQ(Tick(ClickAt(300, 200, 0)), 0);
  EXPECT_EQ(Tick(ClickAt(600, 420, 0)), 1);
}

TEST_F(GameBoxTest, TheButtonsOpenTheItemListGiveModeThePanelsAndEndTheTurn) {
  MakeItem("rounds", 2002, 10, "anna", 5);
  Press(kSpotItemList);
  EXPECT_EQ(GameBox().itemListShown, 1);
  EXPECT_EQ(Listed(), "2002x5");
  Press(kSpotItemList);
  EXPECT_EQ(GameBox().itemListShown, 0);
  EXPECT_TRUE(Screens().itemList.entries.empty());
  // Give mode until a right click.
  Press(kSpotGive);
  EXPECT_EQ(GameBox().giveMode, 1);
  EXPECT_EQ(GameBox().itemListShown, 1);
  EXPECT_EQ(Tick(ClickAt(600, 420, 2)), 1);
  EXPECT_EQ(GameBox().giveMode, 0);
  EXPECT_EQ(GameBox().itemListShown, 0);
  // The panels: weapon skills and statistics open and slide away again.
  Press(kSpotWeaponSkills);
  EXPECT_EQ(GameBox().weaponSkillShown, 1);
  EXPECT_TRUE(Screens().weaponSkill.open);
  Press(kSpotHeroStats);
  EXPECT_EQ(GameBox().heroStatsShown, 1);
  EXPECT_EQ(Screens().heroStats.ShownFighter(), anna);
  // Selecting Boris reopens both for him.
  SelectHero(boris);
  EXPECT_EQ(Screens().heroStats.ShownFighter(), boris);
  EXPECT_EQ(Screens().weaponSkill.ShownFighter(), boris);
  Press(kSpotWeaponSkills);
  for (int32_t tick = 0; tick < 100 && GameBox().weaponSkillShown != 0; ++tick) Tick();
  EXPECT_EQ(GameBox().weaponSkillShown, 0);
  EXPECT_FALSE(Screens().weaponSkill.open);
  // The end of the turn in combat.
  EndTurnDouble gui;
  CombatMode = 1;
  EXPECT_EQ(Press(kSpotEndTurn), 1);
  EXPECT_EQ(gui.endTurns, 1);
  // The name id 119 hero opens no give list.
  boris->nameID = 119;
  OpenGiveItemList();
  EXPECT_EQ(GameBox().giveMode, 0);
  EXPECT_EQ(GameBoxShown, 1);
}

TEST_F(GameBoxTest, DefendingEmptiesTheQueueAndSelectsTheNextHero) {
  CombatMode = 1;
  EXPECT_EQ(Press(kSpotDefend), 1);
  EXPECT_EQ(SelectedHero(), boris);
  EXPECT_EQ(anna->defending, 1);
  EXPECT_NE(anna->finish, 0);
}

TEST_F(GameBoxTest, PortraitsNameSelectAndADoubleClickOpensTheStatistics) {
  Tick(Spot(kSpotPortrait0 + 1, 0));
  EXPECT_STREQ(HoverName, "Boris");
  EXPECT_EQ(HeroPortraitUnderMouse(), boris);
  GameBox().giveMode = 1;
  // Presses where the pointer already is: a move would cancel the double click.
  GuiInput again;
  again.clicks = 1;
  EXPECT_EQ(Tick(again), 1);
  EXPECT_EQ(SelectedHero(), boris);
  EXPECT_EQ(GameBox().giveMode, 0);
  EXPECT_EQ(Tick(again), 1);
  EXPECT_EQ(GameBox().heroStatsShown, 1);
  EXPECT_EQ(Screens().heroStats.ShownFighter(), boris);
  // A third place holds nobody; the bar hidden shows no portrait under the pointer.
  Tick(Spot(kSpotPortrait0 + 2, 0));
  EXPECT_EQ(HeroPortraitUnderMouse(), nullptr);
  Tick(Spot(kSpotPortrait0, 0));
  GameBoxShown = 0;
  EXPECT_EQ(HeroPortraitUnderMouse(), nullptr);
  GameBoxShown = 1;
  // Outside combat the name id 119 hero is not selected.
  anna->nameID = 119;
  Tick(Spot(kSpotPortrait0));
  Tick();
  Tick();
  EXPECT_EQ(SelectedHero(), boris);
}

TEST_F(GameBoxTest, TheHandItemIsUsedAttackedWithOrGiven) {
  Weapon* fist = MakeWeapon("GS_fist_all", 70, 0, "nobody");
  Item* key = MakeItem("key", 400, 0, "anna");
  Weapon* pistol = MakeWeapon("pistol", 49, 0, "anna");
  GuiScreens& screens = Screens();
  CurrentGuiProc = &screens.adventure;
  // Outside combat without a hand item nothing opens.
  EXPECT_EQ(Tick(Spot(kSpotHand)), 1);
  EXPECT_EQ(CurrentGuiProc, &screens.adventure);
  Hand(anna, key);
  Tick(Spot(kSpotHand));
  EXPECT_EQ(CurrentGuiProc, &screens.advUse);
  EXPECT_EQ(screens.advUse.itemId, key->id);
  EXPECT_TRUE(Played(Sounds(), "Itemchoose"));
  ReturnToPrevious(screens.advUse);
  Tick(Spot(kSpotHand, 0));
  // Give mode: the give screen with the hand item.
  GameBox().giveMode = 1;
  Tick(Spot(kSpotHand));
  EXPECT_EQ(CurrentGuiProc, &screens.advGive);
  EXPECT_EQ(screens.advGive.itemId, key->id);
  EXPECT_EQ(GameBox().giveMode, 0);
  ReturnToPrevious(screens.advGive);
  Tick(Spot(kSpotHand, 0));
  // In combat: the fist without a hand item, the attack with a weapon, the use screen else.
  CombatMode = 1;
  const struct {
    Item* hand;
    GUI_Proc* screen;
    int32_t id;
  } cases[] = {{nullptr, &screens.cmbAttack, fist->id},
               {pistol, &screens.cmbAttack, pistol->id},
               {key, &screens.cmbUse, key->id}};
  for (const auto& c : cases) {
    anna->carried.RHandItem = c.hand;
    Tick(Spot(kSpotHand));
    EXPECT_EQ(CurrentGuiProc, c.screen);
    EXPECT_EQ(c.screen == &screens.cmbUse ? screens.cmbUse.itemId : screens.cmbAttack.weaponId,
              c.id);
    ReturnToPrevious(c.screen == &screens.cmbUse ? static_cast<StackedScreen&>(screens.cmbUse)
                                                 : screens.cmbAttack);
    Tick(Spot(kSpotHand, 0));
  }
}

TEST_F(GameBoxTest, TheItemListMergesOrdersAndChoosesTheHandItem) {
  MakeItem("key", 400, 0, "anna");  // not a usable type: not listed
  MakeItem("coat", 300, 20, "anna");
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  MakeItem("shells", 2010, 10, "anna", 4);
  MakeWeapon("rifle", 98, 2002, "anna");
  MakeItem("rounds", 2002, 10, "anna", 12);
  MakeItem("rounds2", 2002, 10, "anna", 3);
  MakeItem("empty", 2011, 10, "anna", 0);
  MakeItem("vest", 301, 30, "boris");
  Item* floor = MakeItem("floor", 302, 30, "anna");
  *floor->place = 0;
  Item* coat = MakeItem("coat2", 303, 30, "anna");
  Hand(anna, coat);
  Screens().itemList.Open();
  GameBox().itemListShown = 1;
  // Each weapon with its ammunition, then the counted items, then the rest.
  EXPECT_EQ(Listed(), "49 2002x15 98 2010x4 300");
  // Choosing the pistol: it goes to the hand, the coat back among the carried items.
  CurrentGuiProc = &Screens().adventure;
  Tick(Cell(0));
  EXPECT_EQ(anna->carried.RHandItem, pistol);
  EXPECT_EQ(*pistol->place, 11);
  EXPECT_EQ(*coat->place, 1);
  EXPECT_EQ(GameBox().itemListShown, 0);
  EXPECT_EQ(CurrentGuiProc, &Screens().advUse);
  EXPECT_EQ(Screens().advUse.itemId, pistol->id);
  ReturnToPrevious(Screens().advUse);
  Screens().itemList.Close();
}

TEST_F(GameBoxTest, TheListScrollsAndEachHeroKeepsItsPlace) {
  for (int32_t k = 0; k < 6; ++k) MakeItem("rounds" + std::to_string(k), 2002 + k, 10, "anna", 1);
  Screens().itemList.Open();
  GameBox().itemListShown = 1;
  GuiInput wheel = ClickAt(120, 250, 0);
  wheel.wheel = 1;
  // The wheel moves the thumb a seventh of its travel a notch: the list goes down by steps.
  int32_t last = 0;
  for (int32_t notch = 0; notch < 10; ++notch) {
    Tick(wheel);
    EXPECT_GE(anna->itemListScroll, last);
    last = anna->itemListScroll;
  }
  EXPECT_EQ(anna->itemListScroll, 2);  // six entries, four shown
  // The first cell now holds the third entry.
  Tick(Cell(0));
  EXPECT_EQ(anna->carried.RHandItem, Screens().itemList.EntryItem(2));
  // Reopened, the place is kept within the range: the hand item has left the list.
  Screens().itemList.Open();
  EXPECT_EQ(Screens().itemList.entries.size(), 5u);
  EXPECT_EQ(Screens().itemList.scrollBar.GetValue(), 1);
  SelectHero(boris);
  Screens().itemList.Open();
  EXPECT_EQ(Screens().itemList.scrollBar.GetValue(), 0);
  Screens().itemList.Close();
}

TEST_F(GameBoxTest, ItemsDeletedWhileListedAreNotTouched) {
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 12);
  MakeItem("coat", 300, 20, "anna");
  Screens().itemList.Open();
  GameBox().itemListShown = 1;
  ASSERT_EQ(Listed(), "2002x12 300");
  UnlinkObject(rounds);
  delete rounds;
  driver.Frame([] { DrawGameBox(); });
  Tick(Cell(0));
  EXPECT_EQ(anna->carried.RHandItem, nullptr);
  Screens().itemList.Fill();
  EXPECT_EQ(Listed(), "300");
  Screens().itemList.Close();
}

void GameBoxTest::DrawBar(const char* name) {
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  MakeItem("rounds", 2002, 10, "anna", 12);
  MakeItem("coat", 300, 20, "anna");
  Hand(anna, pistol);
  *boris->hp = 10;
  Gui().UpdateAmmoCount(1);
  Screens().itemList.Open();
  GameBox().itemListShown = 1;
  // The item-list button held down.
  Tick(Spot(kSpotItemList));
  const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
  driver.Picture(name, picture);
  EXPECT_GT(PixelsOf(picture, 0, 412, 640, 480, kGameBoxColour), 10000);
  EXPECT_GT(PixelsOf(picture, 83, 185, 183, 410, kItemListColour), 5000);
  EXPECT_GT(PixelsOf(picture, 270, 417, 520, 464, kPortraitColour), 1000);
  EXPECT_GT(PixelsOf(picture, 270, 417, 320, 470, kSelectedColour), 50);
  EXPECT_GT(PixelsOf(picture, 155, 418, 180, 445, kPressedColour), 100);
  EXPECT_GT(PixelsOf(picture, 85, 417, 155, 473, kAmmoMarkColour), 50);
  // Boris's hit points, a third of the bar.
  const int32_t full = PixelsOf(picture, 272, 467, 312, 471, kHpBarColour);
  const int32_t third = PixelsOf(picture, 322, 467, 362, 471, kHpBarColour);
  EXPECT_GT(full, 0);
  EXPECT_NEAR(double(third), double(full) / 3.0, double(full) / 10.0 + 4.0);
  Screens().itemList.Close();
}

TEST_F(GameBoxTest, TheBarDrawsInAdventure) { DrawBar("game_box_adventure"); }

TEST_F(GameBoxTest, TheBarDrawsInCombatWithItsCovers) {
  CombatMode = 1;
  boris->finish = 1;
  for (int32_t tick = 0; tick < 12; ++tick) Tick();
  const std::vector<uint16_t> open = driver.Frame([] { DrawGameBox(); });
  driver.Picture("game_box_combat_open", open);
  // Anna has not acted: the fist in the hand spot, the spots open.
  EXPECT_GT(PixelsOf(open, 85, 417, 155, 473, kFistColour), 400);
  EXPECT_LT(PixelsOf(open, 4, 433, 40, 474, kCoverColour), 100);
  SelectHero(boris);
  for (int32_t tick = 0; tick < 20; ++tick) Tick();
  const std::vector<uint16_t> closed = driver.Frame([] { DrawGameBox(); });
  driver.Picture("game_box_combat_closed", closed);
  EXPECT_GT(PixelsOf(closed, 4, 433, 40, 474, kCoverColour), 1000);
  EXPECT_GT(PixelsOf(closed, 85, 417, 155, 473, kCoverColour), 3000);
}

// A charged weapon in the hand: once fired it shows the recharging mark with the turns still to
// wait, each enemy turn's start counts one down, and at none left the charged mark shows.
TEST_F(GameBoxTest, AChargedWeaponShowsItsRechargeMarkUntilItIsChargedAgain) {
  CombatMode = 1;
  Weapon* blaster = MakeWeapon("blaster", 1037, 0, "anna");
  blaster->rechargeTurns = 2;
  Hand(anna, blaster);
  // Left of the icon: the marks at (left + 3, top + 34); the turns' digit beside them.
  const auto marks = [&](uint16_t colour) {
    const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
    return PixelsOf(picture, 86, 446, 99, 472, colour);
  };
  EXPECT_GT(marks(kChargedColour), 50);
  EXPECT_EQ(marks(kRechargeColour), 0);
  blaster->ConsumeAmmo();
  const struct {
    int32_t turnsLeft;
    bool charged;
  } steps[] = {{2, false}, {1, false}, {0, true}};
  for (const auto& step : steps) {
    EXPECT_EQ(blaster->GetRechargeTurns(), step.turnsLeft);
    const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
    driver.Picture("game_box_recharge_" + std::to_string(step.turnsLeft), picture);
    EXPECT_EQ(PixelsOf(picture, 86, 446, 99, 472, kChargedColour) > 50, step.charged);
    EXPECT_EQ(PixelsOf(picture, 86, 446, 99, 472, kRechargeColour) > 50, !step.charged);
    blaster->OnEnemyTurnStart();
  }
  // A weapon that is neither charged nor fed shows no mark.
  Weapon* axe = MakeWeapon("axe", 42, 0, "anna");
  Hand(anna, axe);
  for (uint16_t colour : {kChargedColour, kRechargeColour, kAmmoMarkColour})
    EXPECT_EQ(marks(colour), 0) << colour;
}

// Hero 29's special items: the hand spot and the item list mark them, and using one from the
// hand opens nothing.
TEST_F(GameBoxTest, SpecialItemsAreMarkedAndTheHandDoesNotUseThem) {
  anna->nameID = 29;
  Weapon* rifle = MakeWeapon("rifle", 98, 0, "anna");
  Weapon* pistol = MakeWeapon("pistol", 49, 0, "anna");
  const auto special = [&](Weapon* hand) {
    Hand(anna, hand);
    const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
    driver.Picture(std::string("game_box_special_") + hand->GetName(), picture);
    return PixelsOf(picture, 84, 420, 96, 432, kSpecialColour);
  };
  EXPECT_GT(special(rifle), 50);
  *rifle->place = 1;
  EXPECT_EQ(special(pistol), 0);
  // In the list the rifle's cell holds the mark, the pistol's none.
  *pistol->place = 1;
  anna->carried.RHandItem = nullptr;
  Screens().itemList.Open();
  GameBox().itemListShown = 1;
  ASSERT_EQ(Listed(), "98 49");
  const std::vector<uint16_t> picture = driver.Frame([] { DrawGameBox(); });
  const auto cell = [&](int32_t k) {
    const PortRect r = Screens().itemList.CellRect(k);
    return PixelsOf(picture, r.left, r.top, r.right + 1, r.bottom + 1, kSpecialColour);
  };
  EXPECT_GT(cell(0), 50);
  EXPECT_EQ(cell(1), 0);
  Screens().itemList.Close();
  // The hand's action with the special rifle: nothing opens, in and out of combat.
  Hand(anna, rifle);
  for (int32_t combat : {0, 1}) {
    CombatMode = combat;
    CurrentGuiProc = &Screens().adventure;
    Tick(Spot(kSpotHand));
    Tick(Spot(kSpotHand, 0));
    EXPECT_EQ(CurrentGuiProc, &Screens().adventure) << combat;
  }
}

class GameBoxGlTest : public GameBoxTest {
 protected:
  int32_t Renderer() const override { return 1; }
};

TEST_F(GameBoxGlTest, TheBarDrawsOnGL) { DrawBar("game_box_adventure"); }

}  // namespace
