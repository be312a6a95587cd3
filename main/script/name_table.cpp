#include "main/script/name_table.h"

#include <cstring>

#include "main/script/script_fail_hook.h"

namespace {

// Slots hold offsets into the text space plus one, so that zero-initialised storage is empty.
int32_t slots[kNameTableSlots];
char textSpace[kNameTextSpace];
int32_t textFill = 0;

int32_t Overflow() {
  ScriptFailHook("ID space overflow");
  return 0;
}

int32_t Insert(int32_t slot, const char* text) {
  size_t length = std::strlen(text);
  if (length + size_t(textFill) + 1 > size_t(kNameTextSpace - 1)) return Overflow();
  std::memcpy(textSpace + textFill, text, length + 1);
  slots[slot] = textFill + 1;
  textFill += int32_t(length) + 1;
  return slot;
}

}  // namespace

uint32_t NameHash(const char* text) {
  uint32_t h = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
    h = (h << 4) + *c;
    uint32_t g = h & 0xF0000000u;
    if (g != 0) h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
  }
  return h;
}

int32_t InternName(const char* text) {
  if (text == nullptr) text = "";
  int32_t start = int32_t(NameHash(text) % uint32_t(kNameTableSlots));
  int32_t slot = start;
  do {
    if (slots[slot] == 0) return Insert(slot, text);
    if (std::strcmp(textSpace + slots[slot] - 1, text) == 0) return slot;
    slot = slot + 1 == kNameTableSlots ? 0 : slot + 1;
  } while (slot != start);
  return Overflow();
}

const char* NameOfId(int32_t id) {
  if (id < 0 || id >= kNameTableSlots || slots[id] == 0) return nullptr;
  return textSpace + slots[id] - 1;
}
