// The examine screen: an object's description and its action buttons.
#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/input_state.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/examine_screens.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/inf_text.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/objects/sound.h"

constinit int32_t ExamineBoxExtraDelay = 0;

namespace {

constexpr char kBoxSprite[] = "examine_box.spr";
constexpr int32_t kTextFont = 2, kLabelFont = 3, kTextWidth = 140;
constexpr int32_t kRowHeight = 30;
constexpr int32_t kUseText = 4, kCloseText = 5, kOnlyRowText = 6;
// The "funcID" value that, with a "cnt_itm" above 0, makes OpenExamine choose the container box.
constexpr int32_t kContainerFunc = 7;

// A run's end leaves no screen open and no sprite held.
const StateReset examineReset(ResetLayer::kInterface, [] {
  GUI_ExamineProc& screen = Screens().examine;
  if (screen.box != nullptr) SpriteList().Release(screen.box);
  screen.box = nullptr;
  screen.objectId = -1;
  screen.previous = nullptr;
  ExamineBoxExtraDelay = 0;
});

// The number is what an object's "funcID" holds and also the text number of the row's label; the
// function name is what goes into the queued action.
struct Verb {
  int32_t number;
  const char* function;
};
constexpr Verb kVerbs[] = {
    {1, "Open"},    {2, "Close"},    {3, "Take"},      {4, "Use"},
    {10, "TurnOn"}, {11, "TurnOff"}, {12, "SwitchOn"}, {13, "SwitchOff"},
    {14, "PullOn"}, {15, "PullOff"}, {16, "Up"},       {17, "Down"},
};

// Null when the object has no scripter or the name has no id, so callers test the pointer before
// reading.
const int32_t* IntVariable(GameObject& object, const char* name) {
  const int32_t id = FindNameId(name);
  return object.scripter != nullptr && id >= 0 ? object.scripter->FindIntVariable(id) : nullptr;
}

// The key is built from nameID and includes the line end: nameID 12 of an item or fighter looks up
// "ITEM_EXAMINE: 12\n". An object that is no item, fighter or active area has no description.
const char* Description(GameObject& object) {
  char key[48];
  if (object.IsItem() != 0 || object.IsFighter() != 0) {
    snprintf(key, sizeof key, "ITEM_EXAMINE: %d\n", int(object.nameID));
    return LookupInfText("items.inf", key);
  }
  if (object.IsActiveArea() != 0) {
    snprintf(key, sizeof key, "AREA_EXAMINE: %d\n", int(object.nameID));
    return LookupInfText("ActiveAreas.inf", key);
  }
  return "";
}

// An item a hero owns, named by the object's "use_item_<i>".
GameObject* UseItemOption(GameObject& object, int32_t i) {
  char name[16];
  snprintf(name, sizeof name, "use_item_%d", int(i));
  const std::string itemName = ScriptStringVariable(object.scripter, name);
  GameObject* item = itemName.empty() ? nullptr : FindObjectByName(itemName.c_str());
  if (item == nullptr || item->IsItem() == 0) return nullptr;
  // A place of 0 or less means no hero has it, and the option is not offered.
  const int32_t* place = static_cast<Item*>(item)->place;
  return place != nullptr && *place > 0 ? item : nullptr;
}

int32_t HeroCentreX() {
  const Fighter* hero = SelectedHero();
  if (hero == nullptr) return 320;
  const ObjectRect& r = hero->boundingRect;
  return r.left + (r.right - r.left) / 2;
}

bool LeftHeld() { return (MouseHeld & kMouseLeft) != 0; }

}  // namespace

// An empty string for a number the table lacks, such as 5.
const char* ExamineVerb(int32_t verb) {
  for (const Verb& v : kVerbs)
    if (v.number == verb) return v.function;
  return "";
}

void OpenExamine(GameObject& object, int32_t delay) {
  const int32_t* func = IntVariable(object, "funcID");
  const int32_t* slots = IntVariable(object, "cnt_itm");
  if (func != nullptr && *func == kContainerFunc && slots != nullptr && *slots > 0)
    OpenExamineBox(object, delay);
  else
    Screens().examine.OpenFor(object);
}

