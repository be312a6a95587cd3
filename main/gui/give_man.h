// The give window: how many pieces of an item one hero hands to another, then give or cancel.
// The adventure and combat give screens open it as a screen of its own (it returns to the one
// it was opened over); the inventory opens it in inventory mode and drives it itself. Heroes
// and the item are held by id: one that is gone closes the window without moving anything.
#pragma once

#include <cstdint>

#include "core/ozz_amiga/port.h"
#include "main/gui/gui_proc.h"

class Fighter;
class Item;
class Sprite;

class GUI_GiveMan : public GUI_Proc, public StackedScreen {
 public:
  static constexpr int32_t kButtons = 4;
  enum Button : int32_t { kMinus = 0, kPlus, kGive, kCancel };

  using GUI_Proc::Open;
  // inventoryMode 1: not made current, the inventory calls Update and Draw.
  void Open(Fighter* giver, Fighter* receiver, Item* item, int32_t inventoryMode);
  // 2 when the window closed itself in this tick, else 0.
  int32_t Update() override;
  void Draw() override;
  void FollowCamera() override;
  // Moves the chosen amount, then closes.
  void Transfer();
  void Close();

  Fighter* Giver() const;
  Fighter* Receiver() const;
  Item* GivenItem() const;
  // Button i's rectangle on the screen.
  PortRect ButtonRect(int32_t button) const;

  bool open = false;
  Sprite* sprite = nullptr;
  int32_t available = 0;
  int32_t amount = 1;
  uint8_t inventoryMode = 0;
  int32_t itemId = -1, giverId = -1, receiverId = -1;
  int32_t x = 260, y = 140;
  int32_t pressed = -1;
  int32_t hovered = -1;

 private:
  void TransferCounted(Fighter& giver, Fighter& receiver, Item& item);
  void TransferObjects(Fighter& giver, Fighter& receiver, Item& item);
};
