// The kernel's fixed texts, the table of languages and the exit report's callback.
#pragma once

#include <cstdint>

// One fixed-size slot per text; the language's string table may replace most of them, cut to
// the slot size less one.
struct KernelMessageSlots {
  char spriteDataFailure[200];    // 0
  char reportCaption[100];        // 1
  char loading[200];              // 2
  char conversion[200];           // 3
  char outOfMemory[200];          // 4
  char unused[200];               // 5
  char displayInitFailure[200];   // 6
  char displayMissing[200];       // 7
  char disableHardwareZoom[100];  // 8
  char ok[100];                   // 9
  char cancel[100];               // 10
  char notInstalled[200];         // 11
  char gameName[100];             // 12
};
extern KernelMessageSlots KernelMessageTable;

constexpr int kKernelMessageSlotCount = 13;
// The slot's text and its size, by slot number (0 to 12).
char* KernelMessageSlot(int slot);
int KernelMessageSlotSize(int slot);

struct LanguageRow {
  int16_t installed;
  const char* name;
  const char* textDataFile;
  const char* voiceDataFile;
};
constexpr int kLanguageCount = 5;
extern LanguageRow LanguageTable[kLanguageCount];

// The kernel exit report's hook: the caption, the out-of-memory text and whether to print.
int KernelMessageCallback(int kind, char* text, char* caption);
