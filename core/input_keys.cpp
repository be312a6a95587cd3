// Key state: held and pressed bits, typed characters and the combined codes.
#include <cstring>

#include "core/input.h"
#include "core/input_key_table.h"
#include "core/input_state.h"
#include "platform/keymap.h"

namespace {

constexpr uint16_t kReleaseBit = 0x80;

// Codes past the 64th in a tick are dropped; the count starts again at 0 with the next replay.
void AddTypedCode(int32_t code) {
  if (Input.typedCount < kMaxTypedChars) Input.typed[Input.typedCount++] = uint16_t(code);
}

// Every other reader of typed characters takes 1 to 255 only.
int32_t NavigationCodeOf(int32_t keyCode) {
  // 0 means the key types no navigation code. Raw key 0x4c has code 82 and so types 0x2100.
  switch (keyCode) {
    case kKeyEUp:
      return kTypedHistoryOlder;
    case kKeyEDown:
      return kTypedHistoryNewer;
    case kKeyEPageUp:
      return kTypedScrollUp;
    case kKeyEPageDown:
      return kTypedScrollDown;
    default:
      return 0;
  }
}

// keymap.library is opened on first use and kept; without it keys still work.
void TranslateRawKey(const QueuedInputEvent& event) {
  if (!Input.keymapOpen) Input.keymapOpen = OpenKeymap();
  // Without a keymap nothing is typed, navigation codes included. The open is tried again at the
  // next key press.
  if (!Input.keymapOpen) return;
  IntuiMessage message;
  memset(&message, 0, sizeof message);
  message.messageClass = IDCMP_RAWKEY;
  message.code = event.code;
  memcpy(message.typed, event.typed, sizeof message.typed);
  char buffer[5];
  int32_t count = MapRawKey(message, buffer, 5);
  if (count < 0) return;
  // The cast through uint8_t keeps characters above 127 positive, as 128 to 255, where a signed
  // char would turn into a large 16-bit code.
  for (int32_t i = 0; i < count; ++i)
    if (buffer[i] != 0) AddTypedCode(uint8_t(buffer[i]));
  // The editing keys type the navigation codes, auto-repeats included.
  if (int32_t code = NavigationCodeOf(RawKeyCode(event.code)); code != 0) AddTypedCode(code);
}

bool AnyBitIn(const KeyBits& bits) {
  // Code 0 itself is not counted.
  if ((bits.words[0] & ~1u) != 0) return true;
  for (int i = 1; i < 8; ++i)
    if (bits.words[i] != 0) return true;
  return false;
}

}  // namespace

// Translation comes before the held test, so an auto-repeat types its character again but does not
// count as a new press.
void RawKeyDown(const QueuedInputEvent& event) {
  TranslateRawKey(event);
  int32_t code = RawKeyCode(event.code);
  if (code < 0 || Input.held.Test(code)) return;
  Input.held.Set(code);
  Input.pressed.Set(code);
}

// Only the held bit goes. The pressed bit stays until the next replay, so a key tapped within one
// tick is still seen.
void ReleaseKeyCode(int32_t code) {
  Input.held.Reset(code);
  // Either shift key's release lets go of both.
  if (code == kKeyLShift) Input.held.Reset(kKeyRShift);
  if (code == kKeyRShift) Input.held.Reset(kKeyLShift);
}

void RawKeyUp(const QueuedInputEvent& event) {
  int32_t code = RawKeyCode(event.code & ~kReleaseBit);
  if (code >= 0) ReleaseKeyCode(code);
}

// Runs after all events and kept releases of a tick, because each combined bit is rebuilt from its
// two keys' final state. A key pressed this tick counts as held too, even if already released.
void UpdateCombinedKeys() {
  for (const CombinedKey& key : kCombinedKeys) {
    bool pressed = Input.pressed.Test(key.first) || Input.pressed.Test(key.second);
    bool held = pressed || Input.held.Test(key.first) || Input.held.Test(key.second);
    pressed ? Input.pressed.Set(key.code) : Input.pressed.Reset(key.code);
    held ? Input.held.Set(key.code) : Input.held.Reset(key.code);
  }
  AnyBitIn(Input.held) ? Input.held.Set(kKeyAny) : Input.held.Reset(kKeyAny);
  AnyBitIn(Input.pressed) ? Input.pressed.Set(kKeyAny) : Input.pressed.Reset(kKeyAny);
}

void ClearKeyState() {
  Input.held.Clear();
  Input.pressed.Clear();
  Input.typedCount = 0;
}

// Pressed counts as down, so a press and release inside the same tick still gives 1 once.
int32_t KeyDown(int32_t code) {
  if (code < 0 || code > 255) return 0;
  return Input.held.Test(code) || Input.pressed.Test(code) ? 1 : 0;
}

int32_t KeyPressed(int32_t code) {
  if (code < 0 || code > 255) return 0;
  return Input.pressed.Test(code) ? 1 : 0;
}

// The direction decides between a physical key and its combined code: with only left ctrl pressed,
// the lowest is 22 and the highest is 132. Code 0 is skipped because it only says that some key
// was pressed.
int32_t FirstPressedKey(int32_t fromLowest) {
  if (fromLowest != 0) {
    for (int32_t code = 1; code <= 255; ++code)
      if (Input.pressed.Test(code)) return code;
  } else {
    for (int32_t code = 255; code >= 1; --code)
      if (Input.pressed.Test(code)) return code;
  }
  return 0;
}

// Callers can count up from 0 until they get -1.
int32_t TypedCharAt(int32_t index) {
  if (index < 0 || index >= Input.typedCount) return -1;
  return Input.typed[index];
}
