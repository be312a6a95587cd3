/*
 * Turns calls across the interface, sound, weapon, effect and level change seams into text entries
 * of one ordered log. A double formats its call with Call and SeamText, records it and then,
 * unless it is recorded only, hands it to Next(), so whatever the layer below triggers is logged
 * after it. The constructor puts the doubles and two callbacks in place, the destructor takes them
 * out. The callbacks capture nothing and reach the log through one file-level pointer, so one
 * recorder may exist at a time.
 */
#include "tests/support/seam_recorder.h"

#include <cstdio>
#include <cstring>

#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/script/natives/level_calls.h"
#include "main/script/scripter.h"
#include "tests/support/effect_watch.h"
#include "tests/support/gui_double.h"
#include "tests/support/sound_double.h"
#include "tests/support/weapon_double.h"

namespace {

SeamRecorder* active = nullptr;

// The emptiness test runs before the append, so the first value gets no separator: {"guard", "0"}
// becomes "guard, 0".
std::string Arguments(std::initializer_list<std::string> values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return text;
}

// The brackets are written even without values: Call("EnableGui") gives "EnableGui()".
std::string Call(const char* name, std::initializer_list<std::string> values = {}) {
  return std::string(name) + "(" + Arguments(values) + ")";
}

std::string Int(int32_t value) { return std::to_string(value); }

}  // namespace

// The null test has to come first, since building a std::string from a null pointer is undefined.
std::string SeamText(const char* text) { return text != nullptr ? text : "null"; }
// %g keeps six significant digits and drops trailing zeros, so 1.0f reads "1" and 0.5f reads
// "0.5"; expected texts in tests must use that form. Its longest result fits well within 32
// characters.
std::string SeamText(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", double(value));
  return text;
}
// Blanks, not commas, part the coordinates, so a point still reads as one argument: (1, 0, 2.5)
// gives "1 0 2.5".
std::string SeamText(const Vec3& point) {
  return SeamText(point.x) + " " + SeamText(point.y) + " " + SeamText(point.z);
}
// Pointers to derived classes, such as the Fighter* of StartHeroCounterAttack, land in this
// overload too.
std::string SeamText(GameObject* object) { return object != nullptr ? object->GetName() : "null"; }

namespace {

// The interface's screens, dialogs, camera and signature, recorded before the interface below
// goes on; the main menu, the credits and the end of the demo are only recorded (they would
// load their files).
class RecordingGui : public GuiDouble {
 public:
  // Holds a reference, not a copy: the recorder owns this double and destroys it before its own
  // log goes.
  explicit RecordingGui(SeamRecorder& log) : log_(log) {}
  void OpenMainMenu() override { log_.Record(Call("OpenMainMenu")); }
  void DisableGui() override {
    log_.Record(Call("DisableGui"));
    Next().DisableGui();
  }
  void EnableGui() override {
    log_.Record(Call("EnableGui"));
    Next().EnableGui();
  }
  void OpenAdvCutscene() override {
    log_.Record(Call("OpenAdvCutscene"));
    Next().OpenAdvCutscene();
  }
  // The credits and the end of the demo load their files: only recorded.
  void OpenDemoEnd() override { log_.Record(Call("OpenDemoEnd")); }
  void OpenCredits() override { log_.Record(Call("OpenCredits")); }
  // Recorded only: the pad's sprite comes from the sprite data, which these tests do not build.
  void OpenSafeGui() override { log_.Record(Call("OpenSafeGui")); }
  // The combat screens: only recorded, so the callers' tests see the calls without the screens
  // taking over the turn (tests/support/combat_driver plays a fight through them).
  void OpenCmbGameOver() override { log_.Record(Call("OpenCmbGameOver")); }
  void OpenMonstersTask(int32_t mode) override {
    log_.Record(Call("OpenMonstersTask", {Int(mode)}));
  }
  void OpenCmbWaitForEnd() override { log_.Record(Call("OpenCmbWaitForEnd")); }
  void OpenCmbVictory() override { log_.Record(Call("OpenCmbVictory")); }
  void RefreshCombatWalkRange() override { log_.Record(Call("RefreshCombatWalkRange")); }
  void BeginPlayerTurn() override { log_.Record(Call("BeginPlayerTurn")); }
  void StartHeroCounterAttack(Fighter* hero) override {
    log_.Record(Call("StartHeroCounterAttack", {SeamText(hero)}));
  }
  // Null texts are logged as "null" but passed on as the null pointers they are: a null speaker
  // and third text give "StartDialog(null, talk.dlg, null, 0, 0)".
  void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                   int32_t flag) override {
    log_.Record(Call("StartDialog", {SeamText(speaker), SeamText(dialogFile), SeamText(third),
                                     Int(push), Int(flag)}));
    Next().StartDialog(speaker, dialogFile, third, push, flag);
  }
  void ShowDialogLine(int32_t line) override {
    log_.Record(Call("ShowDialogLine", {Int(line)}));
    Next().ShowDialogLine(line);
  }
  void SetDialogSpeakerMarker(int32_t on) override {
    log_.Record(Call("SetDialogSpeakerMarker", {Int(on)}));
    Next().SetDialogSpeakerMarker(on);
  }
  // The name is read before the interface runs, so the entry shows the object as it was at the
  // moment of the call.
  void FocusCameraOn(GameObject* object) override {
    log_.Record(Call("FocusCameraOn", {SeamText(object)}));
    Next().FocusCameraOn(object);
  }
  // Recorded only: the picture comes from the sprite data, which these tests do not build.
  void ShowSignature(int32_t frame) override { log_.Record(Call("ShowSignature", {Int(frame)})); }
  void HideSignature() override {
    log_.Record(Call("HideSignature"));
    Next().HideSignature();
  }
  // Recorded only: the tile needs a display to be drawn.
  void DrawTileFrame(float red, float green, float blue, float alpha, int32_t col, int32_t row,
                     int32_t style) override {
    log_.Record(Call("DrawTileFrame", {SeamText(red), SeamText(green), SeamText(blue),
                                       SeamText(alpha), Int(col), Int(row), Int(style)}));
  }

