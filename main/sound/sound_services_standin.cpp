// Stand-in for the sound subsystem: keeps the volumes, plays nothing. Channels behave as with
// sound off: a started clip never loads and is freed by the channel's next update. Deleted by
// the real code.
#include <algorithm>
#include <string>

#include "core/rdzen/state_reset.h"
#include "core/standin_calls.h"
#include "core/startup_globals.h"
#include "main/sound/game_sound.h"

class SoundClip {};

namespace {
struct SoundEffects {
  double volume = 1.0;
  int enabled = 0;
};
constinit SoundEffects effects;

// The world reset (a higher layer) has freed the objects' clips by the time this runs.
const StateReset soundReset(ResetLayer::kSound, [] { effects = SoundEffects(); });

void FreeClip(SoundClip*& clip) {
  delete clip;
  clip = nullptr;
}
}  // namespace

int GameSound::StartSoundTask() { return SoundAvailable ? 1 : 0; }
void GameSound::StopSoundTask() {}
void GameSound::SetSoundEnabled(int on) { effects.enabled = (on != 0 && SoundAvailable) ? 1 : 0; }
void GameSound::SetSfxVolume(double volume) { effects.volume = std::clamp(volume, 0.0, 1.0); }
double GameSound::GetSfxVolume() { return effects.volume; }
void GameSound::UpdateSounds() {}
int GameSound::StartSound(const char* name, const Vec3&, float) {
  NoteStandInCall("StartSound", name);
  return -1;
}
int GameSound::PlaySoundDelayed(const char* name, int32_t delay, const Vec3&, float) {
  NoteStandInCall("PlaySoundDelayed",
                  (std::string(name != nullptr ? name : "") + " " + std::to_string(delay)).c_str());
  return 1;
}
void GameSound::StopAllSounds() {}
int32_t GameSound::SoundsPlaying() { return 0; }
GameObject* GameSound::NewLoopingSound(const char*, const char*, const Vec3&) { return nullptr; }

// A clip is made so that the channel counts as used until its next update, as a clip of a
// sound that cannot play.
void GameSound::Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
                      int32_t loop) {
  if (channel.clip != nullptr) FreeClip(channel.clip);
  if (!(base > 0.1f) || name == nullptr) return;
  channel.clip = new SoundClip;
  channel.position = at;
  channel.baseVolume = base;
  channel.finished = 0;
  channel.keepAlive = loop != 0 ? 3 : 0;
  channel.owner = nullptr;
}
void GameSound::Update(SoundChannel& channel) {
  if (channel.clip != nullptr) Release(channel);
}
void GameSound::Release(SoundChannel& channel) {
  if (channel.clip != nullptr) FreeClip(channel.clip);
  channel.finished = 1;
}

void GameSound::Resume(MusicPlayer&) {}
void GameSound::StopAll(MusicPlayer&) {}
void GameSound::Play(MusicPlayer&, const char* name, int32_t) {
  NoteStandInCall("MusicPlayer::Play", name);
}
void GameSound::PlayByName(MusicPlayer&, float, const char* name, int32_t) {
  NoteStandInCall("MusicPlayer::PlayByName", name);
}
void GameSound::SelectSlot(MusicPlayer&, int32_t slot, int32_t) {
  NoteStandInCall("MusicPlayer::SelectSlot", std::to_string(slot).c_str());
}
void GameSound::SkipVoice(MusicPlayer&) {}
int32_t GameSound::ActiveMusicSlot(MusicPlayer&) { return 0; }
int GameSound::MusicTrackExists(const char*) { return 0; }
int GameSound::PlayMovie(const char*, int32_t, int32_t, int32_t) { return 0; }
