// The delayed sound: a plain game object in the world that plays its sound once its delay has
// run out, then goes (PlaySoundDelayed). It keeps GameObject's class name, attributes and type
// code, and is never saved: it would come back as a plain GameObject.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/game_object.h"

class SndDelayed : public GameObject {
 public:
  // The name is cut to 199 characters.
  SndDelayed(const char* sound, const Vec3& position, float volume, int32_t delay);
  // delay -= 1; at 0 or below the sound starts and the object marks itself for deletion, so a
  // delay of 1 or less plays on the first update and a delay of n on the n-th.
  void Update() override;
  int32_t IsSaved() override { return 0; }

  char soundName[200] = {};
  Vec3 position = {};
  float volume = 0.0f;
  int32_t delay = 0;
};

// Links a SndDelayed at the head of the world list directly, without the list's initialisation
// calls (it may be called during a pass over the list); 1.
int PlaySoundDelayed(const char* sound, int32_t delay, const Vec3& position, float volume);
