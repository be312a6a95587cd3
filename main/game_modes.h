// What the game asks of the main loop's mode stack (main_loop.h): the interface opens a screen
// over the one running (the inventory, the menu, the credits) and closes it again. The request
// takes effect at the loop's next pass.
#pragma once

#include <cstdint>

enum GameMode : int32_t {
  MODE_NONE = 0,
  MODE_LEVEL = 1,
  MODE_INVENTORY = 2,
  MODE_MENU = 3,
  MODE_DEMO_END = 5,
  MODE_CREDITS = 6,
};

constexpr int32_t kNoModeRequest = -1;
constexpr int32_t kPopModeRequest = -2;

void PushGameMode(int32_t mode);
void PopGameMode();
// Set: the main loop ends after this pass (the menu's quit, the end of the demo in a level).
extern uint32_t QuitRequested;
