// The inventory (game mode 2) and the give window: the three categories' fill with the weapons'
// ammunition after them and merged counts, the pick and drop machine by clicks (grid, hand,
// back, a portrait, the right button, Esc with an item held), the refusals in combat once the
// hero has acted, a stacked item given through the give window,
// the give window's transfers and its buttons, heroes and items deleted while shown, the
// inventory drawn in each category with a held item on both renderers, and the game box's
// ammunition count that the inventory's close refreshes.
#include "main/gui/inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/game_modes.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/main_loop.h"
#include "main/weapons/weapon.h"
#include "tests/main/gui/panel_fixture.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

namespace {

constexpr uint16_t kRawEsc = 0x45;
constexpr const char* kSetOwner = "function SetOwner(string o) { Owner = o; };";

class InventoryTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Start(Renderer());
    anna = Hero("anna", 20);
    boris = Hero("boris", 21);
    RefreshHeroList();
  }
  void TearDown() override {
    CombatMode = 0;
    PanelTest::TearDown();
  }
  virtual int32_t Renderer() const { return 0; }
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
    *weapon->lightArmor = 10;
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
  // The name ids of the listed entries with their counts ("49 2002x15 98").
  static std::string Listed() {
    std::string text;
    for (const InventoryEntry& e : Inventory().entries) {
      Item* item = InventoryItem(e.itemId);
      text += (text.empty() ? "" : " ") + std::to_string(item->nameID);
      if (e.count != 1) text += "x" + std::to_string(e.count);
    }
    return text;
  }
  void Tick(const GuiInput& input = {}) {
    driver.Tick(input, [] { InventoryUpdate(); });
  }
  static GuiInput At(int32_t zone, uint32_t buttons = 1) {
    const PortRect& r = InventoryZoneRect(zone);
    return ClickAt(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2), buttons);
  }
  static GuiInput Cell(int32_t cell, uint32_t buttons = 1) {
    const PortRect r = InventoryCellRect(cell);
    return ClickAt(int16_t(r.left + 20), int16_t(r.top + 20), buttons);
  }
  Item* Held() const { return InventoryItem(Inventory().heldId); }
  void DrawCategories();

  TestHero* anna = nullptr;
  TestHero* boris = nullptr;
};

TEST_F(InventoryTest, TheCategoriesListTheirItemsWithTheAmmunitionAfterEachWeapon) {
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  MakeItem("vest", 300, 20, "anna");
  MakeItem("rounds", 2002, 10, "anna", 12);
  MakeWeapon("rifle", 98, 2002, "anna");
  MakeWeapon("axe", 42, 0, "anna");
  MakeItem("shells", 2010, 10, "anna", 4);
  MakeItem("rounds2", 2002, 10, "anna", 3);
  MakeItem("empty", 2011, 10, "anna", 0);  // no counter: not among the weapons
  MakeItem("key", 400, 0, "anna");
  MakeItem("medikit", 401, 0, "boris");
  MakeItem("key2", 400, 0, "boris");
  MakeItem("boris_vest", 301, 30, "boris");
  Item* floor = MakeItem("floor", 402, 0, "anna");
  *floor->place = 0;
  OpenInventory(anna);
  EXPECT_EQ(ModeRequest, MODE_INVENTORY);
  EXPECT_TRUE(Screens().heroStats.open);
  EXPECT_EQ(Screens().heroStats.x, 450.0f);
  const struct {
    int32_t category;
    const char* listed;
  } cases[] = {
      // The rifle uses the same rounds as the pistol: they follow the pistol only.
      {0, "49 2002x15 98 42 2010x4"},
      {1, "300"},
      // Every hero's other items, merged by kind.
      {2, "400x2 401"},
  };
  for (const auto& c : cases) {
    FillInventory(c.category);
    EXPECT_EQ(Listed(), c.listed) << c.category;
  }
  // The examined item is the hand item at each reset.
  anna->carried.RHandItem = pistol;
  FillInventory(0);
  ResetInventory();
  EXPECT_EQ(Inventory().examinedId, pistol->id);
  CloseInventory();
}

