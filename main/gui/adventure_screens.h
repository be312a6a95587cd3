// The adventure screens: exploring a location, and giving or using an item there. The
// adventure screen finds the object under the pointer every tick, walks the selected hero on a
// left click (or selects another hero, or walks to an area or item and queues its action) and
// examines areas and items on a right click; the actions run when the hero arrives
// (DoAdventureAction, adventure_actions.cpp).
#pragma once

#include <cstdint>

#include "main/gui/gui_camera.h"
#include "main/gui/gui_proc.h"

class GameObject;

class GUI_AdventureProc : public GUI_Proc {
 public:
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  void Tick() override;
  void FollowCamera() override { AdventureFollowCamera(); }

  // The object under the pointer in this tick, while it exists.
  GameObject* Hovered() const;
  void HandleMouse();
  void LeftClick();
  void RightClick();

  int32_t idleCounter = 0;  // ticks without input
  int32_t hoveredId = -1;   // the object under the pointer, by id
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

// Debug mode only: 'q' and 'w' held with a click place the party at the clicked point, 'd'
// opens the end of the demo inside the level.
void AdventureHotkeys();
