// Interface screens, the letterbox, the signature picture, dialogs and scriptlets.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "main/gui/gui_services.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

constexpr int32_t kDialogFileLength = 75;  // the extension included
constexpr const char* kDialogExtension = ".dlg";
constexpr const char* kDialogThird = "Vuzoz";

}  // namespace

// The argument is a mode, not a switch: 1 disables the interface, 0 enables it again and 2 opens
// the cutscene screen. Other numbers do nothing.
ScriptValue NativeGUI_Disable(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t mode = in.Int();
  if (!in.Ok()) return NativeNone();
  if (mode == 1)
    Gui().DisableGui();
  else if (mode == 0)
    Gui().EnableGui();
  else if (mode == 2)
    Gui().OpenAdvCutscene();
  return NativeNone();
}

// Screen names match in any case, and an unknown one is ignored. GUI_MonstersTask and GUI_Staging
// share one opening call and differ only in its argument, 0 or 1.
ScriptValue NativeGUI_SelectMode(const ScriptValue* args) {
  NativeArgs in(args);
  const char* screen = in.String();
  if (!in.Ok()) return NativeNone();
  if (strcasecmp(screen, "GUI_SafeBox") == 0)
    Gui().OpenSafeGui();
  else if (strcasecmp(screen, "GUI_GameOver") == 0)
    Gui().OpenCmbGameOver();
  else if (strcasecmp(screen, "GUI_MonstersTask") == 0)
    Gui().OpenMonstersTask(0);
  else if (strcasecmp(screen, "GUI_Staging") == 0)
    Gui().OpenMonstersTask(1);
  return NativeNone();
}

ScriptValue NativeGUI_Panorama(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t on = in.Int();
  if (in.Ok()) gui_panorama = on;
  return NativeNone();
}

// Only -1 hides the picture; every other number, other negatives included, is passed on as a
// frame.
ScriptValue NativeSignature(const ScriptValue* args) {
  NativeArgs in(args);
  int32_t frame = in.Number();
  if (!in.Ok()) return NativeNone();
  if (frame == -1)
    Gui().HideSignature();
  else
    Gui().ShowSignature(frame);
  return NativeNone();
}

// A name without ".dlg" keeps 71 characters and gets it appended; one with it keeps 75.
ScriptValue NativeDialogInit(const ScriptValue* args) {
  NativeArgs in(args);
  const char* speaker = in.String();
  const char* dialog = in.String();
  if (!in.Ok()) return NativeNone();
  // With the terminator this is 76 bytes. The precision 75 - 4 = 71 leaves room for the extension,
  // so an overlong name loses its own tail and not the ".dlg".
  char file[kDialogFileLength + 1];
  if (strstr(dialog, kDialogExtension) != nullptr)
    snprintf(file, sizeof file, "%s", dialog);
  else
    snprintf(file, sizeof file, "%.*s%s", int(kDialogFileLength - strlen(kDialogExtension)), dialog,
             kDialogExtension);
  // The file name is a local array that ends with this call, so it must not be kept by pointer.
  Gui().StartDialog(speaker, file, kDialogThird, 0, 0);
  return NativeNone();
}

ScriptValue NativeStartScriptlet(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (in.Ok()) BeginScriptlet(name);
  return NativeNone();
}

// Differs from NativeStartScriptlet only in queueing the name instead of beginning it.
ScriptValue NativeSetAddonScriptlet(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (in.Ok()) QueueScriptlet(name);
  return NativeNone();
}
