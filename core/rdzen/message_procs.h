// The kernel's table of message procedures and the stored command line.
#pragma once

#include <cstdint>

using pfnProcObslKom = int32_t (*)(int32_t message, int32_t param);

constexpr int32_t MSG_FRAME = 0;     // once per input poll
constexpr int32_t MSG_SHUTDOWN = 1;  // at program exit, in reverse order of registration

constexpr int kMaxMessageProcs = 64;

struct MessageProcTable {
  pfnProcObslKom procs[kMaxMessageProcs];
  int32_t count;
};
extern MessageProcTable tabProcObslKom;

void RegisterMessageProc(pfnProcObslKom proc);
void UnregisterMessageProc(pfnProcObslKom proc);
// Calls every procedure in registration order; one registered during the pass is called too.
void CallMessageProcs(int32_t message, int32_t param);
// Calls every procedure with MSG_SHUTDOWN, last registered first.
void CallMessageProcsReverse(int32_t message, int32_t param);

void SetArguments(int argc, char** argv);
// Index (1..argc-1) of the first argument equal to word ignoring case, or 0.
int FindArgument(const char* word);
