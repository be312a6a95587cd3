// The looping ambient sound: its attribute list and its refresh of the channel that plays it.
#include "main/sound/objects/looping_sound.h"

#include <cstdio>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/sound/sound_channel.h"

// The byte counts repeat the field sizes of the class, so a field resized there needs its count
// changed here too.
QUARNEL_CLASS_ATTRIBUTES(LoopingSound, GameObject, [](AttributeList& list) {
  list.Bytes<&LoopingSound::name, 64>("name");
  list.Bytes<&LoopingSound::soundName, 128>("soundName");
  list.Char<&LoopingSound::playing>("playing");
  list.Bytes<&LoopingSound::pos, 12>("pos");
})

LoopingSound::LoopingSound(Scripter* script) : GameObject(script) {
  // playing keeps its initial 0, so Update does nothing until something switches the object on.
  snprintf(name, sizeof name, "unnamed");
}

LoopingSound::LoopingSound(const char* objectName, const char* sound, const Vec3& position)
    : GameObject(nullptr), playing(1), pos(position) {
  // A null name becomes an empty one, as does a null sound below.
  snprintf(name, sizeof name, "%s", objectName != nullptr ? objectName : "");
  snprintf(soundName, sizeof soundName, "%s", sound != nullptr ? sound : "");
}

// The channels are tied to this address, so they have to stop before the object is gone.
LoopingSound::~LoopingSound() { StopSoundsOf(this); }

const char* LoopingSound::GetName() {
  // The attribute list treats the name as a raw block of 64 bytes, which need not end in a zero.
  name[sizeof name - 1] = '\0';
  return name;
}

void LoopingSound::Update() {
  if (!playing || LevelChangeActive) return;
  soundName[sizeof soundName - 1] = '\0';
  KeepLoopingSound(soundName, this, pos, 1.0f);
}

void LoopingSound::Disable() {
  // Cleared along with the stop, or the next Update would start the sound again.
  playing = 0;
  StopSoundsOf(this);
}
