#include "main/bitmapengine/resource_list.h"

#include <cstdio>
#include <cstdlib>

#include "core/rdzen/state_reset.h"

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

constexpr int32_t kMaxLists = 16;

struct ListEntry {
  ResourceListOrder order;
  void* list;
  ResourceListEmptier empty;
};

// Constant-initialised: the lists enter themselves from static initialisers. The first reset
// keeps what the static initialisers entered; later resets drop what was entered since.
struct ResourceListRegistry {
  ListEntry entries[kMaxLists] = {};
  int32_t count = 0;
  int32_t atStart = -1;  // the count when the first reset ran
};
constinit ResourceListRegistry registry;

void ResetRegistry() {
  if (registry.atStart < 0) registry.atStart = registry.count;
  registry.count = registry.atStart;
}
const StateReset registryReset(ResetLayer::kResources, ResetRegistry);

}  // namespace

void CopyResourceNodeName(char* destination, const char* name) {
  int32_t n = 0;
  for (; name != nullptr && name[n] != '\0' && n < kResourceNameSize - 1; ++n)
    destination[n] = name[n];
  destination[n] = '\0';
}

bool ResourceNameMatches(const char* stored, const char* wanted) {
  int32_t n = 0;
  for (; n < kResourceNameSize - 1; ++n) {
    if (FoldCase(stored[n]) != FoldCase(wanted[n])) return false;
    if (stored[n] == '\0') return true;
  }
  return true;  // the node keeps no more of a longer name
}

void RegisterResourceList(ResourceListOrder order, void* list, ResourceListEmptier empty) {
  for (int32_t i = 0; i < registry.count; ++i)
    if (registry.entries[i].list == list) return;
  if (registry.count == kMaxLists) {
    // Entered from static initialisers, which cannot raise: the table is ours to size.
    std::fputs("RegisterResourceList: table full\n", stderr);
    std::abort();
  }
  registry.entries[registry.count++] = {order, list, empty};
}

void FreeResourceLists() {
  for (int32_t order = int32_t(ResourceListOrder::kModels);
       order <= int32_t(ResourceListOrder::kAnimatedTextures); ++order)
    for (int32_t i = 0; i < registry.count; ++i)
      if (int32_t(registry.entries[i].order) == order)
        registry.entries[i].empty(registry.entries[i].list);
}
