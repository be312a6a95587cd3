// The adventure screens: exploring a location, and giving or using an item there. Their
// operations come with the adventure screens; until then they follow the selected hero with the
// view and take no input.
#pragma once

#include <cstdint>

#include "main/gui/gui_camera.h"
#include "main/gui/gui_proc.h"

class GUI_AdventureProc : public GUI_Proc {
 public:
  void FollowCamera() override { AdventureFollowCamera(); }
  int32_t idleCounter = 0;
  int32_t hoveredId = -1;  // the object under the pointer, by id
};

// Opened over another screen with the item being given or used (by id).
class GUI_AdvGive : public GUI_Proc, public StackedScreen {
 public:
  void FollowCamera() override { AdventureFollowCamera(); }
  int32_t itemId = -1;
};
class GUI_AdvUse : public GUI_Proc, public StackedScreen {
 public:
  void FollowCamera() override { AdventureFollowCamera(); }
  int32_t itemId = -1;
};