TEST_F(InventoryTest, PickingUpAndDroppingByClicks) {
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 12);
  Item* coat = MakeItem("coat", 300, 30, "anna");
  OpenInventory(anna);
  EXPECT_EQ(Listed(), "49 2002x12");
  Sounds();
  // The pistol from the grid into the hand.
  Tick(Cell(0));
  EXPECT_EQ(Held(), pistol);
  EXPECT_EQ(*pistol->place, 0);
  EXPECT_EQ(Inventory().examinedId, pistol->id);
  EXPECT_EQ(Listed(), "2002x12");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(Itemchoose)"});
  Tick(At(kZoneHand));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(anna->carried.RHandItem, pistol);
  EXPECT_EQ(*pistol->place, 11);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(Itemput)"});
  // The empty back slot: nothing held, the information cleared.
  Tick(At(kZoneBack));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(Inventory().examinedId, -1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"StartSound(Itemchoose)"});
  // Rounds on the back are refused silently; the right button puts them back.
  Tick(Cell(0));
  ASSERT_EQ(Held(), rounds);
  Sounds();
  Tick(At(kZoneBack));
  EXPECT_EQ(Held(), rounds);
  EXPECT_TRUE(Sounds().empty());
  Tick(At(kZoneInfo, 2));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(*rounds->place, 1);
  EXPECT_EQ(Listed(), "2002x12");
  // With an item held a left click arms no button: the release over close does nothing.
  Tick(Cell(0));
  Tick(At(kZoneClose));
  Tick();
  EXPECT_TRUE(Inventory().open);
  Tick(Cell(0, 2));
  // The coat (type 30) onto the back.
  FillInventory(1);
  Tick(Cell(0));
  ASSERT_EQ(Held(), coat);
  Tick(At(kZoneBack));
  EXPECT_EQ(anna->carried.torsoItem, coat);
  EXPECT_EQ(*coat->place, 13);
  // A right click on an item examines it.
  FillInventory(0);
  Tick(Cell(0, 2));
  EXPECT_EQ(Inventory().examinedId, rounds->id);
  // Esc with the pistol taken from the hand held: it goes back among the carried items.
  Tick(At(kZoneHand));
  ASSERT_EQ(Held(), pistol);
  EXPECT_EQ(anna->carried.RHandItem, nullptr);
  SelectHero(boris);
  Tick(Pressing({kRawEsc}));
  EXPECT_FALSE(Inventory().open);
  EXPECT_EQ(*pistol->place, 1);
  EXPECT_EQ(ModeRequest, kPopModeRequest);
  EXPECT_EQ(SelectedHero(), anna);
  EXPECT_FALSE(Screens().heroStats.open);
}

TEST_F(InventoryTest, ThePortraitsChooseAHeroAndTakeGifts) {
  Item* key = MakeItem("key", 400, 0, "anna");
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 12);
  Item* borisRounds = MakeItem("brounds", 2002, 10, "boris", 1);
  OpenInventory(anna);
  FillInventory(2);
  // Onto the own portrait: nothing; onto Boris's: his.
  Tick(Cell(0));
  ASSERT_EQ(Held(), key);
  Tick(At(kZonePortrait0));
  EXPECT_EQ(Held(), key);
  Tick(At(kZonePortrait0 + 1));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_STREQ(key->ownerName, "boris");
  EXPECT_EQ(*key->place, 1);
  // Rounds are stacked: the give window; two given, the grid refilled when it closes.
  FillInventory(0);
  Tick(Cell(0));
  ASSERT_EQ(Held(), rounds);
  Tick(At(kZonePortrait0 + 1));
  GUI_GiveMan& give = Screens().giveMan;
  ASSERT_EQ(Inventory().giveOpen, 1);
  EXPECT_EQ(give.available, 12);
  const PortRect plus = give.ButtonRect(GUI_GiveMan::kPlus);
  const PortRect giveButton = give.ButtonRect(GUI_GiveMan::kGive);
  Tick(ClickAt(int16_t(plus.left + 5), int16_t(plus.top + 5)));
  Tick();
  EXPECT_EQ(give.amount, 2);
  Tick(ClickAt(int16_t(giveButton.left + 5), int16_t(giveButton.top + 5)));
  Tick();
  EXPECT_EQ(Inventory().giveOpen, 0);
  EXPECT_EQ(*rounds->counter, 10);
  EXPECT_EQ(*borisRounds->counter, 3);
  EXPECT_EQ(Listed(), "2002x10");
  // Boris's portrait with nothing held shows his things.
  Tick(At(kZonePortrait0 + 1));
  EXPECT_EQ(InventoryHero(), boris);
  EXPECT_EQ(Listed(), "2002x3");
  CloseInventory();
}

