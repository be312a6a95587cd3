// A location built in code for the adventure screens' tests: a 60 x 60 walk map of 8-pixel
// cells on the fixed projection, two heroes of the party ("ann" nameID 20, selected, and "bob"
// nameID 21), active areas of each kind the screen tells apart, an item lying on the floor
// and one that ann owns, a container and a safe, the language's data file with the texts, the
// info files and a dialog, and the input of a test window. Script functions call note(text),
// which AdventureTest::Notes() keeps in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/item.h"
#include "tests/main/gameobj/actor/actor_fixture.h"
#include "tests/support/gui_driver.h"
#include "tests/support/seam_recorder.h"
#include "tests/support/test_fighters.h"

class AdventureTest : public ActorTest {
 public:
  static std::vector<std::string>& Notes();

 protected:
  void SetUp() override;
  void TearDown() override;
  // The test model, the areas' arrow and the walk marker's texture.
  std::vector<DataFileFixtureEntry> CommonEntries() const override;

  // A tick of the interface with the input, then one of every actor.
  void Step(const GuiInput& input = {});
  // A press at the point, then the release in the next tick (buttons: 1 left, 2 right).
  void Click(int16_t x, int16_t y, uint32_t buttons = 1);
  void Click(GuiInput press);
  // Steps until both heroes stand still (at most `limit` ticks); the ticks taken.
  int32_t StepUntilIdle(int32_t limit = 400);
  // The walk markers in the world, their colours in list order ("green red").
  static std::string Markers();
  // The screen point at the centre of an area polygon.
  static void AreaCentre(const char* name, int16_t* x, int16_t* y);
  static std::string Calls(const SeamRecorder& seams, const std::string& prefix);

  TestHero* Hero(const std::string& name, int32_t nameId, int32_t cx, int32_t cy);
  ActiveArea* Area(const std::string& name, const std::string& body);
  Item* MakeItem(const std::string& name, int32_t nameId, const std::string& body);

  GuiDriver input;
  TestHero* ann = nullptr;
  TestHero* bob = nullptr;
  ActiveArea* door = nullptr;    // a level switch with "LevelSwitch"
  ActiveArea* ground = nullptr;  // funcID 2: a plain walk
  ActiveArea* sign = nullptr;    // funcID 1 with "Open" and a use option
  ActiveArea* chest = nullptr;   // a container of two slots
  ActiveArea* safe = nullptr;    // "sejf_are" with "CheckCode"
  Item* coin = nullptr;          // lying on the floor, nameID 50
  Item* key = nullptr;           // ann's, nameID 51
};
