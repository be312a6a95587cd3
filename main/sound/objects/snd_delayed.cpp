/*
 * Plays a sound at a place after a countdown. PlaySoundDelayed puts an object into the world list,
 * and that object's own updates count down, start the sound and mark it for deletion.
 */
#include "main/sound/objects/snd_delayed.h"

#include <cstdio>

#include "main/gameobj/gameobj/world_list.h"
#include "main/sound/sound_channel.h"

SndDelayed::SndDelayed(const char* sound, const Vec3& at, float level, int32_t ticks)
    : GameObject(nullptr), position(at), volume(level), delay(ticks) {
  snprintf(soundName, sizeof soundName, "%s", sound != nullptr ? sound : "");
}

void SndDelayed::Update() {
  if (--delay > 0) return;
  to_kill = 1;
  StartSound(soundName, position, volume);
}

int PlaySoundDelayed(const char* sound, int32_t delay, const Vec3& position, float volume) {
  // The constructor takes the delay last, after the volume, unlike this function.
  LinkObjectAtHead(new SndDelayed(sound, position, volume, delay));
  return 1;
}
