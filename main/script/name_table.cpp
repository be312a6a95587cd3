#include "main/script/name_table.h"

#include <cstring>

#include "core/rdzen/state_reset.h"
#include "main/script/script_fail_hook.h"

namespace {

// Slots hold offsets into the text space plus one, so that zero-initialised storage is empty.
struct NameTable {
  int32_t slots[kNameTableSlots];
  char textSpace[kNameTextSpace];
  int32_t textFill;
};

NameTable table;

// The slots and the fill as they stood at the first reset: the names that static initialisers
// entered before the program's first reset keep their IDs through every later one.
struct NamesAtStart {
  bool taken;
  int32_t slots[kNameTableSlots];
  int32_t textFill;
};

NamesAtStart atStart;

void ResetNameTable() {
  if (!atStart.taken) {
    std::memcpy(atStart.slots, table.slots, sizeof table.slots);
    atStart.textFill = table.textFill;
    atStart.taken = true;
    return;
  }
  std::memcpy(table.slots, atStart.slots, sizeof table.slots);
  table.textFill = atStart.textFill;
}

StateReset nameTableReset(ResetLayer::kScript, ResetNameTable);

int32_t Overflow() {
  ScriptFailHook("ID space overflow");
  return 0;
}

int32_t Insert(int32_t slot, const char* text) {
  size_t length = std::strlen(text);
  if (length + size_t(table.textFill) + 1 > size_t(kNameTextSpace - 1)) return Overflow();
  std::memcpy(table.textSpace + table.textFill, text, length + 1);
  table.slots[slot] = table.textFill + 1;
  table.textFill += int32_t(length) + 1;
  return slot;
}

// The slot holding the text, or the empty slot where it would go (-1 when the table is full).
int32_t Probe(const char* text) {
  int32_t start = int32_t(NameHash(text) % uint32_t(kNameTableSlots));
  int32_t slot = start;
  do {
    if (table.slots[slot] == 0) return slot;
    if (std::strcmp(table.textSpace + table.slots[slot] - 1, text) == 0) return slot;
    slot = slot + 1 == kNameTableSlots ? 0 : slot + 1;
  } while (slot != start);
  return -1;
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
  int32_t slot = Probe(text);
  if (slot < 0) return Overflow();
  return table.slots[slot] == 0 ? Insert(slot, text) : slot;
}

int32_t FindNameId(const char* text) {
  if (text == nullptr) return -1;
  int32_t slot = Probe(text);
  return slot >= 0 && table.slots[slot] != 0 ? slot : -1;
}

const char* NameOfId(int32_t id) {
  if (id < 0 || id >= kNameTableSlots || table.slots[id] == 0) return nullptr;
  return table.textSpace + table.slots[id] - 1;
}
