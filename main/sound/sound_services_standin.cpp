// Stand-in for the sound subsystem: keeps the volumes, plays nothing. Channels behave as with
// sound off: a started clip never loads and is freed by the channel's next update, unless a
// test lets clips play (sound_standin_hooks.h).
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "core/startup_globals.h"
#include "main/sound/sound_services.h"
#include "main/sound/sound_standin_hooks.h"

constinit MusicPlayer TheMusicPlayer;

class SoundClip {
 public:
  int32_t playing = 0;
};

namespace {
struct SoundEffects {
  double volume = 1.0;
  int enabled = 0;
};
constinit SoundEffects effects;

struct ChannelStandIn {
  float listenerVolume = -1.0f;
  int32_t clipsPlay = 0;
  int32_t clipsHeld = 0;
  std::vector<std::string> tracks;  // the music tracks that exist
};
constinit ChannelStandIn channels;
constinit SoundDouble* installedDouble = nullptr;

// The world reset (a higher layer) has freed the objects' clips by the time this runs.
const StateReset soundReset(ResetLayer::kSound, [] {
  TheMusicPlayer = MusicPlayer();
  effects = SoundEffects();
  channels = ChannelStandIn();
  installedDouble = nullptr;
});

void FreeClip(SoundClip*& clip) {
  delete clip;
  clip = nullptr;
  --channels.clipsHeld;
}
}  // namespace

int StartSoundTask() { return SoundAvailable ? 1 : 0; }
void StopSoundTask() {}
void SetSoundEnabled(int on) { effects.enabled = (on != 0 && SoundAvailable) ? 1 : 0; }
void SetSfxVolume(double volume) { effects.volume = std::clamp(volume, 0.0, 1.0); }
double GetSfxVolume() { return effects.volume; }
void UpdateSounds() {}
int StartSound(const char* name, const Vec3& position, float volumeFactor) {
  NoteStandInCall("StartSound", name);
  if (installedDouble != nullptr) return installedDouble->StartSound(name, position, volumeFactor);
  return -1;
}
int PlaySoundDelayed(const char* name, int32_t delay, const Vec3&, float) {
  NoteStandInCall("PlaySoundDelayed",
                  (std::string(name != nullptr ? name : "") + " " + std::to_string(delay)).c_str());
  return 1;
}
void StopAllSounds() {}
int32_t SoundsPlaying() { return 0; }
int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) {
  if (installedDouble != nullptr) return installedDouble->PlayMovie(name, a, b, c);
  return 0;
}
GameObject* NewLoopingSound(const char* name, const char* sound, const Vec3& position) {
  if (installedDouble != nullptr) return installedDouble->NewLoopingSound(name, sound, position);
  return nullptr;
}
void SetSoundDouble(SoundDouble* double_) { installedDouble = double_; }

void SoundChannel::Start(const char* name, const Vec3& at, float base, int32_t loop) {
  if (installedDouble != nullptr) installedDouble->StartChannel(name, at, base, loop);
  if (clip != nullptr) FreeClip(clip);
  float volume = channels.listenerVolume >= 0.0f ? channels.listenerVolume : base;
  if (!(volume > 0.1f) || name == nullptr) return;
  clip = new SoundClip;
  clip->playing = channels.clipsPlay;
  ++channels.clipsHeld;
  position = at;
  baseVolume = base;
  finished = 0;
  keepAlive = loop != 0 ? 3 : 0;
  owner = nullptr;
}

void SoundChannel::Update() {
  if (clip == nullptr) return;
  if (clip->playing == 0) return Stop();
  if (keepAlive != 0 && --keepAlive == 0) clip->playing = 0;
}

void SoundChannel::Stop() {
  if (clip != nullptr) FreeClip(clip);
  finished = 1;
}

void SoundChannel::Reset() {
  clip = nullptr;
  finished = 0;
  keepAlive = 0;
  owner = nullptr;
}

void SetStandInListenerVolume(float volume) { channels.listenerVolume = volume; }
void SetStandInClipsPlay(int32_t on) { channels.clipsPlay = on != 0 ? 1 : 0; }
void FinishStandInClip(SoundChannel& channel) {
  if (channel.clip != nullptr) channel.clip->playing = 0;
}
int32_t StandInClipsHeld() { return channels.clipsHeld; }

void MusicPlayer::Resume() {}
void MusicPlayer::StopAll() {}
void MusicPlayer::SetVolume(int32_t percent) { musicVolume = percent; }
void MusicPlayer::Play(const char* name, int32_t loop) {
  NoteStandInCall("MusicPlayer::Play", name);
  if (installedDouble != nullptr) installedDouble->PlayMusic(name, loop);
}
void MusicPlayer::PlayByName(float start, const char* name, int32_t loop) {
  NoteStandInCall("MusicPlayer::PlayByName", name);
  if (installedDouble != nullptr) installedDouble->PlayMusicByName(start, name, loop);
}
void MusicPlayer::SelectSlot(int32_t slot, int32_t fade) {
  NoteStandInCall("MusicPlayer::SelectSlot", std::to_string(slot).c_str());
  if (installedDouble != nullptr) installedDouble->SelectMusicSlot(slot, fade);
}
float MusicPlayer::GetPlayPosition() { return 0.0f; }
void MusicPlayer::SkipVoice() {}
int MusicTrackExists(const char* name) {
  for (const std::string& track : channels.tracks)
    if (name != nullptr && strcasecmp(track.c_str(), name) == 0) return 1;
  return 0;
}

void SetStandInMusicTracks(const char* const* names, int32_t count) {
  channels.tracks.assign(names, names + (count > 0 ? count : 0));
}

void MusicVolumeCommand(const char* text) {
  int volume = 100;
  if (text != nullptr) sscanf(text, "%d", &volume);
  TheMusicPlayer.SetVolume(volume);
}

void SoundVolumeCommand(const char* text) {
  if (text == nullptr) text = "";
  if (strcasecmp(text, "on") == 0) return SetSoundEnabled(1);
  if (strcasecmp(text, "off") == 0) return SetSoundEnabled(0);
  int percent = 100;
  sscanf(text, "%d", &percent);
  SetSfxVolume(percent * 0.01);
}
