// The examine screens, opened by a hero's examine action over the adventure (or combat)
// screen: an object's description with up to five action buttons (verbs of its script, or
// items a hero owns to use on it) and a close button; and a container's contents (funcID 7 with
// "cnt_itm" slots "itm_1".."itm_N" of item names) with check boxes and take all, take and close.
#pragma once

#include <cstdint>

#include "core/ozz_amiga/port.h"
#include "main/gui/gui_proc.h"

class GameObject;
class Sprite;

constexpr int32_t kExamineOptions = 5;
constexpr int32_t kExamineTextSize = 1000;
constexpr int32_t kContainerSlots = 32;      // "cnt_itm" counts up to this many (more: logged)
constexpr int32_t kContainerSlotItems = 12;  // items kept per slot
constexpr int32_t kUseOptionBase = 1000;     // option 1000 + i: the item of "use_item_<i>"

class GUI_ExamineProc : public GUI_Proc, public StackedScreen {
 public:
  void OpenFor(GameObject& object);
  int32_t Update() override;
  void Draw() override;
  void Tick() override;
  void FollowCamera() override;
  void Close();
  // The label of row j: a verb's text, "use <item>", or the closing row's.
  const char* RowLabel(int32_t row, char* out, size_t capacity) const;

  PortRect rows[kExamineOptions + 1] = {};
  int32_t options[kExamineOptions] = {};
  int32_t optionItemIds[kExamineOptions] = {};
  int32_t rowCount = 0, optionCount = 0;
  int32_t hoveredRow = -1, pressedRow = -1;
  Sprite* box = nullptr;
  int32_t objectId = -1;
  char text[kExamineTextSize] = {};
  int32_t boxX = 0, boxY = 0, textHeight = 0;

 private:
  void FindOptions(GameObject& object);
  void PlaceBox();
  void QueueOption(int32_t row);
};

struct ContainerSlot {
  uint8_t content = 0, selected = 0;
  int32_t itemCount = 0, quantity = 0;
  int32_t itemIds[kContainerSlotItems] = {};
};

class GUI_ExamineBoxProc : public GUI_Proc, public StackedScreen {
 public:
  void OpenFor(GameObject& object, int32_t delay);
  int32_t Update() override;
  void Draw() override;
  void Tick() override;
  void FollowCamera() override;
  void Close();
  // Moves the selected slots' items to the selected hero; an emptied container becomes funcID
  // 2 with no slots.
  void TakeSelectedItems();

  PortRect buttons[3] = {};
  static constexpr PortRect kIconRect = {47, 8, 140, 60};
  static constexpr PortRect kCheckRect = {12, 24, 31, 44};
  int32_t delay = 0;
  int32_t hoveredButton = -1, pressedButton = -1;
  Sprite* box = nullptr;
  int32_t objectId = -1;
  int32_t boxX = 0, boxY = 0;
  int32_t slotCount = 0, rowCount = 0;
  ContainerSlot slots[kContainerSlots] = {};

 private:
  bool ClickCheckBox();
  void ClickButton(int32_t button);
  void DrawSlot(const ContainerSlot& slot, int32_t x, int32_t y) const;
};

// A container (funcID 7 with slots) opens its box after `delay` ticks, anything else its
// description.
void OpenExamine(GameObject& object, int32_t delay);
void OpenExamineBox(GameObject& object, int32_t delay);
// The verb button's script function ("Open", "Close", ...), empty for an unknown verb.
const char* ExamineVerb(int32_t verb);
// Extra ticks for the next container box a verb action opens; the safe sets it.
extern int32_t ExamineBoxExtraDelay;
