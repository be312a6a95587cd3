// Stand-in of the interface, music and effect calls of the scriptlets: each call is noted, no
// dialog, screen or effect is shown. Deleted when those subsystems are built.
#include <string>

#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "main/script/scriptlets/scriptlet_services.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t dialog_sound_control = 0;
constinit float attack_rocketl_x_disp = 0.0f;
constinit float attack_rocketl_y_disp = 0.0f;
constinit float attack_rocketl_start_level = 0.0f;
constinit float attack_rocketl_scale = 0.0f;

namespace {

IntAdjustable dialogSoundControlTunable("dialog_sound_control", &dialog_sound_control);
FloatAdjustable rocketXTunable("attack_rocketl_x_disp", &attack_rocketl_x_disp);
FloatAdjustable rocketYTunable("attack_rocketl_y_disp", &attack_rocketl_y_disp);
FloatAdjustable rocketLevelTunable("attack_rocketl_start_level", &attack_rocketl_start_level);
FloatAdjustable rocketScaleTunable("attack_rocketl_scale", &attack_rocketl_scale);

struct DialogAnswers {
  int32_t advance = 1;
  int32_t next = 1;
};
DialogAnswers Answers;

StateReset standInReset(ResetLayer::kGame, [] {
  Answers = DialogAnswers();
  dialog_sound_control = 0;
  attack_rocketl_x_disp = attack_rocketl_y_disp = attack_rocketl_start_level = 0.0f;
  attack_rocketl_scale = 0.0f;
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
void CreateStrzalFromScript(int32_t kind, Actor*) {
  NoteStandInCall("CreateStrzalFromScript", std::to_string(kind).c_str());
}
void SpawnLuk(const Vec3&, int32_t, int32_t, Actor*, GameObject*) { NoteStandInCall("SpawnLuk"); }
GameObject* SpawnRocket(float, float, const Vec3& start, int32_t, int32_t, const Vec3& target) {
  std::string text = std::to_string(int(start.x)) + "," + std::to_string(int(start.y)) + "," +
                     std::to_string(int(start.z)) + "->" + std::to_string(int(target.x)) + "," +
                     std::to_string(int(target.y)) + "," + std::to_string(int(target.z));
  NoteStandInCall("SpawnRocket", text.c_str());
  return nullptr;
}
void SetRocketScale(GameObject*, float) {}
