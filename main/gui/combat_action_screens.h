// The combat actions: push, facing, give and use. Their operations come with the combat
// screens.
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class GUI_CmbPush : public GUI_Proc, public StackedScreen {};
class GUI_CmbFacing : public GUI_Proc, public StackedScreen {};
class GUI_CmbGive : public GUI_Proc, public StackedScreen {
 public:
  int32_t itemId = -1;
};
class GUI_CmbUse : public GUI_Proc, public StackedScreen {
 public:
  int32_t itemId = -1;
};
