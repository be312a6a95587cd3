// The game's own sound (game_sound.h): each call goes to the sound code; the looping and the
// delayed sound are game objects of this folder. Also the seam's default and its setter.
#include "main/sound/objects/game_sound.h"

#include "core/rdzen/state_reset.h"
#include "main/sound/movie_player.h"
#include "main/sound/objects/looping_sound.h"
#include "main/sound/objects/snd_delayed.h"
#include "main/sound/objects/sound.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_task.h"

namespace {
// Constant-initialised, so it exists before the start-up code of any file runs and Sound() can
// fall back on it from there.
constinit GameSound gameSound;
// Null means the game's own sound. The pointer is borrowed: nothing here deletes what it points
// to.
constinit SoundServices* installed = nullptr;
// Forgets an installed object on a reset of the sound layer, so that it does not stay in use
// afterwards.
const StateReset soundServicesReset(ResetLayer::kSound, [] { installed = nullptr; });
}  // namespace

// Chosen anew on each call, so a reference kept across SetSoundServices goes on naming the earlier
// object.
SoundServices& Sound() { return installed != nullptr ? *installed : gameSound; }

// The caller keeps ownership, and the object must live until another one, or null, is installed.
void SetSoundServices(SoundServices* services) { installed = services; }

// The leading :: reaches the free function. Without it the name would find this member again and
// the call would never end.
int GameSound::StartSoundTask() { return ::StartSoundTask(); }
void GameSound::StopSoundTask() { ::StopSoundTask(); }
void GameSound::SetSoundEnabled(int on) { ::SetSoundEnabled(on); }
void GameSound::SetSfxVolume(double volume) { ::SetSfxVolume(volume); }
double GameSound::GetSfxVolume() { return ::GetSfxVolume(); }
void GameSound::UpdateSounds() { ::UpdateSounds(); }

int GameSound::StartSound(const char* name, const Vec3& position, float volumeFactor) {
  return ::StartSound(name, position, volumeFactor);
}

int GameSound::PlaySoundDelayed(const char* name, int32_t delay, const Vec3& position,
                                float volume) {
  return ::PlaySoundDelayed(name, delay, position, volume);
}

void GameSound::StopAllSounds() { ::StopAllSounds(); }
// Reads the sound code's counter directly; no sound function runs.
int32_t GameSound::SoundsPlaying() { return SoundPlayingCount; }

// Makes a new, switched-on object on each call. This function keeps no pointer to it, so the
// caller must take charge of the result.
GameObject* GameSound::NewLoopingSound(const char* name, const char* sound, const Vec3& position) {
  return new LoopingSound(name, sound, position);
}

void GameSound::Start(SoundChannel& channel, const char* name, const Vec3& at, float base,
                      int32_t loop) {
  channel.Start(name, at, base, loop);
}
void GameSound::Update(SoundChannel& channel) { channel.Update(); }
void GameSound::Release(SoundChannel& channel) { channel.Release(); }

void GameSound::Resume(MusicPlayer& music) { music.Resume(); }
void GameSound::StopAll(MusicPlayer& music) { music.StopAll(); }
void GameSound::Play(MusicPlayer& music, int32_t slot, const char* name, int32_t once) {
  music.Play(slot, name, once);
}
void GameSound::PlayByName(MusicPlayer& music, const char* name, int32_t loop, float position) {
  music.PlayByName(name, loop, position);
}
// The class declaration calls the third parameter fade; it is passed on unchanged.
void GameSound::SelectSlot(MusicPlayer& music, int32_t slot, int32_t step) {
  music.SelectSlot(slot, step);
}
void GameSound::SkipVoice(MusicPlayer& music) { music.SkipVoice(); }
int32_t GameSound::ActiveMusicSlot(MusicPlayer& music) { return music.activeSlot; }
int GameSound::MusicTrackExists(const char* name) { return ::MusicTrackExists(name); }

int GameSound::PlayMovie(const char* name, int32_t a, int32_t b, int32_t c) {
  return ::PlayMovie(name, a, b, c);
}
