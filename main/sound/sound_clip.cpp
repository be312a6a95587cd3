// The game thread's side of a clip: each operation one synchronous command to the sound task.
#include "main/sound/sound_clip.h"

#include "core/startup_globals.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_task.h"

namespace {

// The message can live on the stack because the call returns only after the task has handled it.
void Send(SoundClip& clip, int32_t command, const void* argument = nullptr, int32_t size = 0) {
  SoundMessage message;
  message.command = command;
  message.clip = &clip;
  message.argument = argument;
  message.size = size;
  SendSoundCommand(message);
}

// What a clip held goes before it takes another sound.
void Release(SoundClip& clip) {
  if (clip.Loaded()) clip.Free();
  // A raw stream's callback must not stay behind on a clip that next holds a sample.
  clip.feed = nullptr;
  clip.feedData = nullptr;
}

}  // namespace

SoundClip::~SoundClip() {
  if (Loaded()) Free();
}

void SoundClip::LoadWav(const char* name) {
  Release(*this);
  if (SoundAvailable && name != nullptr) Send(*this, kSoundLoadSample, name);
}

void SoundClip::InitStream(const void* data, int32_t size) {
  Release(*this);
  if (SoundAvailable) Send(*this, kSoundOpenStream, data, size);
}

void SoundClip::InitRawStream(SoundFeed feedFunction, void* data) {
  Release(*this);
  // Set after Release, which clears both fields, and before the command, so the task finds the
  // callback when it opens the stream.
  feed = feedFunction;
  feedData = data;
  if (SoundAvailable) Send(*this, kSoundOpenRawStream);
}

int SoundClip::Play(int32_t loopFlag, int32_t absolute, double volumeValue, double panValue) {
  if (absolute == 0) volumeValue *= SfxVolume;
  // The negated test also refuses a NaN. With SfxVolume at 0.0 a relative 0.8 becomes 0.0 and ends
  // here.
  if (!(volumeValue > 0.0) || !Loaded() || !SoundAvailable) return 0;
  SoundMessage message;
  message.command = kSoundPlay;
  message.clip = this;
  message.volume = volumeValue;
  message.pan = panValue;
  message.loop = loopFlag;
  SendSoundCommand(message);
  return 1;
}

void SoundClip::Stop() {
  if (Loaded() && SoundAvailable) Send(*this, kSoundStop);
}

void SoundClip::Free() {
  if (Loaded() && SoundAvailable) Send(*this, kSoundFree);
}

// Reads the atomic flag instead of sending a command, so polling every tick does not wait for the
// task.
uint8_t SoundClip::IsPlaying() const { return Loaded() ? playing.load() : 0; }
