// The looping ambient sound as a registered class: base, type code, fields and attribute list.
// Playing it comes with the sound classes; until then it only exists, saves and loads. Its name
// is its own (GetName).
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
  explicit LoopingSound(Scripter* script) : GameObject(script) {}
  int32_t GetTypeCode() override { return kTypeLoopingSound; }
  // The name block, terminated after a load.
  const char* GetName() override;
  char name[64] = {};
  char soundName[128] = {};
  uint8_t playing = 0;
  Vec3 pos = {};
};
QUARNEL_DECLARE_CLASS_LIST(LoopingSound)
