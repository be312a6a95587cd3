// The panels: hero statistics, weapon skills, the game box's item list and the give window.
// Their operations come with the panels.
#pragma once

#include "main/gui/gui_proc.h"

class GUI_HeroStats : public GUI_Proc {};
class GUI_WeaponSkill : public GUI_Proc {};
class GUI_ItemList : public GUI_Proc {
 public:
  void Close();
};
class GUI_GiveMan : public GUI_Proc {};
