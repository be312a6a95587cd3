// The end of a combat: victory, game over and the combat report. Their operations come with the
// combat screens.
#pragma once

#include "main/gui/gui_proc.h"

class GUI_CmbVictory : public GUI_Proc {};
class GUI_CmbGameOver : public GUI_Proc {};
class GUI_CombatRaport : public GUI_Proc {};
