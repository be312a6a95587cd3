// The container box: a container's item slots with check boxes, take all, take and close.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/input.h"
#include "core/input_state.h"
#include "core/mat3.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/examine_screens.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr char kBoxSprite[] = "ebox.spr";
constexpr int32_t kNameFont = 2, kCountFont = 3;
// Items of this type are piles: their amount is in the item's counter, while another item counts
// as one.
constexpr int32_t kCountedType = 10;
constexpr int32_t kTakeAll = 0, kTake = 1;
// Text numbers of the three buttons from top to bottom, in the same order as buttons[]: 0 is
// kTakeAll, 1 is kTake, and the last one only closes the box.
constexpr int32_t kButtonTexts[3] = {8, 9, 5};
constexpr int32_t kEmptiedFunc = 2;

// Clears the fields directly instead of calling Close, which would also make the previous screen
// current.
const StateReset examineBoxReset(ResetLayer::kInterface, [] {
  GUI_ExamineBoxProc& screen = Screens().examineBox;
  if (screen.box != nullptr) SpriteList().Release(screen.box);
  screen.box = nullptr;
  screen.objectId = -1;
  screen.previous = nullptr;
});

// Null when the object has no scripter or the name has no id. The pointer leads to the script's
// own variable, which is how TakeSelectedItems changes it.
int32_t* IntVariable(GameObject& object, const char* name) {
  const int32_t id = FindNameId(name);
  return object.scripter != nullptr && id >= 0 ? object.scripter->FindIntVariable(id) : nullptr;
}

// Script slots count from 1 and the array from 0, so callers pass n + 1: slots[0] comes from
// "itm_1".
std::string SlotName(int32_t n) {
  char name[16];
  snprintf(name, sizeof name, "itm_%d", int(n));
  return name;
}

// Slots keep ids rather than pointers, and each use looks the item up again; an item destroyed or
// marked to_kill while the box is open comes back as null and is passed over.
Item* ItemOf(int32_t id) {
  GameObject* object = FindObjectById(id);
  return object != nullptr && object->IsItem() != 0 && object->to_kill == 0
             ? static_cast<Item*>(object)
             : nullptr;
}

// The slot's items from its comma-separated names; names that are no items are skipped.
void FillSlot(ContainerSlot& slot, const std::string& names) {
  size_t start = 0;
  // With "a,b" (size 3) start goes 0, 2, 4, so the last name needs no comma after it. An empty
  // name, as between two commas, is skipped.
  while (start <= names.size()) {
    size_t comma = names.find(',', start);
    if (comma == std::string::npos) comma = names.size();
    const std::string name = names.substr(start, comma - start);
    start = comma + 1;
    GameObject* object = name.empty() ? nullptr : FindObjectByName(name.c_str());
    if (object == nullptr || object->IsItem() == 0 || slot.itemCount == kContainerSlotItems)
      continue;
    auto& item = static_cast<Item&>(*object);
    // Set only once a real item is found, so a slot whose names lead to no item stays without
    // content and gets no row.
    slot.content = 1;
    slot.itemIds[slot.itemCount++] = item.id;
    // A pile of 30 and one ordinary item in the same slot show as 31.
    slot.quantity += *item.type == kCountedType ? *item.counter : 1;
  }
}

// A missing, zero or negative "cnt_itm" gives no slots; a larger one is cut to kContainerSlots,
// which keeps every later index inside slots[].
int32_t SlotCountOf(GameObject& object) {
  const int32_t* count = IntVariable(object, "cnt_itm");
  const int32_t n = count != nullptr && *count > 0 ? *count : 0;
  if (n > kContainerSlots)
    GlobalLog.Printf("Container %s: %d slots, the first %d kept\n", object.GetName(), int(n),
                     int(kContainerSlots));
  return n < kContainerSlots ? n : kContainerSlots;
}

// A counted item joins the hero's own of its kind; without one, or any other item, it goes to
// the hero.
void GiveToHero(Item& item, Fighter& hero) {
  if (*item.type == kCountedType) {
    Item* own = FindItemOfType(item.nameID, hero.GetName());
    // The search may find this very item; adding it to itself would double the pile and then
    // remove it.
    if (own != nullptr && own != &item) {
      *own->counter += *item.counter;
      item.to_kill = 1;
      return;
    }
  }
  // Owner and place are set together: the examine screen's UseItemOption offers an item only when
  // its place is above 0.
  item.SetOwner(hero.GetName());
  *item.place = 1;
}

int32_t HeroCentreX() {
  const Fighter* hero = SelectedHero();
  if (hero == nullptr) return 320;
  const ObjectRect& r = hero->boundingRect;
  return r.left + (r.right - r.left) / 2;
}

}  // namespace