// Text height and options come before PlaceBox, which sizes the box from textHeight and rowCount.
void GUI_ExamineProc::OpenFor(GameObject& object) {
  if (!OpenOver(*this, *this)) return;
  objectId = object.id;
  hoveredRow = pressedRow = -1;
  // The info file's line end is no part of the text.
  std::string description = Description(object);
  if (!description.empty() && description.back() == '\n') description.pop_back();
  WrapGuiText(kTextFont, kTextWidth, description.c_str(), text, kExamineTextSize, 1000, nullptr);
  textHeight = GuiTextHeight(kTextFont, text);
  FindOptions(object);
  PlaceBox();
  if (box == nullptr) box = SpriteList().Acquire(kBoxSprite);
}

// At most five, in order: the verb of "funcID" (or "funcID<i>"), then the item of
// "use_item_<i>", for i = 0 to 4.
void GUI_ExamineProc::FindOptions(GameObject& object) {
  optionCount = 0;
  for (int32_t& option : options) option = -1;
  // Rows that hold a verb keep -1 here; only item rows get an id.
  for (int32_t& id : optionItemIds) id = -1;
  for (int32_t i = 0; i < kExamineOptions && optionCount < kExamineOptions; ++i) {
    char name[16];
    snprintf(name, sizeof name, i == 0 ? "funcID" : "funcID%d", int(i));
    const int32_t* verb = IntVariable(object, name);
    // A negative value means no verb. With "funcID" 1, a usable "use_item_0" and "funcID1" 2, the
    // options become 1, kUseOptionBase, 2, and rowCount 4.
    if (verb != nullptr && *verb >= 0) options[optionCount++] = *verb;
    // The verb may have taken the last place; without this check the item would be written past
    // the end of both arrays.
    if (optionCount == kExamineOptions) break;
    if (GameObject* item = UseItemOption(object, i)) {
      optionItemIds[optionCount] = item->id;
      // Values from kUseOptionBase up mark an item row; RowLabel and QueueOption tell the two
      // kinds apart by this, so verb numbers must stay below it.
      options[optionCount++] = kUseOptionBase + i;
    }
  }
  // One more row than options: the last one only closes the screen, so there is at least one row.
  rowCount = optionCount + 1;
}

void GUI_ExamineProc::PlaceBox() {
  // Height of the text part in steps of 10 to fit the middle strips: a text 45 high gives 40 + 32
  // = 72, one of 29 or less gives 52. Draw repeats this formula, and both must change together.
  const int32_t t = textHeight > 29 ? (textHeight / 10) * 10 + 32 : 52;
  const int32_t c = HeroCentreX();
  // The rows end at boxX + 158, so c - 218 leaves the same 60 pixels to the hero as on the other
  // side.
  boxX = c < 320 ? c + 60 : c - 218;
  // Centred within 400 pixels: a text part of 52 and two rows give (400 - 52 - 60) / 2 = 144.
  boxY = (400 - t - kRowHeight * rowCount) / 2;
  for (int32_t j = 0; j < rowCount; ++j)
    SetRectangle(&rows[j], boxX + 1, boxY + t + kRowHeight * j + 2, boxX + 158,
                 boxY + t + kRowHeight * j + 30);
}

void GUI_ExamineProc::Close() {
  if (box != nullptr) SpriteList().Release(box);
  box = nullptr;
  objectId = -1;
  ReturnToPrevious(*this);
}

// The result points either to a text from the table or to out, so the caller's buffer must live as
// long as the label is used. An item that has since gone leaves just the "use" text.
const char* GUI_ExamineProc::RowLabel(int32_t row, char* out, size_t capacity) const {
  if (row == rowCount - 1) return GetText(rowCount == 1 ? kOnlyRowText : kCloseText);
  const int32_t option = options[row];
  if (option < kUseOptionBase) return GetText(option);
  GameObject* item = FindObjectById(optionItemIds[row]);
  snprintf(out, capacity, "%s %s", GetText(kUseText), item != nullptr ? GetText(item->nameID) : "");
  return out;
}

