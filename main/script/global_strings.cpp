/*
 * Keeps named texts in a doubly linked list of heap records owned by this list. Setting a known
 * name overwrites its value in place, while a new name goes to the front. The script-layer reset
 * is given ClearGlobalStrings, which frees every record.
 */
#include "main/script/global_strings.h"

#include <cstring>

#include "core/rdzen/state_reset.h"

namespace {

// Newest first. The name keeps one byte more than its 32 so that it is always terminated.
struct GlobalString {
  char name[kGlobalStringNameLength + 1];
  char value[kGlobalStringValueLength + 1];
  GlobalString* previous;
  GlobalString* next;
};

GlobalString* front = nullptr;

StateReset globalStringsReset(ResetLayer::kScript, ClearGlobalStrings);

void CopyBounded(char* destination, const char* source, size_t keep) {
  // The length stops at keep, so the terminator lands at index keep at the latest: the last byte
  // of either array.
  size_t length = strnlen(source, keep);
  std::memcpy(destination, source, length);
  destination[length] = 0;
}

GlobalString* Find(const char* name) {
  for (GlobalString* record = front; record != nullptr; record = record->next)
    if (std::strncmp(record->name, name, kGlobalStringNameLength) == 0) return record;
  return nullptr;
}

}  // namespace

void PutGlobalString(const char* name, const char* value) {
  if (name == nullptr) return;
  if (value == nullptr) value = "";
  GlobalString* record = Find(name);
  if (record == nullptr) {
    record = new GlobalString{};
    CopyBounded(record->name, name, kGlobalStringNameLength);
    record->next = front;
    if (front != nullptr) front->previous = record;
    front = record;
  }
  CopyBounded(record->value, value, kGlobalStringValueLength);
}

// The pointer leads into the record itself: a later PutGlobalString for that name changes the text
// under it, and ClearGlobalStrings ends its life.
const char* GetGlobalString(const char* name) {
  GlobalString* record = name != nullptr ? Find(name) : nullptr;
  return record != nullptr ? record->value : "N/A";
}

void ClearGlobalStrings() {
  while (front != nullptr) {
    GlobalString* next = front->next;
    delete front;
    front = next;
  }
}
