// The panels: hero statistics (hero_stats.h), weapon skills (weapon_skill.h), the game box's
// item list and the give window. The last two's operations come with the game box.
#pragma once

#include "main/gui/gui_proc.h"
#include "main/gui/hero_stats.h"
#include "main/gui/weapon_skill.h"

class GUI_ItemList : public GUI_Proc {
 public:
  void Close();
};
class GUI_GiveMan : public GUI_Proc {};
