// The looping ambient sound: a game object that keeps its sound going on a table channel for as
// long as it exists and is switched on (type code 30, class "LoopingSound"). Its name is its
// own (GetName).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

class LoopingSound : public GameObject {
  QUARNEL_REGISTERED_CLASS(LoopingSound)
 public:
  // The class factory's: "unnamed", no sound, switched off, at the origin.
  explicit LoopingSound(Scripter* script);
  // A script's ambient sound: switched on. Both names are cut to their fields.
  LoopingSound(const char* objectName, const char* sound, const Vec3& position);
  // Stops the object's channels.
  ~LoopingSound() override;
  int32_t GetTypeCode() override { return kTypeLoopingSound; }
  // The name block, terminated after a load.
  const char* GetName() override;
  void Init() override {}
  // While switched on and no level change runs, refreshes its looping sound; three channel
  // updates without a refresh stop it.
  void Update() override;

  void Enable() { playing = 1; }
  // Switched off, its channels stopped at once.
  void Disable();
  int32_t IsEnabled() const { return playing; }

  char name[64] = {};
  char soundName[128] = {};
  uint8_t playing = 0;
  Vec3 pos = {};
};
QUARNEL_DECLARE_CLASS_LIST(LoopingSound)
