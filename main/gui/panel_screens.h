// The panels: hero statistics (hero_stats.h), weapon skills (weapon_skill.h), the give window
// (give_man.h) and the game box's item list, whose operations come with the game box.
#pragma once

#include "main/gui/give_man.h"
#include "main/gui/gui_proc.h"
#include "main/gui/hero_stats.h"
#include "main/gui/weapon_skill.h"

class GUI_ItemList : public GUI_Proc {
 public:
  void Close();
};
