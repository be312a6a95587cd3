// The interface's utilities: rectangles and centring, the item tooltip's three forms, the two
// heroes' special items, stacked items and an owner's item, the ".inf" lookup with its blank
// rule and its failure, the next hero and the cell distance, the auto-scroll window's steps,
// retirement and round trip, and the selection marker's trains.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_utils/auto_scroll_window.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/inf_text.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/data_file_writer.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gui_files.h"
#include "tests/support/object_scripts.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/test_fighters.h"
#include "tests/support/weapon_script.h"

namespace {

class GuiUtils : public GameObjectTest {
 protected:
  void TearDown() override {
    LanguageDataFile.Close();
    GameObjectTest::TearDown();
  }
  TestHero* Hero(const std::string& name, int32_t nameId) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    hero->nameID = nameId;
    LinkObjectAtHead(hero);
    return hero;
  }
  template <class T = Item>
  T* MakeItem(const std::string& name, int32_t nameId, int32_t type, const char* owner = "n/a") {
    auto* item = new T(Script(name, ItemScriptText()));
    item->nameID = nameId;
    *item->type = type;
    snprintf(item->ownerName, sizeof item->ownerName, "%s", owner);
    LinkObjectAtHead(item);
    return item;
  }
  static void Language(const std::vector<DataFileFixtureEntry>& entries) {
    LanguageDataFile.Close();
    WriteFixtureFile("lang.dat", DataFileImage(entries));
    ASSERT_EQ(LanguageDataFile.Open("lang.dat", nullptr, 0), 1);
  }
};

TEST(GuiRects, EdgesAreInsideAndCentringTruncatesTowardsZero) {
  const PortRect r = {10, 20, 30, 40};
  const struct {
    int32_t x, y, inside;
  } points[] = {{10, 20, 1}, {30, 40, 1}, {20, 30, 1}, {9, 30, 0},
                {31, 30, 0}, {20, 19, 0}, {20, 41, 0}};
  for (const auto& p : points) EXPECT_EQ(PointInRect(r, p.x, p.y), p.inside) << p.x << "," << p.y;
  int32_t x = 0, y = 0;
  CentreInRect(r, 5, 4, &x, &y);
  EXPECT_EQ(x, 10 + 7);  // (20 - 5) / 2
  EXPECT_EQ(y, 20 + 8);
  CentreInRect(r, 25, 25, &x, &y);  // larger than the rectangle: -5 / 2 is -2
  EXPECT_EQ(x, 10 - 2);
  EXPECT_EQ(y, 20 - 2);
  // A null sprite draws nothing (no display needed).
  DrawFrameCentredInRect(r, nullptr, 0);
  DrawShadowCentredInRect(r, nullptr, 0);
  DrawFrameCentredAt(nullptr, 5, 5, 0);
}

// A healing item shows its hit points, a weapon the hero has a skill level in shows the level
// (a hero's weapon it has no entry for counts level 1, one switched off level 0 shows the plain
// name, a non-hero fighter has level 10), anything else the plain name. A text too long for the
// tooltip is cut.
TEST_F(GuiUtils, TheItemTooltipFollowsTheItemsKind) {
  Language({{"string.tab", "5=Medikit\n6=Pistol\n7=Rope\n576= hp\n577=skill \n8=" +
                               std::string(300, 'x') + "\n"}});
  LoadStrArray("string.tab");
  TestHero* hero = Hero("hero", 20);
  Fighter* monster = new Fighter(Script("monster", FighterScriptBuilder().Text()));
  LinkObjectAtHead(monster);
  Item* medikit = MakeItem("medikit", 5, 20);
  *medikit->hp = 25;
  auto* pistol = new Weapon(Script("pistol", WeaponScriptText({.nameId = 6})));
  pistol->nameID = 6;
  LinkObjectAtHead(pistol);
  Item* rope = MakeItem("rope", 7, 0);
  Item* longName = MakeItem("long", 8, 0);
  struct Case {
    GameObject* item;
    Fighter* fighter;
    int32_t level;  // the hero's stored level of the pistol; -1 none
    const char* tooltip;
  };
  const Case cases[] = {
      {medikit, hero, -1, "Medikit<cyan> +25 hp"},
      {pistol, hero, -1, "Pistol<yellow> skill 1"},
      {pistol, hero, 4, "Pistol<yellow> skill 4"},
      {pistol, hero, 0, "Pistol"},
      {pistol, monster, -1, "Pistol<yellow> skill 10"},
      {rope, hero, -1, "Rope"},
  };
  for (const Case& c : cases) {
    hero->weaponSkillCnt = 0;
    if (c.level >= 0) hero->SetWeaponSkillLevel(6, c.level);
    HoverName[0] = '\0';
    SetItemTooltip(c.item, c.fighter);
    EXPECT_STREQ(HoverName, c.tooltip);
  }
  SetItemTooltip(longName, hero);
  EXPECT_EQ(strlen(HoverName), size_t(kHoverNameSize - 1));
  strcpy(HoverName, "kept");
  SetItemTooltip(nullptr, hero);
  SetItemTooltip(rope, nullptr);
  EXPECT_STREQ(HoverName, "kept");
}