TEST_F(InventoryTest, InCombatOnceTheHeroHasActedNothingIsTaken) {
  MakeItem("key", 400, 0, "anna");
  Item* rope = MakeItem("rope", 403, 0, "anna");
  CombatMode = 1;
  anna->finish = 1;
  OpenInventory(anna);
  FillInventory(2);
  Tick(Cell(0));
  EXPECT_EQ(Held(), nullptr);
  Tick(At(kZoneHand));
  EXPECT_EQ(Held(), nullptr);
  // Categories and examining still work.
  Tick(At(kZoneWeapons));
  EXPECT_EQ(Inventory().category, 0);
  Tick(At(kZoneOther));
  Tick(Cell(1, 2));
  EXPECT_EQ(Inventory().examinedId, rope->id);
  // Not acted: the rope is taken and given (both stand on the same cell here; the cells'
  // distance itself is the hero list's, tested with it).
  anna->finish = 0;
  Tick(Cell(1));
  ASSERT_EQ(Held(), rope);
  Tick(At(kZonePortrait0 + 1));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_STREQ(rope->ownerName, "boris");
  CloseInventory();
  EXPECT_EQ(SelectedHero(), anna);  // in combat the selection is left alone (anna was first)
}

TEST_F(InventoryTest, DeletedItemsAndHeroesAreLetGo) {
  Item* key = MakeItem("key", 400, 0, "anna");
  MakeItem("rope", 403, 0, "anna");
  OpenInventory(anna);
  FillInventory(2);
  Tick(Cell(0));
  ASSERT_EQ(Held(), key);
  UnlinkObject(key);
  delete key;
  Tick();
  EXPECT_EQ(Inventory().heldId, -1);
  driver.Frame([] { InventoryDraw(); });
  FillInventory(2);
  EXPECT_EQ(Listed(), "403");
  UnlinkObject(anna);
  delete anna;
  anna = nullptr;
  Tick();
  EXPECT_FALSE(Inventory().open);
  EXPECT_EQ(ModeRequest, kPopModeRequest);
}

class GiveWindowTest : public InventoryTest {
 protected:
  void Give(Item* item, int32_t amount) {
    GUI_GiveMan& give = Screens().giveMan;
    give.Open(anna, boris, item, 0);
    give.amount = amount;
    give.Transfer();
  }
};