void OpenExamineBox(GameObject& object, int32_t delay) {
  Screens().examineBox.OpenFor(object, delay);
}

// Order matters: the slots are filled first because the layout needs rowCount, and the sprite is
// acquired before its frame sizes are read. When OpenOver refuses, nothing of the screen's state
// is touched.
void GUI_ExamineBoxProc::OpenFor(GameObject& object, int32_t delay_) {
  if (!OpenOver(*this, *this)) return;
  delay = delay_;
  hoveredButton = pressedButton = -1;
  objectId = object.id;
  slotCount = SlotCountOf(object);
  rowCount = 0;
  for (int32_t n = 0; n < slotCount; ++n) {
    // A fresh slot drops the check mark, ids and quantity left from the container opened before;
    // FillSlot only adds to what is there.
    slots[n] = ContainerSlot{};
    FillSlot(slots[n], ScriptStringVariable(object.scripter, SlotName(n + 1).c_str()));
    if (slots[n].content != 0) ++rowCount;
  }
  // Acquired only when none is held, so the single Release in Close balances it.
  if (box == nullptr) box = SpriteList().Acquire(kBoxSprite);
  const int32_t w0 = box->FrameWidth(0), h0 = box->FrameHeight(0);
  const int32_t h1 = box->frameCount > 1 ? box->FrameHeight(1) : 0;
  const int32_t c = HeroCentreX();
  // The box stands 60 pixels beside the hero, on the side with more room: for a centre of 200 it
  // starts at 260; for 400 and a frame 150 wide it starts at 190 and ends at 340.
  boxX = c <= 320 ? c + 60 : c - w0 - 60;
  // Centres the item rows and three buttons within 440 pixels: two rows of 70 and buttons of 30
  // give (440 - 140 - 90) / 2 = 105.
  boxY = (440 - h0 * rowCount - 3 * h1) / 2;
  const int32_t w1 = box->frameCount > 1 ? box->FrameWidth(1) : 0;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t top = boxY + h0 * rowCount + h1 * k;
    SetRectangle(&buttons[k], boxX, top, boxX + w1 - 1, top + h1 - 1);
  }
}

// Forgets objectId, so whatever still needs the container has to run before this.
void GUI_ExamineBoxProc::Close() {
  if (box != nullptr) SpriteList().Release(box);
  box = nullptr;
  objectId = -1;
  ReturnToPrevious(*this);
}

// Rows are counted only for slots with content, as in Draw: with slots 0 and 2 filled, slot 2 is
// row 1. The two must stay in step, or clicks land on the wrong slot.
bool GUI_ExamineBoxProc::ClickCheckBox() {
  const int32_t h0 = box != nullptr ? box->FrameHeight(0) : 0;
  int32_t row = 0;
  for (int32_t n = 0; n < slotCount; ++n) {
    if (slots[n].content == 0) continue;
    const int32_t top = boxY + h0 * row++;
    const PortRect check = {boxX + kCheckRect.left, top + kCheckRect.top, boxX + kCheckRect.right,
                            top + kCheckRect.bottom};
    if (PointInRect(check, MouseX, MouseY) == 0) continue;
    slots[n].selected = slots[n].selected != 0 ? 0 : 1;
    Sound().StartSound("invselect", ZeroVec3, 1.0f);
    return true;
  }
  return false;
}

void GUI_ExamineBoxProc::ClickButton(int32_t button) {
  Sound().StartSound("selecthero", ZeroVec3, 1.0f);
  // Marks empty slots too, which does no harm because TakeSelectedItems skips them.
  if (button == kTakeAll)
    for (ContainerSlot& slot : slots) slot.selected = 1;
  if (button == kTakeAll || button == kTake) TakeSelectedItems();
  Close();
}

int32_t GUI_ExamineBoxProc::Update() {
  // A delay of 3 ignores input for two updates and accepts it on the third; 0 accepts it at once.
  if (--delay < 0) delay = 0;
  if (delay > 0) return 1;
  if (KeyPressed(kKeyEsc) != 0) {
    Close();
    return 1;
  }
  hoveredButton = -1;
  for (int32_t k = 0; k < 3 && hoveredButton < 0; ++k)
    if (PointInRect(buttons[k], MouseX, MouseY) != 0) hoveredButton = k;
  // A click on a check box is used up here and cannot also press a button.
  if (MouseClicked(kMouseLeft) != 0 && ClickCheckBox()) return 1;
  // The press is only remembered; the button acts on release, and only if the pointer is still
  // over it. Releasing elsewhere forgets the press.
  if (MouseClicked(kMouseLeft) != 0 && pressedButton < 0) pressedButton = hoveredButton;
  if ((MouseHeld & kMouseLeft) == 0) {
    if (hoveredButton >= 0 && hoveredButton == pressedButton) {
      ClickButton(hoveredButton);
      return 1;
    }
    pressedButton = -1;
  }
  if (MouseClicked(kMouseRight) != 0) Close();
  return 1;
}

