// The software texture table "1.spt": which textures are masked (M_), keyed with index 255 (K_)
// or replaced by an "s_" file (S_) on the software renderer. Lines of two words, a texture's
// base name and its value, held upper case and sorted by name.
#pragma once

#include <cstdint>

constexpr int32_t kSoftwareTextureEntries = 300;
constexpr int32_t kSoftwareTextureField = 32;  // 31 characters and the NUL

struct SoftwareTextureEntry {
  char name[kSoftwareTextureField];
  char value[kSoftwareTextureField];
};

struct SoftwareTextureTable {
  SoftwareTextureEntry entries[kSoftwareTextureEntries];  // sorted by name (strcmp order)
  const SoftwareTextureEntry* sorted[kSoftwareTextureEntries];
  int32_t count;
};

// The one table the texture upload consults.
extern SoftwareTextureTable SoftwareTextures;

void ResetSoftwareTextureTable();
void ClearSoftwareTextureTableAt(SoftwareTextureTable& table);
// Reads an entry of the common data file. Only lines with both words count; words longer than
// 31 characters are cut; the first 300 entries in file order are kept. A missing entry gives
// an empty table.
void ReadSoftwareTextureTable(SoftwareTextureTable& table, const char* path);
void LoadSoftwareTextureTable(const char* path);
// The value of the name (compared upper case, cut like the table's names), or null.
const char* LookupSoftwareTexture(const SoftwareTextureTable& table, const char* name);
