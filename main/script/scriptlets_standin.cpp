// Stand-in until the scriptlets are built: none ever runs. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets.h"

void ResetScriptlets() { NoteStandInCall("ResetScriptlets"); }
void UpdateScriptlets() { NoteStandInCall("UpdateScriptlets"); }
int32_t ScriptletRunning() { return 0; }
void BeginScriptlet(const char* name) { NoteStandInCall("BeginScriptlet", name); }
