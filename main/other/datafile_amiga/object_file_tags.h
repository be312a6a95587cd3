// Object files: the script files of a packed data file that each make one game object, known by
// their extension. The builder marks their entries with a tag byte right after the name's
// terminating zero, which is all the object loader looks at.
#pragma once

#include <strings.h>

#include <cstring>

constexpr char kObjectFileTag = 's';

// In the order the object loader compares them.
inline constexpr const char* kObjectFileExtensions[] = {
    ".act", ".obs", ".obs_i", ".itm", ".are", ".hro", ".ftr", ".wpn", ".lev", ".ba", ".aba"};

// The table index of the name's extension (from its last ".", letter case ignored), or -1.
inline int ObjectFileExtensionIndex(const char* name) {
  const char* dot = name != nullptr ? strrchr(name, '.') : nullptr;
  if (dot == nullptr) return -1;
  int index = 0;
  for (const char* extension : kObjectFileExtensions) {
    if (strcasecmp(dot, extension) == 0) return index;
    ++index;
  }
  return -1;
}

// Sets the tag after the name's terminator when the name is an object file's and the field
// (nameFieldSize bytes) has room for it.
inline void TagObjectFileName(char* nameField, size_t nameFieldSize) {
  size_t length = strnlen(nameField, nameFieldSize);
  if (length + 1 < nameFieldSize && ObjectFileExtensionIndex(nameField) >= 0)
    nameField[length + 1] = kObjectFileTag;
}

// The tag as a name field holds it.
inline bool HasObjectFileTag(const char* nameField, size_t nameFieldSize) {
  size_t length = strnlen(nameField, nameFieldSize);
  return length + 1 < nameFieldSize && nameField[length + 1] == kObjectFileTag;
}