 private:
  SeamRecorder& log_;
};

// Sound, music and movies; looping sounds are named TestAmbient objects, the rest goes on to
// the sound below.
class RecordingSound : public SoundDouble {
 public:
  explicit RecordingSound(SeamRecorder& log) : log_(log) {}
  // The result comes from the sound below, so a caller that uses it behaves as it would without
  // the recorder.
  int StartSound(const char* name, const Vec3& position, float volume) override {
    log_.Record(Call("StartSound", {SeamText(name), SeamText(position), SeamText(volume)}));
    return Next().StartSound(name, position, volume);
  }
  // The class name in the entry tells this call from the plain StartSound above. The channel is
  // not part of the text.
  void Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
             int32_t loop) override {
    log_.Record(
        Call("SoundChannel::Start", {SeamText(name), SeamText(at), SeamText(base), Int(loop)}));
    Next().Start(channel, name, at, base, loop);
  }
  // Does not reach Next(): the caller gets a new TestAmbient, to which this class keeps no
  // pointer. Null names are stored in it as the text "null", and the position is found in the log
  // alone.
  GameObject* NewLoopingSound(const char* name, const char* sound, const Vec3& position) override {
    log_.Record(Call("NewLoopingSound", {SeamText(name), SeamText(sound), SeamText(position)}));
    return new TestAmbient(SeamText(name), SeamText(sound));
  }
  int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) override {
    log_.Record(Call("PlayMovie", {SeamText(name), Int(a), Int(b), Int(c)}));
    return Next().PlayMovie(name, a, b, c);
  }
  // The player is left out of the entry, so calls on two different players look alike in the log.
  void Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) override {
    log_.Record(Call("MusicPlayer::Play", {Int(slot), SeamText(name), Int(once)}));
    Next().Play(music, slot, name, once);
  }
  void PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) override {
    log_.Record(Call("MusicPlayer::PlayByName", {SeamText(name), Int(loop), SeamText(position)}));
    Next().PlayByName(music, name, loop, position);
  }
  int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                       float volume) override {
    log_.Record(Call("PlaySoundDelayed",
                     {SeamText(name), Int(delay), SeamText(position), SeamText(volume)}));
    return Next().PlaySoundDelayed(name, delay, position, volume);
  }
  void SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) override {
    log_.Record(Call("MusicPlayer::SelectSlot", {Int(slot), Int(fade)}));
    Next().SelectSlot(music, slot, fade);
  }

 private:
  SeamRecorder& log_;
};

// The weapons made from scripts, recorded before the weapons below make them.
class RecordingWeapons : public WeaponDouble {
 public:
  explicit RecordingWeapons(SeamRecorder& log) : log_(log) {}
  // Logs the script's name, or "null" without a script, and forwards the pointer either way.
  GameObject* CreateWeapon(Scripter* script) override {
    log_.Record(Call("CreateWeapon", {script != nullptr ? NameText(script->nameId) : "null"}));
    return Next().CreateWeapon(script);
  }

 private:
  SeamRecorder& log_;
};

}  // namespace

SeamRecorder::SeamRecorder() {
  // Comes first so that the callbacks set below have a target from their first call.
  active = this;
  gui_ = std::make_unique<RecordingGui>(*this);
  sound_ = std::make_unique<RecordingSound>(*this);
  weapons_ = std::make_unique<RecordingWeapons>(*this);
  // This watch takes a lambda that captures the recorder, so it does not depend on `active`.
  effects_ = std::make_unique<EffectWatch>([this](const std::string& call) { Record(call); });
  // The flag is read at each call, so a test may switch between recording and really changing the
  // level after the recorder is built.
  SetNativeLevelChange([](const char* name, int32_t second, int32_t afterBattle) {
    active->Record(Call("ChangeLevel", {SeamText(name), Int(second), Int(afterBattle)}));
    if (!active->levelChangeRecordsOnly) ChangeLevel(name, second, afterBattle);
  });
  SetStandInRecorder([](const char* call, const char* argument) {
    // The doubles record these themselves, with every argument.
    for (const char* doubled :
         {"StartSound", "PlaySoundDelayed", "HideSignature", "MusicPlayer::Play",
          "MusicPlayer::PlayByName", "MusicPlayer::SelectSlot"})
      if (strcmp(call, doubled) == 0) return;
    // A missing argument leaves the brackets empty here, unlike SeamText, which would write
    // "null".
    active->Record(std::string("standin.") + call + "(" + (argument != nullptr ? argument : "") +
                   ")");
  });
}

SeamRecorder::~SeamRecorder() {
  // The callbacks go before `active` is cleared, because a late call through them would
  // dereference null.
  SetStandInRecorder(nullptr);
  SetNativeLevelChange(nullptr);
  // The doubles leave in the reverse order of their creation, the last one put in place first.
  effects_.reset();
  weapons_.reset();
  sound_.reset();
  gui_.reset();
  active = nullptr;
}

// Entries contain blanks themselves, after commas and inside points, so the joined text cannot be
// split back into calls; Calls() keeps them apart.
std::string SeamRecorder::Text() const {
  std::string text;
  for (const std::string& call : calls_) text += (text.empty() ? "" : " ") + call;
  return text;
}
