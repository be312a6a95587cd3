// The system libraries and the timer device, opened in their fixed order at start-up.
#include <cstdio>
#include <cstdlib>

#include "core/rdzen/state_reset.h"
#include "main/startup.h"
#include "platform/exec.h"
#include "platform/intuition.h"

namespace {

struct SystemHandles {
  Library* intuition = nullptr;
  Interface* intuitionMain = nullptr;
  Library* graphics = nullptr;
  Interface* graphicsMain = nullptr;
  Library* picasso96 = nullptr;
  Interface* picasso96Main = nullptr;
  MsgPort* timerPort = nullptr;
  IORequest* timerRequest = nullptr;
  bool timerOpen = false;
  Interface* timerMain = nullptr;
};
constinit SystemHandles handles;

// Whatever is still open goes back to the platform, so a reset leaks no handle.
const StateReset systemLibrariesReset(ResetLayer::kProgram, CloseSystemLibraries);

bool OpenGraphics() {
  handles.graphics = OpenLibrary("graphics.library", 54);
  if (handles.graphics != nullptr) handles.graphicsMain = GetInterface(handles.graphics, "main", 1);
  return handles.graphicsMain != nullptr;
}

bool OpenTimerDevice() {
  handles.timerOpen = OpenDevice("timer.device", UNIT_MICROHZ, handles.timerRequest, 0) == 0;
  return handles.timerOpen;
}

}  // namespace

void ShowErrorRequester(const char* title, const char* text) {
  ShowEasyRequester(title, text, "OK");
}

// A fatal text goes to standard error (the requester writes it there too); SIGTERM or SIGINT
// during the requester end its wait, and the program ends with the code all the same.
void FatalError(const char* message, int exitCode) {
  if (message != nullptr) {
    if (handles.intuitionMain != nullptr)
      ShowErrorRequester("Error", message);
    else
      fprintf(stderr, "%s", message);
  }
  ProgramExit(exitCode);
}

void OpenSystemLibraries() {
  handles.intuition = OpenLibrary("intuition.library", 50);
  if (handles.intuition == nullptr) FatalError(" Error: Can't open intuition.library\n", 1);
  handles.intuitionMain = GetInterface(handles.intuition, "main", 1);
  if (handles.intuitionMain == nullptr) FatalError(" Error: Can't get Intuition Interface\n", 1);
  if (!OpenGraphics()) FatalError("Quarnel requires at least AmigaOS 4.1 Final Edition\n", 1);
  handles.picasso96 = OpenLibrary("Picasso96API.library", 0);
  if (handles.picasso96 == nullptr) FatalError("Can't open Picasso96API.library\n", 1);
  handles.picasso96Main = GetInterface(handles.picasso96, "main", 1);
  if (handles.picasso96Main == nullptr) FatalError("Can't get Picasso96API Interface\n", 1);
  handles.timerPort = AllocMessagePort();
  if (handles.timerPort == nullptr) FatalError("Can't allocate timer messageport\n", 1);
  handles.timerRequest = AllocIORequest(handles.timerPort, 40);
  if (handles.timerRequest == nullptr) FatalError("Can't allocate I/O structures\n", 1);
  if (!OpenTimerDevice()) FatalError("Can't open Timer.device\n", 1);
  handles.timerMain = GetDeviceInterface(handles.timerRequest);
  if (handles.timerMain == nullptr) FatalError("Can't get Timer Interface\n", 1);
}

void CloseSystemLibraries() {
  DropInterface(handles.intuitionMain);
  CloseLibrary(handles.intuition);
  DropInterface(handles.graphicsMain);
  CloseLibrary(handles.graphics);
  DropInterface(handles.picasso96Main);
  CloseLibrary(handles.picasso96);
  DropInterface(handles.timerMain);
  if (handles.timerOpen) CloseDevice(handles.timerRequest);
  FreeIORequest(handles.timerRequest);
  FreeMessagePort(handles.timerPort);
  handles = SystemHandles();
}
