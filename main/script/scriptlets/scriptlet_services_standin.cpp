// Stand-in of the interface, music and effect calls of the scriptlets: each call is noted, no
// dialog, screen or effect is shown. Deleted when those subsystems are built.
#include <string>

#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "main/script/scriptlets/scriptlet_services.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t dialog_sound_control = 0;

namespace {

IntAdjustable dialogSoundControlTunable("dialog_sound_control", &dialog_sound_control);

struct DialogAnswers {
  int32_t advance = 1;
  int32_t next = 1;
};
DialogAnswers Answers;

StateReset standInReset(ResetLayer::kGame, [] {
  Answers = DialogAnswers();
  dialog_sound_control = 0;
});

}  // namespace

void SetStandInDialogAnswers(int32_t advance, int32_t next) { Answers = {advance, next}; }

void ShowDialogLine(int32_t line) {
  NoteStandInCall("ShowDialogLine", std::to_string(line).c_str());
}
int32_t AdvanceDialog() {
  NoteStandInCall("AdvanceDialog");
  return Answers.advance;
}
int32_t NextDialogLine() {
  NoteStandInCall("NextDialogLine");
  return Answers.next;
}
void SetDialogSpeakerMarker(int32_t on) {
  NoteStandInCall("SetDialogSpeakerMarker", std::to_string(on).c_str());
}
void OpenCredits() { NoteStandInCall("GUI_Credits::Open"); }
void OpenDemoEnd() { NoteStandInCall("OpenDemoEnd"); }
int32_t ActiveMusicSlot() { return 0; }