TEST_F(GuiUtils, SpecialItemsStackedItemsAndAnOwnersItem) {
  const struct {
    int32_t hero, item, answer;
  } special[] = {{24, 98, 0},   {29, 98, 1}, {29, 1029, 1}, {24, 1037, 1},
                 {24, 1023, 0}, {20, 34, 0}, {29, 35, 0}};
  for (const auto& s : special)
    EXPECT_EQ(IsItemInHeroList(s.hero, s.item), s.answer) << s.hero << " " << s.item;
  // The game's interface answers the same.
  EXPECT_EQ(Gui().IsItemInHeroList(29, 98), 1);
  Item* clip = MakeItem("clip", 40, 10, "ann");
  Item* knife = MakeItem("knife", 41, 0, "ann");
  Item* rope = MakeItem("rope", 42, 0, "ann");
  Item* otherRope = MakeItem("rope2", 42, 0, "bob");
  EXPECT_EQ(IsStackedItem(nullptr, clip), 1);  // counted
  EXPECT_EQ(IsStackedItem(nullptr, knife), 0);
  EXPECT_EQ(IsStackedItem(nullptr, rope), 0);  // the other rope has another owner
  Item* secondRope = MakeItem("rope3", 42, 0, "ann");
  EXPECT_EQ(IsStackedItem(nullptr, rope), 1);
  EXPECT_EQ(IsStackedItem(nullptr, nullptr), 0);
  // The first from the head of the world list.
  EXPECT_EQ(FindItemOfType(42, "ann"), secondRope);
  EXPECT_EQ(FindItemOfType(42, "bob"), otherRope);
  EXPECT_EQ(FindItemOfType(42, "cid"), nullptr);
  EXPECT_EQ(FindItemOfType(41, nullptr), nullptr);
}

// The line after the key (letter case aside) is the answer, without two leading blanks unless
// the third character is '#' or the line is three characters or shorter; a missing key, or a
// key on the last line, answers empty; a missing file is fatal.
TEST_F(GuiUtils, InfTextsAreTheLineAfterTheirKey) {
  const std::string text = InfFileText({{"ITEM_EXAMINE: 5", "  A rusty key."},
                                        {"ITEM_EXAMINE: 6", "  # not a comment"},
                                        {"ITEM_EXAMINE: 7", "  ab"},
                                        {"ITEM_EXAMINE: 8", "no blanks"}}) +
                           "ITEM_EXAMINE: 9\r\n";
  Language({{"items.inf", text}});
  const std::pair<const char*, const char*> lookups[] = {
      {"ITEM_EXAMINE: 5\n", "A rusty key.\n"},
      {"item_examine: 5\n", "A rusty key.\n"},
      {"ITEM_EXAMINE: 6\n", "  # not a comment\n"},
      {"ITEM_EXAMINE: 7\n", "ab\n"},  // "  ab\n" is five characters
      {"ITEM_EXAMINE: 8\n", "no blanks\n"},
      {"ITEM_EXAMINE: 9\n", ""},
      {"ITEM_EXAMINE: 4\n", ""},
      {"ITEM_EXAMINE: 5", ""},  // a key is a whole line
  };
  for (const auto& [key, answer] : lookups)
    EXPECT_STREQ(LookupInfText("items.inf", key), answer) << key;
  ClearErrorText();
  EXPECT_THROW(LookupInfText("ActiveAreas.inf", "AREA_EXAMINE: 1\n"), Exception);
  EXPECT_NE(strstr(KernelErrorText, "main/gui/gui_utils(189) : ds.kodw == 0"), nullptr)
      << KernelErrorText;
}

