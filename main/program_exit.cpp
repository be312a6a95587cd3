// The one ordered end of the process. Nothing touches the display, GL or the sound thread from
// a static destructor: all of it is released here, before the platform shuts down.
#include <cstdio>
#include <cstdlib>

#include "core/rdzen/exit_report.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/startup.h"
#include "main/startup_data.h"
#include "platform/exec.h"

void ProgramExit(int exitCode) {
  StopSoundTaskOnce();
  ReportStartupStep("CloseSystemLibraries");
  CloseSystemLibraries();
  // Message procedures in reverse (the display shuts down and writes its settings), the heap
  // report and the collected error texts.
  // Data files are closed here rather than by static destructors, so their blocks are not
  // reported as unfreed.
  FreeStartupData();
  CloseGlobalDataFiles();
  // The attribute lists' descriptors, here rather than in static destructors of no set order.
  FreeAttributeLists();
  ReportStartupStep("KernelExitReport");
  KernelExitReport();
  ReportStartupStep("ShutdownPlatform");
  ShutdownPlatform();
  fflush(stdout);
  fflush(stderr);
  std::exit(exitCode);
}
