// The adventure screen on a location built in code, by injected input: the object under the
// pointer, walking with the marker and its sounds, hero selection, the actions queued on the
// selected hero and carried out when it arrives (level switch, examine, verbs, use), the
// container's take and the safe's code.
#include <gtest/gtest.h>

#include <cstring>

#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/examine_screens.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_switch.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/safe_screen.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "tests/main/gui/adventure_fixture.h"

namespace {

int32_t IntOf(GameObject& object, const char* name) {
  return *object.scripter->FindIntVariable(FindNameId(name));
}

// A click on the pad's key of that index.
GuiInput KeyAt(const GUI_SafeProc& pad, int32_t index) {
  const int32_t r = index / 3, c = index % 3;
  return ClickAt(int16_t(pad.padX + safe_key_start_x + c * safe_key_width + 2),
                 int16_t(pad.padY + safe_key_start_y + r * safe_key_height + 2));
}

class AdventureScreen : public AdventureTest {
 protected:
  SeamRecorder seams;
};

TEST_F(AdventureScreen, ThePointerFindsTheItemBeforeTheAreaAndTheAreaBeforeAHero) {
  int16_t x = 0, y = 0;
  AreaCentre("sign", &x, &y);
  struct Case {
    const char* what;
    int16_t x, y;
    const char* hover;
  } cases[] = {
      {"the coin", 100, 140, "Coin"},
      {"the sign", x, y, "Sign"},
      {"ann", int16_t(ann->boundingRect.left + 2), int16_t(ann->boundingRect.top + 2), "Ann"},
      {"nothing", 600, 460, ""},
  };
  for (const Case& c : cases) {
    GuiInput move;
    move.movePointer = true;
    move.x = c.x;
    move.y = c.y;
    Step(move);
    EXPECT_STREQ(HoverName, c.hover) << c.what;
  }
  // An item over an area over a hero: the item, then the area.
  coin->boundingRect = {x - 5, y - 5, x + 5, y + 5};
  bob->boundingRect = {x - 5, y - 5, x + 5, y + 5};
  GuiInput move;
  move.movePointer = true;
  move.x = x;
  move.y = y;
  Step(move);
  EXPECT_EQ(FindObjectUnderMouse(), coin);
  *coin->place = 1;  // owned: not pointable
  EXPECT_EQ(FindObjectUnderMouse(), sign);
  sign->enabled = 0;
  EXPECT_EQ(FindObjectUnderMouse(), bob);
  bob->combat.dying = 1;
  EXPECT_EQ(FindObjectUnderMouse(), nullptr);
}

TEST_F(AdventureScreen, AClickWalksTheHeroWithAMarkerAndASound) {
  Click(200, 400);
  EXPECT_EQ(Markers(), "green");
  EXPECT_EQ(Calls(seams, "StartSound"), "StartSound(setway, 0 0 0, 1)");
  EXPECT_GT(StepUntilIdle(), 0);
  int32_t px = 0, py = 0;
  ann->WalkMapPoint(&px, &py);
  EXPECT_NEAR(px, 200, 8);
  EXPECT_NEAR(py, 400, 8);
  // Beyond the walk map the walk cannot start: the red marker and the other sound.
  seams.Clear();
  Click(600, 460);
  EXPECT_EQ(Calls(seams, "StartSound"), "StartSound(setway-wrong, 0 0 0, 1)");
  EXPECT_NE(Markers().find("red"), std::string::npos);
  // Points off the screen never walk, negative ones neither.
  seams.Clear();
  for (auto [x, y] : {std::pair{-1, 100}, {100, -3}, {640, 10}, {10, 480}}) WalkToPoint(x, y);
  EXPECT_EQ(Calls(seams, "StartSound"), "");
}

TEST_F(AdventureScreen, ClickingAHeroSelectsItAndClickingTheSelectedOneWalksIt) {
  Click(int16_t(bob->boundingRect.left + 3), int16_t(bob->boundingRect.top + 3));
  EXPECT_EQ(SelectedHero(), bob);
  EXPECT_EQ(Calls(seams, "StartSound"), "StartSound(selecthero, 0 0 0, 1)");
  seams.Clear();
  Click(int16_t(bob->boundingRect.left + 3), int16_t(bob->boundingRect.top + 3));
  EXPECT_EQ(SelectedHero(), bob);
  EXPECT_EQ(Calls(seams, "StartSound"), "StartSound(setway, 0 0 0, 1)");
  // With walkMode 1 only nameID 20 may be taken.
  walkMode = 1;
  Click(int16_t(ann->boundingRect.left + 3), int16_t(ann->boundingRect.top + 3));
  EXPECT_EQ(SelectedHero(), ann);
  Click(int16_t(bob->boundingRect.left + 3), int16_t(bob->boundingRect.top + 3));
  EXPECT_EQ(SelectedHero(), ann);
  walkMode = 0;
}

TEST_F(AdventureScreen, TheDoorsLevelSwitchRunsWhenTheHeroArrives) {
  int16_t x = 0, y = 0;
  AreaCentre("door", &x, &y);
  Click(x, y);
  EXPECT_TRUE(Notes().empty());  // on the way
  EXPECT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(Notes(), std::vector<std::string>{"door.LevelSwitch"});
  // Examining a plain walk area (funcID 2) queues the examine; clicking it only walks.
  AreaCentre("ground", &x, &y);
  seams.Clear();
  Click(x, y);
  EXPECT_EQ(Calls(seams, "StartSound"), "StartSound(setway, 0 0 0, 1)");
}

TEST_F(AdventureScreen, ExaminingTheSignShowsItsVerbAndUseRowsAndRunsTheChosenOne) {
  int16_t x = 0, y = 0;
  AreaCentre("sign", &x, &y);
  Click(x, y, 2);
  ASSERT_GT(StepUntilIdle(), 0);
  GUI_ExamineProc& examine = Screens().examine;
  ASSERT_EQ(CurrentGuiProc, &examine);
  EXPECT_STREQ(examine.text, "An old sign over the road.");
  ASSERT_EQ(examine.rowCount, 3);
  char label[64];
  EXPECT_STREQ(examine.RowLabel(0, label, sizeof label), "Open");
  EXPECT_STREQ(examine.RowLabel(1, label, sizeof label), "Use Key");
  EXPECT_STREQ(examine.RowLabel(2, label, sizeof label), "Close");
  // The use row's tooltip is its label.
  const PortRect& use = examine.rows[1];
  GuiInput over;
  over.movePointer = true;
  over.x = int16_t(use.left + 5);
  over.y = int16_t(use.top + 5);
  Step(over);
  EXPECT_STREQ(HoverName, "Use Key");
  // Pressed on one row and released over another: nothing.
  GuiInput press = over;
  press.buttonsDown = 1;
  Step(press);
  GuiInput release;
  release.movePointer = true;
  release.x = int16_t(examine.rows[0].left + 5);
  release.y = int16_t(examine.rows[0].top + 5);
  release.buttonsUp = 1;
  Step(release);
  EXPECT_EQ(CurrentGuiProc, &examine);
  const PortRect& open = examine.rows[0];
  Click(int16_t(open.left + 5), int16_t(open.top + 5));
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  StepUntilIdle();
  EXPECT_EQ(Notes(), std::vector<std::string>{"sign.Open ann"});
  // Using the key from the same screen calls "UseItem".
  Click(x, y, 2);
  StepUntilIdle();
  Click(int16_t(examine.rows[1].left + 5), int16_t(examine.rows[1].top + 5));
  StepUntilIdle();
  EXPECT_EQ(Notes().back(), "sign.UseItem key ann");
}

TEST_F(AdventureScreen, ObjectsWithoutOptionsShowOneRowAndTheBoxFitsItsText) {
  *ground->funcID = -1;  // no verb
  OpenExamine(*ground, 0);
  GUI_ExamineProc& examine = Screens().examine;
  ASSERT_EQ(CurrentGuiProc, &examine);
  EXPECT_EQ(examine.rowCount, 1);
  char label[64];
  EXPECT_STREQ(examine.RowLabel(0, label, sizeof label), "Nothing to do");
  // Esc closes it.
  examine.Close();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_STREQ(ExamineVerb(1), "Open");
  EXPECT_STREQ(ExamineVerb(17), "Down");
  EXPECT_STREQ(ExamineVerb(5), "");
  // The examined object deleted: the screen closes at the tick.
  OpenExamine(*coin, 0);
  ASSERT_EQ(CurrentGuiProc, &examine);
  EXPECT_STREQ(examine.text, "A small coin.");
  coin->to_kill = 1;
  Step();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
}

TEST_F(AdventureScreen, TheContainersTakeAllGivesItsItemsToTheHeroAndEmptiesIt) {
  OpenExamine(*chest, 30);
  GUI_ExamineBoxProc& box = Screens().examineBox;
  ASSERT_EQ(CurrentGuiProc, &box);
  EXPECT_EQ(box.rowCount, 2);
  EXPECT_EQ(box.slots[0].itemCount, 2);  // "nothing" is no item
  EXPECT_EQ(box.slots[0].quantity, 2);
  // The delay: no input is taken for 30 ticks.
  const PortRect takeAll = box.buttons[0];
  for (int i = 0; i < 28; ++i) Step();
  Click(int16_t(takeAll.left + 2), int16_t(takeAll.top + 2));  // pressed at the delay's end
  EXPECT_EQ(CurrentGuiProc, &box);
  Click(int16_t(takeAll.left + 2), int16_t(takeAll.top + 2));
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  for (const char* name : {"gem", "ring", "coin"}) {
    auto* item = static_cast<Item*>(FindObjectByName(name));
    EXPECT_STREQ(item->ownerName, "ann") << name;
    EXPECT_EQ(*item->place, 1) << name;
  }
  EXPECT_EQ(IntOf(*chest, "funcID"), 2);
  EXPECT_EQ(IntOf(*chest, "cnt_itm"), 0);
  EXPECT_EQ(Calls(seams, "StartSound(invgive"), "StartSound(invgive, 0 0 0, 1)");
  // Emptied, it opens as a plain object.
  OpenExamine(*chest, 0);
  EXPECT_EQ(CurrentGuiProc, &Screens().examine);
}

TEST_F(AdventureScreen, TakingOneCheckedSlotLeavesTheOtherInTheContainer) {
  OpenExamine(*chest, 0);
  GUI_ExamineBoxProc& box = Screens().examineBox;
  box.slots[1].selected = 1;
  box.TakeSelectedItems();
  EXPECT_STREQ(static_cast<Item*>(FindObjectByName("coin"))->ownerName, "ann");
  EXPECT_STRNE(static_cast<Item*>(FindObjectByName("gem"))->ownerName, "ann");
  EXPECT_EQ(IntOf(*chest, "funcID"), 7);
}

TEST_F(AdventureScreen, TheSafesEighthDigitHandsTheCodeToCheckCodeWithoutLeadingZeros) {
  OpenSafeGui();  // the recorder only notes the seam's call
  GUI_SafeProc& pad = Screens().safe;
  ASSERT_EQ(CurrentGuiProc, &pad);
  EXPECT_EQ(pad.previous, &Screens().adventure);
  auto keyAt = [&](int32_t index) { return KeyAt(pad, index); };
  // 9, back, clear on an empty code, then 0 0 0 0 1 2 3 4.
  Click(keyAt(8));
  EXPECT_STREQ(pad.code, "9");
  Click(keyAt(9));
  Click(keyAt(11));
  Click(keyAt(11));
  EXPECT_STREQ(pad.code, "");
  // Pressed and released outside the pad: nothing.
  Click(5, 5);
  EXPECT_STREQ(pad.code, "");
  for (int32_t key : {10, 10, 10, 10, 0, 1, 2}) Click(keyAt(key));
  EXPECT_STREQ(pad.code, "0000123");
  Click(keyAt(3));
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_EQ(Notes(), std::vector<std::string>{"CheckCode 1234"});
  EXPECT_EQ(ExamineBoxExtraDelay, 60);
}

TEST_F(AdventureScreen, TheSafesCodeOpensTheContainerTheScriptMakesAfterNinetyTicks) {
  OpenSafeGui();  // the recorder only notes the seam's call
  GUI_SafeProc& pad = Screens().safe;
  std::strcpy(pad.code, "0000004");
  Click(KeyAt(pad, 1));  // digit 2; the hero's queued action opens the box
  EXPECT_EQ(IntOf(*safe, "funcID"), 7);
  ASSERT_EQ(CurrentGuiProc, &Screens().examineBox);
  EXPECT_EQ(Screens().examineBox.delay, 90);
  EXPECT_EQ(ExamineBoxExtraDelay, 0);
  for (int i = 0; i < 89; ++i) Step();
  EXPECT_EQ(Screens().examineBox.delay, 1);
}

TEST_F(AdventureScreen, GivingTheKeyToBobAndUsingItOnTheSign) {
  // Giving: to the selected hero itself nothing happens and the screen stays; to bob it goes.
  OpenAdvGive(key);
  ASSERT_EQ(CurrentGuiProc, &Screens().advGive);
  Click(int16_t(ann->boundingRect.left + 3), int16_t(ann->boundingRect.top + 3));
  EXPECT_EQ(CurrentGuiProc, &Screens().advGive);
  Click(int16_t(bob->boundingRect.left + 3), int16_t(bob->boundingRect.top + 3));
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  EXPECT_STREQ(key->ownerName, "bob");
  // Using: a click on the sign walks the hero there; the use runs on arrival.
  OpenAdvUse(key);
  ASSERT_EQ(CurrentGuiProc, &Screens().advUse);
  int16_t x = 0, y = 0;
  AreaCentre("sign", &x, &y);
  GuiInput over;
  over.movePointer = true;
  over.x = x;
  over.y = y;
  Step(over);
  EXPECT_STREQ(Screens().advUse.caption, "Not Defined Sign");  // text 523 is not in this table
  Click(x, y);
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
  StepUntilIdle();
  EXPECT_EQ(Notes(), std::vector<std::string>{"sign.UseItem key ann"});
  // The item marked for deletion closes the use screen at the tick.
  OpenAdvUse(key);
  key->to_kill = 1;
  Step();
  EXPECT_EQ(CurrentGuiProc, &Screens().adventure);
}

TEST_F(AdventureScreen, ACountedItemIsGivenThroughTheGiveWindow) {
  Item* coins = MakeItem(
      "coins", 54, "function init() { place = 1; type = 10; counter = 5; Owner = \"ann\"; };");
  OpenAdvGive(coins);
  ASSERT_EQ(CurrentGuiProc, &Screens().advGive);
  Step(ClickAt(int16_t(bob->boundingRect.left + 3), int16_t(bob->boundingRect.top + 3)));
  EXPECT_EQ(CurrentGuiProc, &Screens().giveMan);
  EXPECT_EQ(Screens().giveMan.Receiver(), bob);
  EXPECT_STREQ(coins->ownerName, "ann");  // nothing moved yet
}

}  // namespace
