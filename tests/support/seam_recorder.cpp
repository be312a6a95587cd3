#include "tests/support/seam_recorder.h"

#include <cstdio>
#include <cstring>

#include "core/standin_calls.h"
#include "main/gameobj/gameobj_services.h"
#include "main/script/natives/level_calls.h"
#include "main/script/scripter.h"

namespace {

SeamRecorder* active = nullptr;

std::string Arguments(std::initializer_list<std::string> values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return text;
}

std::string Call(const char* name, std::initializer_list<std::string> values = {}) {
  return std::string(name) + "(" + Arguments(values) + ")";
}

std::string Int(int32_t value) { return std::to_string(value); }

}  // namespace

std::string SeamText(const char* text) { return text != nullptr ? text : "null"; }
std::string SeamText(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", double(value));
  return text;
}
std::string SeamText(const Vec3& point) {
  return SeamText(point.x) + " " + SeamText(point.y) + " " + SeamText(point.z);
}
std::string SeamText(GameObject* object) { return object != nullptr ? object->GetName() : "null"; }

SeamRecorder::SeamRecorder() {
  active = this;
  SetGuiDouble(this);
  SetSoundDouble(this);
  SetWeaponDouble(this);
  SetNativeLevelChange([](const char* name, int32_t second, int32_t afterBattle) {
    active->Record(Call("ChangeLevel", {SeamText(name), Int(second), Int(afterBattle)}));
    if (!active->levelChangeRecordsOnly) ChangeLevel(name, second, afterBattle);
  });
  SetStandInRecorder([](const char* call, const char* argument) {
    // The doubles record these themselves, with every argument.
    for (const char* doubled : {"StartSound", "HideSignature", "MusicPlayer::Play",
                                "MusicPlayer::PlayByName", "MusicPlayer::SelectSlot"})
      if (strcmp(call, doubled) == 0) return;
    active->Record(std::string("standin.") + call + "(" + (argument != nullptr ? argument : "") +
                   ")");
  });
}

SeamRecorder::~SeamRecorder() {
  SetStandInRecorder(nullptr);
  SetNativeLevelChange(nullptr);
  SetWeaponDouble(nullptr);
  SetSoundDouble(nullptr);
  SetGuiDouble(nullptr);
  active = nullptr;
}

std::string SeamRecorder::Text() const {
  std::string text;
  for (const std::string& call : calls_) text += (text.empty() ? "" : " ") + call;
  return text;
}

void SeamRecorder::DisableGui() { Record(Call("DisableGui")); }
void SeamRecorder::EnableGui() { Record(Call("EnableGui")); }
void SeamRecorder::OpenAdvCutscene() { Record(Call("OpenAdvCutscene")); }
void SeamRecorder::OpenSafeGui() { Record(Call("OpenSafeGui")); }
void SeamRecorder::OpenCmbGameOver() { Record(Call("OpenCmbGameOver")); }
void SeamRecorder::OpenMonstersTask(int32_t mode) { Record(Call("OpenMonstersTask", {Int(mode)})); }
void SeamRecorder::OpenCmbWaitForEnd() { Record(Call("OpenCmbWaitForEnd")); }
void SeamRecorder::StartDialog(const char* speaker, const char* dialogFile, const char* third,
                               int32_t push, int32_t flag) {
  Record(Call("StartDialog",
              {SeamText(speaker), SeamText(dialogFile), SeamText(third), Int(push), Int(flag)}));
}
void SeamRecorder::FocusCameraOn(GameObject* object) {
  Record(Call("FocusCameraOn", {SeamText(object)}));
}
void SeamRecorder::ShowSignature(int32_t frame) { Record(Call("ShowSignature", {Int(frame)})); }
void SeamRecorder::HideSignature() { Record(Call("HideSignature")); }

int SeamRecorder::StartSound(const char* name, const Vec3& position, float volume) {
  Record(Call("StartSound", {SeamText(name), SeamText(position), SeamText(volume)}));
  return -1;
}
void SeamRecorder::StartChannel(const char* name, const Vec3& position, float base, int32_t loop) {
  Record(
      Call("SoundChannel::Start", {SeamText(name), SeamText(position), SeamText(base), Int(loop)}));
}
GameObject* SeamRecorder::NewLoopingSound(const char* name, const char* sound,
                                          const Vec3& position) {
  Record(Call("NewLoopingSound", {SeamText(name), SeamText(sound), SeamText(position)}));
  return new TestAmbient(SeamText(name), SeamText(sound));
}
int SeamRecorder::PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) {
  Record(Call("PlayMovie", {SeamText(name), Int(a), Int(b), Int(c)}));
  return 0;
}
void SeamRecorder::PlayMusic(const char* name, int32_t loop) {
  Record(Call("MusicPlayer::Play", {SeamText(name), Int(loop)}));
}
void SeamRecorder::PlayMusicByName(float start, const char* name, int32_t loop) {
  Record(Call("MusicPlayer::PlayByName", {SeamText(start), SeamText(name), Int(loop)}));
}
void SeamRecorder::SelectMusicSlot(int32_t slot, int32_t fade) {
  Record(Call("MusicPlayer::SelectSlot", {Int(slot), Int(fade)}));
}

GameObject* SeamRecorder::CreateWeapon(Scripter* script) {
  Record(Call("CreateWeapon", {script != nullptr ? NameText(script->nameId) : "null"}));
  if (script == nullptr) return nullptr;
  auto* weapon = new TestWeapon(script);
  weapon->ammunition = weaponAmmunition;
  return weapon;
}
int32_t SeamRecorder::WeaponAmmunitionId(GameObject& weapon) {
  return weapon.GetTypeCode() == kTypeWeapon ? static_cast<TestWeapon&>(weapon).ammunition : -1;
}
