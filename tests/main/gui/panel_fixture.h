// Shared set-up of the panels' tests: the interface on a display of its own (the software
// renderer unless a case asks for GL) with the panels' sprites and texts, heroes with a
// portrait, and ticks whose step is a host's call of a panel's Update, or the interface's own
// dispatch while a panel is the current screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/bitmapengine/sprites.h"
#include "main/gui/gui_system.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_driver.h"
#include "tests/support/gui_files.h"
#include "tests/support/panel_sprites.h"
#include "tests/support/test_fighters.h"

class PanelTest : public GameObjectTest {
 protected:
  // The texts the panels draw: the rows, the level, OK, the bonus line, skill levels, names.
  static GuiDriverData PanelData() {
    GuiDriverData data;
    data.texts = {{350, "Exp"},    {351, "HP"},   {352, "Walk"},  {353, "Luck"}, {354, "Aim"},
                  {355, "Ctr"},    {356, "Rage"}, {360, "Level"}, {512, "OK"},   {574, "Bonus"},
                  {575, "Damage"}, {577, "lvl "}, {20, "Anna"},   {21, "Boris"}, {49, "Pistol"},
                  {42, "Axe"},     {98, "Rifle"}, {70, "Fist"}};
    data.texts.insert(data.texts.end(), {{2002, "Rounds"},
                                         {400, "Key"},
                                         {403, "Rope"},
                                         {300, "Coat"},
                                         {5, "Cancel"},
                                         {556, "Close"},
                                         {557, "Skills"},
                                         {569, "Count"},
                                         {570, "Damage"}});
    data.language = {{"items.inf", InfFileText({{"ITEM_EXAMINE: 400", "  A small brass key."},
                                                {"ITEM_EXAMINE: 49", "  A pistol."}})}};
    data.sprites = PanelSpriteEntries();
    return data;
  }
  void Start(int32_t renderer = 0, const GuiDriverData& data = PanelData()) {
    ASSERT_TRUE(driver.Start(renderer, data));
  }
  // hp and max_hp 30, walk range 5, accuracy 75, luck 10, level 1, rage 0 of 5.
  TestHero* Hero(const std::string& name, int32_t nameId) {
    auto* hero = new TestHero(Script(name, FighterScriptBuilder().Text()));
    hero->nameID = nameId;
    *hero->hp = *hero->max_hp = 30;
    *hero->walk_range = 5;
    *hero->accuracy = 75.0f;
    *hero->luck = 10.0f;
    *hero->level = 1;
    *hero->max_rage = 5;
    hero->sprite = SpriteList().Acquire("portrait.spr");
    LinkObjectAtHead(hero);
    return hero;
  }
  // One tick whose step is the host's Update of the panel; its answer.
  template <class Panel>
  int32_t HostTick(Panel& panel, const GuiInput& input = {}) {
    int32_t answer = -1;
    driver.Tick(input, [&] { answer = panel.Update(); });
    return answer;
  }
  // The sound calls since the last look, in order.
  std::vector<std::string> Sounds() {
    std::vector<std::string> sounds;
    for (const std::string& call : StandInCalls())
      if (call.rfind("StartSound(", 0) == 0 || call.rfind("MusicPlayer::", 0) == 0)
        sounds.push_back(call);
    StandInCalls().clear();
    return sounds;
  }
  static bool Played(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), "StartSound(" + name + ")") != sounds.end();
  }

  GuiDriver driver;
};

// Pixels of the rectangle (right and bottom excluded) that are exactly the colour.
inline int32_t PixelsOf(const std::vector<uint16_t>& picture, int32_t x0, int32_t y0, int32_t x1,
                        int32_t y1, uint16_t colour) {
  int32_t count = 0;
  for (int32_t y = std::max(y0, 0); y < std::min(y1, 480); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, 640); ++x)
      count += picture[size_t(y) * 640 + size_t(x)] == colour;
  return count;
}