// A damaged file: lines longer than the answer's buffer are cut, a file without line ends or
// with a NUL in it gives what it has, never more than the buffer.
TEST_F(GuiUtils, DamagedInfFilesStayInsideTheAnswersBuffer) {
  const std::string longLine(12000, 'y');
  const std::string cases[] = {
      "KEY\r\n" + longLine + "\r\n",
      "KEY\r\n  " + longLine,
      std::string("KEY\r\n  ab\0cd\r\n", 13),
      "KEY",
      std::string(20000, '\n'),
  };
  for (const std::string& file : cases) {
    Language({{"items.inf", file}});
    const char* answer = LookupInfText("items.inf", "KEY\n");
    EXPECT_LT(strlen(answer), size_t(kInfTextSize));
  }
}

TEST_F(GuiUtils, TheNextHeroIsTheFirstOtherOneThatCanStillAct) {
  TestHero* ann = Hero("ann", 10);
  TestHero* bob = Hero("bob", 20);
  TestHero* cid = Hero("cid", 30);
  RefreshHeroList();
  Fighter* hero = ann;
  EXPECT_EQ(SelectNextHero(&hero), 1);
  EXPECT_EQ(hero, bob);
  bob->finish = 1;  // acted
  hero = ann;
  EXPECT_EQ(SelectNextHero(&hero), 1);
  EXPECT_EQ(hero, cid);
  cid->finish = 1;
  hero = ann;
  EXPECT_EQ(SelectNextHero(&hero), 0);
  EXPECT_EQ(hero, ann);
  Fighter* none = nullptr;
  EXPECT_EQ(SelectNextHero(&none), 0);
  EXPECT_EQ(SelectNextHero(nullptr), 0);
}

TEST_F(GuiUtils, TheCellDistanceIsThatOfTheFightersGridCells) {
  CombatGrid.origin = {0.0f, 0.0f, 0.0f};
  CombatGrid.columnAxis = {40.0f, 0.0f, 0.0f};
  CombatGrid.rowAxis = {0.0f, 40.0f, 0.0f};
  TestHero* a = Hero("a", 1);
  TestHero* b = Hero("b", 2);
  const struct {
    float ax, ay, bx, by, distance;
  } cases[] = {{20, 20, 60, 20, 1.0f},
               {20, 20, 60, 60, std::sqrt(2.0f)},
               {5, 5, 35, 35, 0.0f},
               {20, 20, 140, 180, 5.0f}};
  for (const auto& c : cases) {
    *a->x = c.ax;
    *a->y = c.ay;
    *b->x = c.bx;
    *b->y = c.by;
    EXPECT_FLOAT_EQ(FighterCellDistance(*a, *b), c.distance);
  }
}

class AutoScroll : public GuiUtils {
 protected:
  void SetUp() override {
    GuiUtils::SetUp();
    TheBitmapEngine.backgroundWidth = 2000;
    TheBitmapEngine.backgroundHeight = 2000;
    TheBitmapEngine.viewWidth = 640;
    TheBitmapEngine.viewHeight = 480;
    TheBitmapEngine.SetScroll(100, 100);
  }
  void TearDown() override {
    TheBitmapEngine.Free();
    GuiUtils::TearDown();
  }
};

// The point comes to the middle of the view along a quarter sine in 15 steps: each step the
// scroll of the progress before it, the last exactly the target; then the scroller is gone.
TEST_F(AutoScroll, TheViewReachesThePointInFifteenStepsSlowingDown) {
  cAutoScrollWin* scroller = CreateAutoScrollWin(100 + 320 + 300, 100 + 240 + 150);
  AddObject(scroller);
  ASSERT_EQ(scroller->to_kill, 0);
  std::vector<int32_t> xs;
  for (int32_t step = 0; step < 30 && scroller->to_kill == 0; ++step) {
    scroller->PreUpdate();
    xs.push_back(TheBitmapEngine.scrollX);
  }
  ASSERT_GE(xs.size(), 15u);
  ASSERT_LE(xs.size(), 16u);  // the sum of fifteen fifteenths may fall either side of 1
  EXPECT_EQ(xs.back(), 400);
  EXPECT_EQ(TheBitmapEngine.scrollY, 250);
  EXPECT_EQ(xs[0], 100 + int32_t(300.0f * std::sin(1.570796315f / 15.0f)));
  for (size_t i = 1; i + 1 < xs.size(); ++i)
    EXPECT_LE(xs[i + 1] - xs[i], xs[i] - xs[i - 1] + 1) << i;  // slowing down
  DeleteKilledObjects();
  EXPECT_EQ(FindObjectByType(kTypeAutoScrollWin), nullptr);
}

