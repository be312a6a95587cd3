/*
 * Lets tests stand in for the sound services by stacking doubles: a call enters the newest double
 * and passes down through Next() until some layer answers it. The base class forwards each call
 * unchanged, so a derived double overrides just what it watches or steers and calls Next() for the
 * rest. One such double notes calls before passing them on; the other decides volume, clip
 * lifetime and track existence, keeping a map from clip to whether it still plays. The map must
 * follow the channel's clip through start, update and release.
 */
#include "tests/support/sound_double.h"

#include <strings.h>

#include <string>

#include "core/standin_calls.h"
#include "main/sound/objects/sound.h"
#include "tests/support/double_chain.h"

namespace {
using Chain = DoubleChain<SoundServices, Sound, SetSoundServices>;
}  // namespace

// This runs before a derived double's own members are built, and the removal below runs after they
// are gone. A sound call arriving in either gap reaches the plain forwards here, not the
// overrides.
SoundDouble::SoundDouble() { Chain::Add(this); }
SoundDouble::~SoundDouble() { Chain::Remove(this); }
// Asked of the chain on each call; no pointer to the layer below is kept here.
SoundServices& SoundDouble::Next() const { return Chain::Below(this); }

int SoundDouble::StartSoundTask() { return Next().StartSoundTask(); }
void SoundDouble::StopSoundTask() { Next().StopSoundTask(); }
void SoundDouble::SetSoundEnabled(int on) { Next().SetSoundEnabled(on); }
void SoundDouble::SetSfxVolume(double volume) { Next().SetSfxVolume(volume); }
double SoundDouble::GetSfxVolume() { return Next().GetSfxVolume(); }
void SoundDouble::UpdateSounds() { Next().UpdateSounds(); }
int SoundDouble::StartSound(const char* name, const Vec3& position, float volumeFactor) {
  return Next().StartSound(name, position, volumeFactor);
}
int SoundDouble::PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                                  float volume) {
  return Next().PlaySoundDelayed(name, delay, position, volume);
}
void SoundDouble::StopAllSounds() { Next().StopAllSounds(); }
int32_t SoundDouble::SoundsPlaying() { return Next().SoundsPlaying(); }
GameObject* SoundDouble::NewLoopingSound(const char* name, const char* sound,
                                         const Vec3& position) {
  return Next().NewLoopingSound(name, sound, position);
}
// The channel goes down by reference, so an overriding double can read what the layer below set in
// it once Next() returns, as TestSound::Start does with the clip.
void SoundDouble::Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
                        int32_t loop) {
  Next().Start(channel, name, at, base, loop);
}
void SoundDouble::Update(SoundChannel& channel) { Next().Update(channel); }
void SoundDouble::Release(SoundChannel& channel) { Next().Release(channel); }
void SoundDouble::Resume(MusicPlayer& music) { Next().Resume(music); }
void SoundDouble::StopAll(MusicPlayer& music) { Next().StopAll(music); }
void SoundDouble::Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) {
  Next().Play(music, slot, name, once);
}
void SoundDouble::PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) {
  Next().PlayByName(music, name, loop, position);
}
void SoundDouble::SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) {
  Next().SelectSlot(music, slot, fade);
}
void SoundDouble::SkipVoice(MusicPlayer& music) { Next().SkipVoice(music); }
int32_t SoundDouble::ActiveMusicSlot(MusicPlayer& music) { return Next().ActiveMusicSlot(music); }
int SoundDouble::MusicTrackExists(const char* name) { return Next().MusicTrackExists(name); }
int SoundDouble::PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) {
  return Next().PlayMovie(name, a, b, c);
}

int NotingSound::StartSound(const char* name, const Vec3& position, float volumeFactor) {
  // Noted before forwarding, so this entry precedes whatever the layers below note during the same
  // call.
  NoteStandInCall("StartSound", name);
  return Next().StartSound(name, position, volumeFactor);
}
int NotingSound::PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                                  float volume) {
  // A std::string must not be built from null, hence the empty text in its place. Name "boom" with
  // delay 30 is noted as "boom 30". The joined text is a temporary that lives until this statement
  // ends.
  NoteStandInCall("PlaySoundDelayed",
                  (std::string(name != nullptr ? name : "") + " " + std::to_string(delay)).c_str());
  return Next().PlaySoundDelayed(name, delay, position, volume);
}
void NotingSound::Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) {
  NoteStandInCall("MusicPlayer::Play", name);
  Next().Play(music, slot, name, once);
}
void NotingSound::PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) {
  NoteStandInCall("MusicPlayer::PlayByName", name);
  Next().PlayByName(music, name, loop, position);
}
void NotingSound::SelectSlot(MusicPlayer& music, int32_t slot, int32_t fade) {
  // Just the slot is noted; the fade goes down unrecorded.
  NoteStandInCall("MusicPlayer::SelectSlot", std::to_string(slot).c_str());
  Next().SelectSlot(music, slot, fade);
}

// The sound below decides on the listener's volume and keeps the base volume asked for.
void TestSound::Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
                      int32_t loop) {
  // The channel may still hold a clip from an earlier start. Its entry goes first, because the
  // call below can replace the pointer and ClipsHeld would keep counting the old one.
  playing_.erase(channel.clip);
  // Zero is a real listener volume, and a negative one falls back to the base. With base 0.8 and
  // listenerVolume 0.25 the sound below starts at 0.25; with -1 it starts at 0.8.
  Next().Start(channel, name, at, listenerVolume >= 0.0f ? listenerVolume : base, loop);
  // No clip means nothing to track, so null never becomes a key of the map.
  if (channel.clip == nullptr) return;
  // The layer below was handed the listener's volume as its base, so the base the caller asked for
  // is put back.
  channel.baseVolume = base;
  // clipsPlay is read at the start of each clip; changing it later leaves clips already started as
  // they are.
  playing_[channel.clip] = clipsPlay;
}

// While a clip is marked as playing, the update stops here and the layer below never sees it. A
// finished or untracked clip goes down, where it can be freed.
void TestSound::Update(SoundChannel& channel) {
  auto clip = playing_.find(channel.clip);
  if (clip != playing_.end() && clip->second) {
    // A keepAlive of 0 means no countdown. From 3 it runs 2, 1, 0 over three updates unless
    // refreshed; the third marks the clip finished, and the fourth is passed down.
    if (channel.keepAlive != 0 && --channel.keepAlive == 0) clip->second = false;
    return;
  }
  // Erased before the call below, which may free the clip and leave the map with a stale key.
  if (clip != playing_.end()) playing_.erase(clip);
  Next().Update(channel);
}

void TestSound::Release(SoundChannel& channel) {
  // Must come first, while the channel still names the clip being released.
  playing_.erase(channel.clip);
  Next().Release(channel);
}

// Answered from tracks alone without asking the layer below, so an empty list means that no track
// exists. A null name gives 0.
int TestSound::MusicTrackExists(const char* name) {
  for (const std::string& track : tracks)
    if (name != nullptr && strcasecmp(track.c_str(), name) == 0) return 1;
  return 0;
}

// Flips the flag and keeps the entry, so ClipsHeld counts the clip until the next update or
// release. A clip not in the map is ignored.
void TestSound::FinishClip(const SoundChannel& channel) {
  auto clip = playing_.find(channel.clip);
  if (clip != playing_.end()) clip->second = false;
}