void GUI_ExamineBoxProc::TakeSelectedItems() {
  Sound().StartSound("invgive", ZeroVec3, 1.0f);
  Sound().StartSound("takeitems1", ZeroVec3, 1.0f);
  GameObject* container = FindObjectById(objectId);
  Fighter* hero = SelectedHero();
  if (container == nullptr || hero == nullptr) return;
  bool anyLeft = false;
  for (int32_t n = 0; n < slotCount; ++n) {
    ContainerSlot& slot = slots[n];
    if (slot.content == 0) continue;
    const std::string name = SlotName(n + 1);
    const int32_t nameId = FindNameId(name.c_str());
    // A slot that is not chosen, or whose variable name has no id, stays in the container and
    // keeps it from being marked as emptied below.
    if (slot.selected == 0 || nameId < 0) {
      anyLeft = true;
      continue;
    }
    for (int32_t i = 0; i < slot.itemCount; ++i)
      if (Item* item = ItemOf(slot.itemIds[i])) GiveToHero(*item, *hero);
    container->scripter->SetVariable(nameId, ScriptValue::String(""));
    slot.content = 0;
  }
  // Only a container with nothing left gets the new "funcID" and a zero count. OpenExamine wants
  // function 7 and a count above 0 for this box, so next time it opens the plain examine screen
  // instead.
  if (anyLeft) return;
  if (int32_t* func = IntVariable(*container, "funcID")) *func = kEmptiedFunc;
  if (int32_t* count = IntVariable(*container, "cnt_itm")) *count = 0;
}

// The caller has checked that box is not null. The first item alone gives the icon and name, while
// the number is the sum over the whole slot; if that item is gone, only the empty frame is drawn.
void GUI_ExamineBoxProc::DrawSlot(const ContainerSlot& slot, int32_t x, int32_t y) const {
  box->Draw(x, y, 0);
  const Item* first = ItemOf(slot.itemIds[0]);
  if (first == nullptr) return;
  const PortRect check = {x + kCheckRect.left, y + kCheckRect.top, x + kCheckRect.right,
                          y + kCheckRect.bottom};
  const PortRect icon = {x + kIconRect.left, y + kIconRect.top, x + kIconRect.right,
                         y + kIconRect.bottom};
  if (first->icon != nullptr) {
    if (slot.selected != 0) DrawFrameCentredInRect(check, box, 3);
    DrawFrameCentredInRect(icon, first->icon, 1);
    DrawShadowCentredInRect(icon, first->icon, 1);
  }
  const uint32_t colour = ScreenColour(192, 210, 210);
  DrawShadowedTextCentred(kNameFont, x + box->FrameWidth(0) / 2, y + 50, GetText(first->nameID),
                          colour, 1);
  char quantity[16];
  snprintf(quantity, sizeof quantity, "%d", int(slot.quantity));
  DrawShadowedText(kCountFont, x + 135, y + 11, quantity, colour, 1);
}

void GUI_ExamineBoxProc::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  DrawSelectionCorners();
  // While the delay runs, neither the box nor the mouse pointer is drawn, matching Update, which
  // takes no input then.
  if (delay > 0 || box == nullptr) return;
  int32_t y = boxY;
  for (int32_t n = 0; n < slotCount; ++n) {
    if (slots[n].content == 0) continue;
    DrawSlot(slots[n], boxX, y);
    y += box->FrameHeight(0);
  }
  for (int32_t k = 0; k < 3; ++k) {
    box->Draw(buttons[k].left, buttons[k].top, 1);
    // The pressed look shows under the same condition that lets a release trigger the button.
    if (pressedButton == k && hoveredButton == k) box->Draw(buttons[k].left, buttons[k].top, 2);
    const int32_t centre = buttons[k].left + (buttons[k].right - buttons[k].left) / 2;
    DrawShadowedTextCentred(kCountFont, centre, buttons[k].top + 11, GetText(kButtonTexts[k]),
                            ScreenColour(192, 210, 210), 1);
  }
  if (const Sprite* mouse = GuiResources().mouse) mouse->Draw(MouseX, MouseY, 0);
}

void GUI_ExamineBoxProc::Tick() {
  const GameObject* object = FindObjectById(objectId);
  // Only the current screen may close itself: Close switches to the previous screen, which would
  // be wrong when this one is not open or another lies over it.
  if (CurrentGuiProc == this && (object == nullptr || object->to_kill != 0)) Close();
}

void GUI_ExamineBoxProc::FollowCamera() { AdventureFollowCamera(); }
