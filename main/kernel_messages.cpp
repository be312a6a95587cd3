#include "main/kernel_messages.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/rdzen/exit_report.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"

namespace {

// The program's own texts; the language's string table replaces most of them at start-up.
constexpr KernelMessageSlots kDefaultMessages = {
    "Unable to load/convert sprite data.",
    "Nimbrel Message",
    "Loading...",
    "Conversion in progress...",
    "Out of memory. Check if you have enough free space on your hard drive.",
    "",
    "DirectX initialization failure. Please restart your computer.",
    "DirectX not detected. Run install program.",
    "&Disable hardware zoom",
    "OK",
    "Cancel",
    "Game not installed. Please run install program.",
    "Nimbrel"};

constexpr LanguageRow kDefaultLanguages[kLanguageCount] = {
    {1, "english", "dat/Common/lang.dat", "dat/common/voice.dat"},
    {1, "german", "dat/Common/langde.dat", "dat/common/voicede.dat"},
    {1, "french", "dat/Common/langfr.dat", "dat/common/voice.dat"},
    {1, "spanish", "dat/Common/langes.dat", "dat/common/voicees.dat"},
    {1, "polish", "dat/Common/langpl.dat", "dat/common/voicepl.dat"}};

}  // namespace

constinit KernelMessageSlots KernelMessageTable = kDefaultMessages;
constinit LanguageRow LanguageTable[kLanguageCount] = {kDefaultLanguages[0], kDefaultLanguages[1],
                                                       kDefaultLanguages[2], kDefaultLanguages[3],
                                                       kDefaultLanguages[4]};

namespace {

// The start-up marks the installed languages and loads translated texts: a reset brings back
// the defaults.
const StateReset kernelMessagesReset(ResetLayer::kProgram, [] {
  KernelMessageTable = kDefaultMessages;
  std::copy(std::begin(kDefaultLanguages), std::end(kDefaultLanguages), LanguageTable);
});

struct SlotPlace {
  size_t offset, size;
};
constexpr SlotPlace kSlots[kKernelMessageSlotCount] = {
    {offsetof(KernelMessageSlots, spriteDataFailure), 200},
    {offsetof(KernelMessageSlots, reportCaption), 100},
    {offsetof(KernelMessageSlots, loading), 200},
    {offsetof(KernelMessageSlots, conversion), 200},
    {offsetof(KernelMessageSlots, outOfMemory), 200},
    {offsetof(KernelMessageSlots, unused), 200},
    {offsetof(KernelMessageSlots, displayInitFailure), 200},
    {offsetof(KernelMessageSlots, displayMissing), 200},
    {offsetof(KernelMessageSlots, disableHardwareZoom), 100},
    {offsetof(KernelMessageSlots, ok), 100},
    {offsetof(KernelMessageSlots, cancel), 100},
    {offsetof(KernelMessageSlots, notInstalled), 200},
    {offsetof(KernelMessageSlots, gameName), 100}};

constexpr int kOutOfMemory = 3;
constexpr int kBlocksLiveAtExit = 2;

}  // namespace

char* KernelMessageSlot(int slot) {
  if (slot < 0 || slot >= kKernelMessageSlotCount) return nullptr;
  return reinterpret_cast<char*>(&KernelMessageTable) + kSlots[slot].offset;
}

int KernelMessageSlotSize(int slot) {
  if (slot < 0 || slot >= kKernelMessageSlotCount) return 0;
  return int(kSlots[slot].size);
}

// The caption is cut to what the report's caption buffer and dash line hold (a translated
// caption may be longer than that buffer). Blocks live at exit alone print nothing, but a
// fatal error collected before them is still shown.
int KernelMessageCallback(int kind, char* text, char* caption) {
  size_t length = strnlen(KernelMessageTable.reportCaption, kCaptionMaxLength);
  memcpy(caption, KernelMessageTable.reportCaption, length);
  caption[length] = '\0';
  if (kind == kOutOfMemory) {
    snprintf(text, kKernelErrorTextCapacity + 1, "%s", KernelMessageTable.outOfMemory);
    return 1;
  }
  return kind == kBlocksLiveAtExit && ErrorTextIsOnlyLeakWarning() ? 0 : 1;
}