TEST_F(GiveWindowTest, TransfersMoveCountsOrObjectsAndNeverLoseACount) {
  GUI_Proc* before = CurrentGuiProc;
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 5);
  Give(rounds, 2);  // Boris holds none: a part is refused
  EXPECT_EQ(*rounds->counter, 5);
  EXPECT_STREQ(rounds->ownerName, "anna");
  EXPECT_EQ(CurrentGuiProc, before);
  Give(rounds, 0);
  EXPECT_EQ(*rounds->counter, 5);
  Give(rounds, 5);  // the whole count: the object goes
  EXPECT_STREQ(rounds->ownerName, "boris");
  // Into Boris's own rounds; the hand's last ammunition clears the hand.
  Item* shells = MakeItem("shells", 2010, 10, "anna", 3);
  Item* borisShells = MakeItem("bshells", 2010, 10, "boris", 1);
  anna->carried.RHandItem = shells;
  *shells->place = 11;
  Give(shells, 3);
  EXPECT_EQ(*shells->counter, 0);
  EXPECT_EQ(*borisShells->counter, 4);
  EXPECT_EQ(anna->carried.RHandItem, nullptr);
  EXPECT_EQ(*shells->place, 1);
  // Duplicates: each object given changes owner, the back reference goes.
  Item* a = MakeItem("stone1", 500, 0, "anna");
  Item* b = MakeItem("stone2", 500, 0, "anna");
  Item* c = MakeItem("stone3", 500, 0, "anna");
  anna->carried.torsoItem = a;
  GUI_GiveMan& give = Screens().giveMan;
  give.Open(anna, boris, a, 1);
  EXPECT_EQ(give.available, 3);
  give.amount = 2;
  give.Transfer();
  EXPECT_STREQ(a->ownerName, "boris");
  EXPECT_STREQ(b->ownerName, "boris");
  EXPECT_STREQ(c->ownerName, "anna");
  EXPECT_EQ(anna->carried.torsoItem, nullptr);
}

TEST_F(GiveWindowTest, TheButtonsActOnReleaseOverThePressedOneAndAGoneItemClosesIt) {
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 4);
  GUI_GiveMan& give = Screens().giveMan;
  give.Open(anna, boris, rounds, 0);
  EXPECT_EQ(CurrentGuiProc, &give);
  const auto centre = [&](int32_t button) {
    const PortRect r = give.ButtonRect(button);
    GuiInput input;
    input.movePointer = true;
    input.x = int16_t(r.left + 4);
    input.y = int16_t(r.top + 4);
    return input;
  };
  const auto tick = [&](const GuiInput& input) {
    int32_t answer = 0;
    driver.Tick(input, [&] { answer = give.Update(); });
    return answer;
  };
  // Plus pressed, released over minus: nothing.
  GuiInput press = centre(GUI_GiveMan::kPlus);
  press.buttonsDown = 1;
  tick(press);
  GuiInput release = centre(GUI_GiveMan::kMinus);
  release.buttonsUp = 1;
  tick(release);
  tick(centre(GUI_GiveMan::kMinus));
  EXPECT_EQ(give.amount, 1);
  // Plus up to the available 4 and no further; minus down to 0.
  for (int32_t i = 0; i < 6; ++i) {
    GuiInput click = centre(GUI_GiveMan::kPlus);
    click.clicks = 1;
    tick(click);
    tick(centre(GUI_GiveMan::kPlus));
  }
  EXPECT_EQ(give.amount, 4);
  for (int32_t i = 0; i < 6; ++i) {
    GuiInput click = centre(GUI_GiveMan::kMinus);
    click.clicks = 1;
    tick(click);
    tick(centre(GUI_GiveMan::kMinus));
  }
  EXPECT_EQ(give.amount, 0);
  // The item goes: the window closes without moving anything and the screen below returns.
  UnlinkObject(rounds);
  delete rounds;
  EXPECT_EQ(tick({}), 2);
  EXPECT_FALSE(give.open);
  EXPECT_EQ(CurrentGuiProc, nullptr);
}

