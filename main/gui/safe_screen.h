// The safe's key pad. Its operations come with the adventure screens.
#pragma once

#include "main/gui/gui_camera.h"
#include "main/gui/gui_proc.h"

class GUI_SafeProc : public GUI_Proc, public StackedScreen {
 public:
  void Open() override;
  void FollowCamera() override { AdventureFollowCamera(); }
};
