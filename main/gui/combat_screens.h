// The combat screen (the player's turn) and the attack screen. Their operations come with the
// combat screens.
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class GameObject;

class GUI_CombatProc : public GUI_Proc {
 public:
  void Open() override;
};

class GUI_CmbAttack : public GUI_Proc, public StackedScreen {
 public:
  void OpenWithWeapon(GameObject* weapon);
  int32_t weaponId = -1;
};
