// Recording doubles of the seams the natives reach: the interface, the sound, music and movie
// calls, the weapons, the level change and every stand-in's own note. Installed together, they
// write each call with its arguments into one log, in the order the calls are made
// ("StartDialog(guard, talk.dlg, Vuzoz, 0, 0)", "standin.BeginScriptlet(intro)"). The
// weapon double makes TestWeapon objects and answers their ammunition; the sound double makes
// named TestAmbient objects for looping sounds. Header and source here; the programs that use
// it link the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/gameobj/gameobj/item.h"
#include "main/gui/gui_standin_hooks.h"
#include "main/sound/sound_standin_hooks.h"
#include "main/weapons/weapon_standin_hooks.h"

// A weapon for the doubles: an item of type code 8 that names its ammunition.
class TestWeapon : public Item {
 public:
  explicit TestWeapon(Scripter* script) : Item(script) {}
  int32_t GetTypeCode() override { return kTypeWeapon; }
  int32_t IsWeapon() override { return 1; }
  int32_t ammunition = -1;
};

// A looping ambient sound for the doubles: a script-less object of type code 30 with a name.
class TestAmbient : public GameObject {
 public:
  TestAmbient(std::string objectName, std::string objectSound)
      : GameObject(nullptr), name(std::move(objectName)), sound(std::move(objectSound)) {}
  const char* GetName() override { return name.c_str(); }
  int32_t GetTypeCode() override { return kTypeLoopingSound; }
  std::string name, sound;
};

class SeamRecorder : public GuiDouble, public SoundDouble, public WeaponDouble {
 public:
  // Installs every double and the stand-in recorder; the destructor takes them out again.
  SeamRecorder();
  ~SeamRecorder() override;
  SeamRecorder(const SeamRecorder&) = delete;
  SeamRecorder& operator=(const SeamRecorder&) = delete;

  const std::vector<std::string>& Calls() const { return calls_; }
  // The log as one text, entries separated by blanks.
  std::string Text() const;
  void Clear() { calls_.clear(); }

  // The ammunition every weapon the double makes names.
  int32_t weaponAmmunition = -1;
  // Whether the level change double records only (true) or runs ChangeLevel after recording.
  bool levelChangeRecordsOnly = true;

  // GuiDouble
  void DisableGui() override;
  void EnableGui() override;
  void OpenAdvCutscene() override;
  void OpenSafeGui() override;
  void OpenCmbGameOver() override;
  void OpenMonstersTask(int32_t mode) override;
  void OpenCmbWaitForEnd() override;
  void StartDialog(const char* speaker, const char* dialogFile, const char* third, int32_t push,
                   int32_t flag) override;
  void FocusCameraOn(GameObject* object) override;
  void ShowSignature(int32_t frame) override;
  void HideSignature() override;
  // SoundDouble
  int StartSound(const char* name, const Vec3& position, float volume) override;
  void StartChannel(const char* name, const Vec3& position, float base, int32_t loop) override;
  GameObject* NewLoopingSound(const char* name, const char* sound, const Vec3& position) override;
  int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) override;
  void PlayMusic(const char* name, int32_t loop) override;
  void PlayMusicByName(float start, const char* name, int32_t loop) override;
  void SelectMusicSlot(int32_t slot, int32_t fade) override;
  // WeaponDouble
  GameObject* CreateWeapon(Scripter* script) override;
  int32_t WeaponAmmunitionId(GameObject& weapon) override;

  void Record(std::string entry) { calls_.push_back(std::move(entry)); }

 private:
  std::vector<std::string> calls_;
};

// The texts the recorder writes for values: "null" for a null text, %g for floats, the name of
// an object.
std::string SeamText(const char* text);
std::string SeamText(float value);
std::string SeamText(const Vec3& point);
std::string SeamText(GameObject* object);
