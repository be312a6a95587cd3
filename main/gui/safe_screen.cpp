/*
 * Runs a twelve-key number pad as a stacked screen. Update turns the mouse into a pressed key and
 * passes it to Press once the button is up over that same key. Press edits the code, and a full
 * code goes through Enter, which closes the pad before CheckCode calls the script and queues the
 * hero's action. The picture and the sound are taken in Open and given back in Close, or by the
 * interface reset.
 */
#include "main/gui/safe_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/input.h"
#include "core/input_state.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_pointer.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/examine_screens.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hover.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/sound_clip.h"

namespace {

constexpr char kPadSprite[] = "sejf.spr";
constexpr char kKeySound[] = "safekey.wav";
constexpr char kSafeObject[] = "sejf_are";
constexpr int32_t kCodeFont = 2;
constexpr int32_t kSafeDelay = 60;

// Unlike Close, the reset does not go back to the previous screen but forgets it, and it clears
// each pointer so that the next Open loads afresh.
const StateReset safeReset(ResetLayer::kInterface, [] {
  GUI_SafeProc& screen = Screens().safe;
  if (screen.pad != nullptr) SpriteList().Release(screen.pad);
  screen.pad = nullptr;
  delete screen.keySound;
  screen.keySound = nullptr;
  screen.previous = nullptr;
});

enum SafeKeyKind { kDigit, kBack, kClear };
// A key's index in kKeys is its grid number from KeyUnderPointer and, plus one, its frame in the
// pad's picture, so the order of the table must match both. The digit is 0 for the two keys that
// type nothing.
struct SafeKey {
  SafeKeyKind kind;
  char digit;
  int32_t x, y;  // the pressed picture's offset from the pad's corner
};
// In grid order: three columns, four rows.
constexpr SafeKey kKeys[kSafeKeys] = {
    {kDigit, '1', 46, 23},   {kDigit, '2', 87, 24},  {kDigit, '3', 126, 24}, {kDigit, '4', 46, 67},
    {kDigit, '5', 87, 66},   {kDigit, '6', 127, 67}, {kDigit, '7', 45, 107}, {kDigit, '8', 87, 108},
    {kDigit, '9', 125, 106}, {kBack, 0, 46, 143},    {kDigit, '0', 85, 146}, {kClear, 0, 127, 143},
};

// The code's number to "CheckCode", and the hero's action that opens what the script made.
void CheckCode(int32_t number) {
  GameObject* safe = FindObjectByName(kSafeObject);
  const int32_t function = FindNameId("CheckCode");
  // FindNameId's result is tested before it is used as a function number. If anything is missing,
  // no action is queued either.
  if (safe == nullptr || safe->scripter == nullptr || function < 0 ||
      safe->scripter->HasFunction(function) == 0)
    return;
  const ScriptValue args[] = {ScriptValue::Int(number)};
  {
    // Both guards last only for the script call; the block ends them before the action is queued.
    DeferDestruction keepObjects;
    CurrentScripterGuard keepScripter;
    safe->scripter->CallFunction(function, args);
  }
  ExamineBoxExtraDelay = kSafeDelay;
  char text[24];
  // The action's argument is the object's id followed by a comma: id 57 gives "57,".
  snprintf(text, sizeof text, "%d,", int(safe->id));
  QueueAdventureAction(kActionVerb, text);
}

}  // namespace

void GUI_SafeProc::Open() {
  if (!OpenOver(*this, *this)) return;
  padX = 210;
  padY = 100;
  if (keySound == nullptr) {
    keySound = new SoundClip;
    keySound->LoadWav(kKeySound);
  }
  code[0] = '\0';
  pressedKey = hoveredKey = -1;
  if (pad == nullptr) pad = SpriteList().Acquire(kPadSprite);
}

void GUI_SafeProc::Close() {
  ReturnToPrevious(*this);
  if (pad != nullptr) SpriteList().Release(pad);
  pad = nullptr;
  if (keySound != nullptr) {
    keySound->Free();
    delete keySound;
  }
  keySound = nullptr;
}

int32_t GUI_SafeProc::KeyUnderPointer() const {
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t left = padX + safe_key_start_x + c * safe_key_width;
      const int32_t top = padY + safe_key_start_y + r * safe_key_height;
      // Both edges count as inside, so a pointer on the line between two cells belongs to the left
      // or upper one, which is tested first. Row 2, column 1 gives 7, the key '8'.
      if (MouseX >= left && MouseX <= left + safe_key_width && MouseY >= top &&
          MouseY <= top + safe_key_height)
        return 3 * r + c;
    }
  return -1;
}

int32_t GUI_SafeProc::Update() {
  HoverName[0] = '\0';
  hoveredKey = KeyUnderPointer();
  if (hoveredKey >= 0 && kKeys[hoveredKey].kind == kDigit)
    snprintf(HoverName, sizeof HoverName, "%c", kKeys[hoveredKey].digit);
  // A press is remembered only while none is pending; a click beside the keys leaves pressedKey at
  // -1.
  if (MouseClicked(kMouseLeft) != 0 && pressedKey < 0) {
    if (keySound != nullptr) keySound->Play(0, 0, 1.0, 0.0);
    pressedKey = hoveredKey;
  }
  if ((MouseHeld & kMouseLeft) != 0) return 1;
  const int32_t key = pressedKey;
  // The press is taken back before Press runs. Letting go over another key or beside the pad
  // therefore cancels it.
  pressedKey = -1;
  if (key >= 0 && key == hoveredKey) Press(key);
  return 1;
}

void GUI_SafeProc::Press(int32_t key) {
  const size_t length = strlen(code);
  switch (kKeys[key].kind) {
    case kDigit:
      // The limit keeps the terminator inside the array of kSafeCodeLength + 1 characters.
      if (length < kSafeCodeLength) {
        code[length] = kKeys[key].digit;
        code[length + 1] = '\0';
      }
      if (strlen(code) == kSafeCodeLength) Enter();
      break;
    case kBack:
      if (length > 0) code[length - 1] = '\0';
      break;
    case kClear:
      code[0] = '\0';
      break;
  }
}

void GUI_SafeProc::Enter() {
  // The code is read in base 10, so leading zeros do no harm: "00001234" gives 1234. Eight digits
  // reach 99999999 at most, which fits 32 bits.
  const auto number = int32_t(strtol(code, nullptr, 10));
  Close();
  CheckCode(number);
}

void GUI_SafeProc::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  if (pad == nullptr) return;
  pad->Draw(padX, padY, 0);
  // The pressed picture shows only while the pointer is still on the key, which is when letting go
  // would count.
  if (pressedKey >= 0 && pressedKey == hoveredKey)
    pad->Draw(padX + kKeys[pressedKey].x, padY + kKeys[pressedKey].y, pressedKey + 1);
  // The text's right end is fixed at padX + 200, so the code grows to the left.
  DrawSheetText(padX + 200 - SheetTextWidth(code, kCodeFont), padY + 265, code, kCodeFont);
  if (const Sprite* mouse = GuiResources().mouse) mouse->Draw(MouseX, MouseY, 0);
  DrawHoverName();
}
