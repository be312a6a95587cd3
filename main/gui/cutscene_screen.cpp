/*
 * Makes the cutscene screen current with the automatic camera switched back on, then follows the
 * party while it stays on.
 */
#include "main/gui/cutscene_screen.h"

#include "main/gameobj/gameobj/level.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_system.h"

void GUI_AdvCutscene::Open() {
  previous = CurrentGuiProc;
  AutoCameraOff = 0;
  CurrentGuiProc = this;
}

void GUI_AdvCutscene::FollowCamera() {
  if (AutoCameraOff == 0) FollowPartyCamera(1);
}

void OpenAdvCutscene() { Screens().cutscene.Open(); }
