// Recording doubles of the seams the natives reach: the interface, the sound, music and movie
// calls, the weapons, the level change and every stand-in's own note. Installed together, they
// write each call with its arguments into one log, in the order the calls are made
// ("StartDialog(guard, talk.dlg, Vuzoz, 0, 0)", "standin.BeginScriptlet(intro)"). The
// weapons made from scripts are the game's own, recorded as they are made; the sound double
// makes named TestAmbient objects for looping sounds. The floating texts and delayed lights are
// recorded as the weapons make them ("SpawnTextEffect(...)", tests/support/effect_watch.h). Header
// and source here; the programs that use it link the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/mat3.h"
#include "main/gameobj/gameobj/game_object.h"

class EffectWatch;
class GuiDouble;
class SoundDouble;
class WeaponDouble;

// A looping ambient sound for the doubles: a script-less object of type code 30 with a name.
class TestAmbient : public GameObject {
 public:
  TestAmbient(std::string objectName, std::string objectSound)
      : GameObject(nullptr), name(std::move(objectName)), sound(std::move(objectSound)) {}
  const char* GetName() override { return name.c_str(); }
  int32_t GetTypeCode() override { return kTypeLoopingSound; }
  std::string name, sound;
};

class SeamRecorder {
 public:
  // Installs every double and the stand-in recorder; the destructor takes them out again.
  SeamRecorder();
  ~SeamRecorder();
  SeamRecorder(const SeamRecorder&) = delete;
  SeamRecorder& operator=(const SeamRecorder&) = delete;

  const std::vector<std::string>& Calls() const { return calls_; }
  // The log as one text, entries separated by blanks.
  std::string Text() const;
  void Clear() { calls_.clear(); }

  // Whether the level change double records only (true) or runs ChangeLevel after recording.
  bool levelChangeRecordsOnly = true;

  void Record(std::string entry) { calls_.push_back(std::move(entry)); }

 private:
  std::vector<std::string> calls_;
  std::unique_ptr<GuiDouble> gui_;
  std::unique_ptr<SoundDouble> sound_;
  std::unique_ptr<WeaponDouble> weapons_;
  std::unique_ptr<EffectWatch> effects_;
};

// The texts the recorder writes for values: "null" for a null text, %g for floats, the name of
// an object.
std::string SeamText(const char* text);
std::string SeamText(float value);
std::string SeamText(const Vec3& point);
std::string SeamText(GameObject* object);