int32_t GUI_ExamineProc::Update() {
  if (KeyPressed(kKeyEsc) != 0) {
    Close();
    return 1;
  }
  hoveredRow = -1;
  for (int32_t j = 0; j < rowCount && hoveredRow < 0; ++j)
    if (PointInRect(rows[j], MouseX, MouseY) != 0) hoveredRow = j;
  char label[kHoverNameSize];
  if (hoveredRow >= 0)
    snprintf(HoverName, sizeof HoverName, "%s", RowLabel(hoveredRow, label, sizeof label));
  // The row is remembered on the press and acts on the release, if the pointer is still over it; a
  // release elsewhere cancels.
  if (MouseClicked(kMouseLeft) != 0 && pressedRow < 0) pressedRow = hoveredRow;
  if (!LeftHeld()) {
    if (hoveredRow >= 0 && hoveredRow == pressedRow) {
      Sound().StartSound("selecthero", ZeroVec3, 1.0f);
      // The option is queued before Close, which sets objectId to -1 and would spoil the queued
      // text. The last row queues nothing.
      if (hoveredRow < rowCount - 1) QueueOption(hoveredRow);
      Close();
      return 1;
    }
    pressedRow = -1;
  }
  if (MouseClicked(kMouseRight) != 0) Close();
  return 1;
}

// Hands the choice on as text: using item 12 on object 57 queues "12,57", while verb 3 on it
// queues "57,Take". If the item no longer exists nothing is queued, though Update still closes the
// screen.
void GUI_ExamineProc::QueueOption(int32_t row) {
  char text[96];
  const int32_t option = options[row];
  if (option >= kUseOptionBase) {
    if (FindObjectById(optionItemIds[row]) == nullptr) return;
    snprintf(text, sizeof text, "%d,%d", int(optionItemIds[row]), int(objectId));
    QueueAdventureAction(kActionUseItem, text);
  } else {
    snprintf(text, sizeof text, "%d,%s", int(objectId), ExamineVerb(option));
    QueueAdventureAction(kActionVerb, text);
  }
}

void GUI_ExamineProc::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  DrawSelectionCorners();
  // Must equal the height used in PlaceBox, or the drawn rows drift from the clickable ones.
  const int32_t t = textHeight > 29 ? (textHeight / 10) * 10 + 32 : 52;
  if (box != nullptr) {
    int32_t y = boxY;
    box->Draw(boxX, y, 0);
    y += box->FrameHeight(0);
    // The strips fill the text part, 3 for a height of 52 and 5 for 72, cycling through frames 1,
    // 2 and 3; each moves y by the height of frame 1.
    for (int32_t k = 0; k < (t - 22) / 10; ++k) {
      box->Draw(boxX, y, k % 3 + 1);
      y += box->FrameHeight(1);
    }
    box->Draw(boxX, y, 5);
  }
  DrawShadowedText(kTextFont, boxX + 9, boxY + 14, text, ScreenColour(192, 210, 210), 1);
  for (int32_t j = 0; j < rowCount; ++j) {
    const int32_t top = boxY + t + kRowHeight * j;
    if (box != nullptr) box->Draw(boxX, top, 6);
    // With nothing pressed or hovered both are -1, which matches no row.
    if (box != nullptr && pressedRow == hoveredRow && pressedRow == j)
      box->Draw(boxX + 6, top + 8, 7);
    char label[kHoverNameSize];
    DrawShadowedTextCentred(kLabelFont, boxX + 79, top + 11, RowLabel(j, label, sizeof label),
                            ScreenColour(149, 177, 177), 1);
  }
  if (const Sprite* mouse = GuiResources().mouse) mouse->Draw(MouseX, MouseY, 0);
}

// The examined object gone: the screen has nothing left to act on.
void GUI_ExamineProc::Tick() {
  const GameObject* object = FindObjectById(objectId);
  // The check for the current screen keeps Close from switching screens when this one is closed or
  // covered by another.
  if (CurrentGuiProc == this && (object == nullptr || object->to_kill != 0)) Close();
}

void GUI_ExamineProc::FollowCamera() { AdventureFollowCamera(); }
