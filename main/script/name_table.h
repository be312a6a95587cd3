// The process-wide name table: every identifier becomes a small integer ID, once.
#pragma once

#include <cstdint>

constexpr int32_t kNameTableSlots = 16411;  // prime
constexpr int32_t kNameTextSpace = 102400;

// The ID of the text, entering it when new; 0 with "ID space overflow" when the table is full.
int32_t InternName(const char* text);
// The ID of a text already entered, or -1; enters nothing.
int32_t FindNameId(const char* text);
// The text of an ID that InternName returned; null for an empty or invalid slot.
const char* NameOfId(int32_t id);
// The ELF symbol hash the table probes from.
uint32_t NameHash(const char* text);
