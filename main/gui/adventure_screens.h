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

constexpr int32_t kTargetCaptionSize = 100;

// Opened over another screen with the item being given or used (by id, opened by the game
// box's item list): the pointer carries the item's icon, a left click on a target completes
// the action, a right click closes. Both close when the item is marked for deletion.
class GUI_AdvGive : public GUI_Proc, public StackedScreen {
 public:
  int32_t Update() override;
  void Draw() override;
  void Tick() override;
  void FollowCamera() override { AdventureFollowCamera(); }
  void Close();
  int32_t itemId = -1;
  char caption[kTargetCaptionSize] = {};
};
class GUI_AdvUse : public GUI_Proc, public StackedScreen {
 public:
  int32_t Update() override;
  void Draw() override;
  void Tick() override;
  void FollowCamera() override { AdventureFollowCamera(); }
  void Close();
  int32_t itemId = -1;
  char caption[kTargetCaptionSize] = {};
};

// Debug mode only: 'q' and 'w' held with a click place the party at the clicked point, 'd'
// opens the end of the demo inside the level.
void AdventureHotkeys();
// 'i' opens the selected hero's inventory, 'g' the item list for giving (each while its
// game-box spot is enabled).
void AdventureItemKeys();
