#include "core/rdzen/message_procs.h"

#include <cctype>

#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"

constinit MessageProcTable tabProcObslKom = {};

namespace {

constinit int storedArgc = 0;
constinit char** storedArgv = nullptr;

// The procedures registered by static initialisers (the input layer's), as the first reset
// found them: resets run from main on, so what was registered before the first one came from
// before main. Later resets put the table back to it.
struct StaticRegistrations {
  MessageProcTable table;
  bool taken;
};
constinit StaticRegistrations staticRegistrations = {};

void ResetMessageProcs() {
  if (!staticRegistrations.taken) {
    staticRegistrations.table = tabProcObslKom;
    staticRegistrations.taken = true;
  } else {
    tabProcObslKom = staticRegistrations.table;
  }
  storedArgc = 0;
  storedArgv = nullptr;
}
StateReset messageProcsReset(ResetLayer::kKernel, ResetMessageProcs);

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
  return *a == *b;
}

}  // namespace

void RegisterMessageProc(pfnProcObslKom proc) {
  if (tabProcObslKom.count >= kMaxMessageProcs)
    RaiseAssert("zbyt mala pojemnosc tabProcObslKom", "core/rdzen", __LINE__);
  tabProcObslKom.procs[tabProcObslKom.count++] = proc;
}

void UnregisterMessageProc(pfnProcObslKom proc) {
  for (int i = 0; i < tabProcObslKom.count; ++i) {
    if (tabProcObslKom.procs[i] != proc) continue;
    for (int j = i + 1; j < tabProcObslKom.count; ++j)
      tabProcObslKom.procs[j - 1] = tabProcObslKom.procs[j];
    --tabProcObslKom.count;
    return;
  }
  RaiseAssert("nieprawidlowa wartosc pfnProcObslKom", "core/rdzen", __LINE__);
}

void CallMessageProcs(int32_t message, int32_t param) {
  // The count is read again after each call: a procedure registered meanwhile is called too.
  for (int i = 0; i < tabProcObslKom.count; ++i) tabProcObslKom.procs[i](message, param);
}

void CallMessageProcsReverse(int32_t message, int32_t param) {
  for (int i = tabProcObslKom.count - 1; i >= 0; --i) tabProcObslKom.procs[i](message, param);
}

void SetArguments(int argc, char** argv) {
  storedArgc = argc;
  storedArgv = argv;
}

int FindArgument(const char* word) {
  if (word == nullptr || storedArgv == nullptr) return 0;
  for (int i = 1; i < storedArgc; ++i)
    if (storedArgv[i] != nullptr && EqualIgnoringCase(storedArgv[i], word)) return i;
  return 0;
}
