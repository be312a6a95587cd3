// Stand-in for the dialogs: no dialog is shown; the line calls are noted, and every line's time
// is over at once. Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gui/dialog_screen.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_system.h"

void GameGui::ApplyDialogBlending() {}
void GameGui::StartDialog(const char*, const char*, const char*, int32_t, int32_t) {}
void GameGui::ShowDialogLine(int32_t line) {
  NoteStandInCall("ShowDialogLine", std::to_string(line).c_str());
}
int32_t GameGui::AdvanceDialog() {
  NoteStandInCall("AdvanceDialog");
  return 1;
}
int32_t GameGui::NextDialogLine() {
  NoteStandInCall("NextDialogLine");
  return 1;
}
void GameGui::SetDialogSpeakerMarker(int32_t on) {
  NoteStandInCall("SetDialogSpeakerMarker", std::to_string(on).c_str());
}

void CloseDialog() {
  GUI_Dialogs& dialogs = Screens().dialogs;
  if (dialogs.previous != nullptr) ReturnToPrevious(dialogs);
}