TEST_F(AutoScroll, ANewScrollerRetiresTheOldAndOneWithNothingToDoGoesAtOnce) {
  cAutoScrollWin* first = CreateAutoScrollWin(900, 900);
  AddObject(first);
  cAutoScrollWin* second = CreateAutoScrollWin(1000, 1000);
  EXPECT_EQ(first->to_kill, 1);
  AddObject(second);
  EXPECT_EQ(second->to_kill, 0);
  DeleteKilledObjects();
  // Under two pixels from the scroll: deleted as soon as it is added.
  AddObject(CreateAutoScrollWin(100 + 320 + 1, 100 + 240 + 1));
  int32_t count = 0;
  for (GameObject* o = WorldObjectListHead(); o != nullptr; o = o->next)
    count += o->GetTypeCode() == kTypeAutoScrollWin;
  EXPECT_EQ(count, 1);
}

TEST_F(AutoScroll, ASavedScrollerLoadsBackAndGoesOn) {
  cAutoScrollWin* scroller = CreateAutoScrollWin(900, 700);
  scroller->PreUpdate();
  Written out = Write([&](DStream& t, DStream& b) { scroller->WriteAttributes(t, b); });
  auto* copy = new cAutoScrollWin(nullptr);
  {
    ReadStreams in(out.text, out.blob);
    ASSERT_TRUE(copy->GetVariableManager()->Load(in.text, in.blob, *copy));
  }
  EXPECT_STREQ(copy->GetClassName(), "cAutoScrollWin");
  EXPECT_EQ(copy->GetTypeCode(), 13);
  EXPECT_EQ(copy->dX, scroller->dX);
  EXPECT_EQ(copy->dY, scroller->dY);
  // Floats are saved to six decimals.
  EXPECT_NEAR(copy->SX, scroller->SX, 1e-5f);
  EXPECT_NEAR(copy->SY, scroller->SY, 1e-5f);
  EXPECT_NEAR(copy->camera_move_advance, scroller->camera_move_advance, 1e-5f);
  EXPECT_NEAR(copy->camera_move_speed, scroller->camera_move_speed, 1e-5f);
  delete scroller;
  AddObject(copy);
  for (int32_t step = 0; step < 20 && copy->to_kill == 0; ++step) copy->PreUpdate();
  EXPECT_EQ(TheBitmapEngine.scrollX, 900 - 320);
  EXPECT_EQ(TheBitmapEngine.scrollY, 700 - 240);
}

// Two trains of 25 run around the cell, largest first, 0.08 of an edge a step: laid out on the
// first step of the run, they keep their spacing and follow the cell given at each step.
TEST(SelectionMarker, TwoTrainsRunAroundTheCellAndFollowIt) {
  CombatGrid.origin = {0.0f, 0.0f, 0.0f};
  CombatGrid.columnAxis = {100.0f, 0.0f, 0.0f};
  CombatGrid.rowAxis = {0.0f, 100.0f, 0.0f};
  StepSelectionMarker(0, 0);
  const SelectionParticle* p = SelectionMarkerParticles();
  // Particle k of train A: from corner 0 (1, 0) towards 1 (1, 1), advanced k + 1 times.
  EXPECT_FLOAT_EQ(p[0].size, 10.0f);
  EXPECT_FLOAT_EQ(p[24].size, 46.0f);
  EXPECT_NEAR(p[0].position[0], 100.0f, 1e-3f);
  EXPECT_NEAR(p[0].position[1], 8.0f, 1e-3f);
  EXPECT_EQ(p[0].from, 0);
  // The largest has had 25 advances: the first edge takes 13 (12 x 0.08 then the turn), so it
  // is 12 steps into the second edge, from (1, 1) towards (0, 1).
  EXPECT_EQ(p[24].from, 1);
  EXPECT_EQ(p[24].to, 2);
  EXPECT_NEAR(p[24].position[0], 100.0f - 12 * 8.0f, 1e-2f);
  EXPECT_NEAR(p[24].position[1], 100.0f, 1e-3f);
  // Train B starts on the opposite edge, from (0, 1) towards (0, 0).
  EXPECT_EQ(p[25].from, 2);
  EXPECT_NEAR(p[25].position[0], 0.0f, 1e-3f);
  EXPECT_NEAR(p[25].position[1], 92.0f, 1e-3f);
  for (int32_t i = 0; i < kSelectionParticles; ++i) {
    EXPECT_FLOAT_EQ(p[i].angles[1], -1.5707964f);
    EXPECT_FLOAT_EQ(p[i].angles[2], 1.5707964f);
  }
  // The next step moves every particle once, on the new cell's corners.
  StepSelectionMarker(2, 3);
  EXPECT_NEAR(p[0].position[0], 300.0f, 1e-3f);
  EXPECT_NEAR(p[0].position[1], 300.0f + 16.0f, 1e-3f);
}

}  // namespace
