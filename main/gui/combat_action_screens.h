// The combat actions other than walking and attacking: push, facing, give and use. Each opens
// over the combat screen (or the game box), shows a cross of the hero's cell and its four edge
// neighbours, acts on a left click and returns to the screen it was opened over; a right click
// closes it (the same tick's left click still acts).
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class GameObject;
class Item;

constexpr int32_t kTargetTextSize = 100;

class GUI_CmbActionScreen : public GUI_Proc, public StackedScreen {
 public:
  void DrawScene() override;
  void FollowCamera() override;
  char targetText[kTargetTextSize] = {};

 protected:
  // The cross's colour, and whether the hover area shows.
  virtual const uint8_t* CrossColour() const;
  virtual bool ShowsHoverArea() const { return false; }
  virtual void DrawAfterCross() {}
};

class GUI_CmbPush : public GUI_CmbActionScreen {
 public:
  void Open() override;
  int32_t Update() override;
  void Draw() override;
};

class GUI_CmbFacing : public GUI_CmbActionScreen {
 public:
  void Open() override;
  int32_t Update() override;
  void Draw() override;

 protected:
  const uint8_t* CrossColour() const override;
  void DrawAfterCross() override;
};

// Give and use hold their item by id: one removed meanwhile closes the screen.
class GUI_CmbItemScreen : public GUI_CmbActionScreen {
 public:
  void Tick() override;
  Item* CurrentItem() const;
  int32_t itemId = -1;

 protected:
  bool ShowsHoverArea() const override { return true; }
  // The hovered hero (a game-box portrait or the grid's occupant) and its hover area.
  GameObject* HoverTarget();
  void DrawItemPointer(int32_t frame, int32_t sizeFrame) const;
};

class GUI_CmbGive : public GUI_CmbItemScreen {
 public:
  int32_t Update() override;
  void Draw() override;
};

class GUI_CmbUse : public GUI_CmbItemScreen {
 public:
  int32_t Update() override;
  void Draw() override;
};

void OpenCmbFacing();
// 1 while the facing screen is current.
int32_t IsFacingScreenCurrent();
// Whether the cell shares an edge with (col, row), lies in the grid and is usable.
bool IsFacingCell(int32_t col, int32_t row, int32_t cellCol, int32_t cellRow);
// The inset of the facing arrows for the phase.
float FacingArrowInset(float phase);
