// The monsters' turn and the wait for the player's actions to end. Their operations come with
// the combat screens.
#pragma once

#include "main/gui/gui_proc.h"

class GUI_MonstersTask : public GUI_Proc {};
class GUI_CmbWaitForEnd : public GUI_Proc {};
