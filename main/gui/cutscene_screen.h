// The screen that is current while a cutscene plays with the interface off: it takes no input
// and draws nothing, and keeps the party in view unless a scriptlet switched the automatic
// camera off. It is left only through EnableGui or DisableGui.
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class GUI_AdvCutscene : public GUI_Proc {
 public:
  void Open() override;
  void FollowCamera() override;
  GUI_Proc* previous = nullptr;  // kept as the screens do; nothing returns to it
};

// The cutscene screen's Open (the script function GUI_Disable (2), the scriptlet GUI_CUTSCENE).
void OpenAdvCutscene();
