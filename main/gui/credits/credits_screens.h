// The credits (game mode 6) and the end of the demo (game mode 5, or inside a level). Their
// operations come with the credits.
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class GUI_Credits : public GUI_Proc {};
class GUI_DemoEND : public GUI_Proc, public StackedScreen {
 public:
  using GUI_Proc::Open;
  // standalone 1: the game mode of its own; 0: inside the level.
  void Open(int32_t standalone);
  int32_t standalone = 0;
};