// The count follows the selected hero's ammunition for its hand weapon: once every 16 calls,
// or at once when forced (as the inventory's close does); without a weapon or its ammunition
// it keeps its value.
TEST_F(InventoryTest, TheAmmunitionCountRefreshesEverySixteenthCallOrWhenForced) {
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  Item* rounds = MakeItem("rounds", 2002, 10, "anna", 12);
  MakeItem("brounds", 2002, 10, "boris", 40);
  SelectHero(anna);
  anna->carried.RHandItem = pistol;
  Gui().UpdateAmmoCount(1);
  EXPECT_EQ(GameBoxAmmoCount(), 12);
  *rounds->counter = 11;
  for (int32_t call = 1; call <= 15; ++call) {
    Gui().UpdateAmmoCount(0);
    ASSERT_EQ(GameBoxAmmoCount(), 12) << call;
  }
  Gui().UpdateAmmoCount(0);
  EXPECT_EQ(GameBoxAmmoCount(), 11);
  // Boris holds no weapon: the count stays; the inventory's close refreshes it for Anna.
  SelectHero(boris);
  Gui().UpdateAmmoCount(1);
  EXPECT_EQ(GameBoxAmmoCount(), 11);
  *rounds->counter = 7;
  OpenInventory(anna);
  CloseInventory();
  EXPECT_EQ(GameBoxAmmoCount(), 7);
}

// The inventory in each category, with the key held at the pointer and the pistol in the hand,
// on each renderer: the screen, the category's mark, the statistics panel, the grid's icons
// with the rounds' count, the portraits with the inventory hero's mark, the held icon.
void InventoryTest::DrawCategories() {
  Weapon* pistol = MakeWeapon("pistol", 49, 2002, "anna");
  MakeItem("rounds", 2002, 10, "anna", 12);
  MakeItem("coat", 300, 30, "anna");
  MakeItem("key", 400, 0, "anna");
  anna->carried.RHandItem = pistol;
  *pistol->place = 11;
  OpenInventory(anna);
  FillInventory(2);
  Tick(Cell(0));
  Tick(ClickAt(330, 200, 0));
  ASSERT_NE(Held(), nullptr);
  for (int32_t category = 0; category < 3; ++category) {
    FillInventory(category);
    const std::vector<uint16_t> picture = driver.Frame([] { InventoryDraw(); });
    driver.Picture("panel_inventory_" + std::to_string(category), picture);
    const PortRect& mark = InventoryZoneRect(kZoneWeapons + category);
    EXPECT_GT(
        PixelsOf(picture, mark.left, mark.top, mark.left + 46, mark.top + 26, kCategoryMarkColour),
        800)
        << category;
    EXPECT_GT(PixelsOf(picture, 0, 0, 640, 480, kInventoryColour), 100000);
    EXPECT_GT(PixelsOf(picture, 450, 10, 640, 100, kPanelColour), 5000);
    // Boris's portrait (frame 2); Anna's under the inventory hero's mark.
    const PortRect& own = InventoryZoneRect(kZonePortrait0);
    const PortRect& other = InventoryZoneRect(kZonePortrait0 + 1);
    EXPECT_GT(PixelsOf(picture, other.left, other.top, other.right, other.bottom, kPortraitColour),
              800);
    EXPECT_GT(PixelsOf(picture, own.left - 1, own.top + 1, own.right, own.bottom, 0x07FF), 1200);
    // The held key's icon around the pointer at (330, 200); the hand's pistol in its slot.
    EXPECT_GT(PixelsOf(picture, 310, 185, 350, 215, 0x07FF), 600) << category;
    const PortRect& hand = InventoryZoneRect(kZoneHand);
    EXPECT_GT(PixelsOf(picture, hand.left, hand.top, hand.right, hand.bottom, 0x07FF), 600);
    const size_t cells = Inventory().entries.size();
    const PortRect first = InventoryCellRect(0);
    EXPECT_EQ(PixelsOf(picture, first.left, first.top, first.right, first.bottom, 0x07FF) > 600,
              cells > 0)
        << category;
  }
  CloseInventory();
}

class InventoryGlTest : public InventoryTest {
 protected:
  int32_t Renderer() const override { return 1; }
};

TEST_F(InventoryTest, EachCategoryDrawsOnTheSoftwareRenderer) { DrawCategories(); }

TEST_F(InventoryGlTest, EachCategoryDrawsOnGL) {
  REQUIRE_GL_PATH();
  DrawCategories();
}

}  // namespace
