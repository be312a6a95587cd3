/*
 * Keeps music tracks loaded in slots and moves playback between them, with one separate clip for
 * spoken lines. Loading fills a slot, and volume, pause and resume act on the active slot's clip
 * alone. SelectSlot merely records a target and a phase; repeated calls to Update count the level
 * down, let Switch exchange the clips at the bottom, and count it up again. Update also fades out
 * a voice line once a skip is requested.
 */
#include "main/sound/music_player.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/startup_globals.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_reset.h"
#include "main/utility/adjust/adjustable.h"
#include "main/utility/console/console.h"

constinit MusicPlayer TheMusicPlayer;
constinit SoundClip* VoiceClip = nullptr;

namespace {

constexpr int32_t kFullLevel = 100;
constexpr int32_t kLowestLevel = 10;
constexpr int32_t kVoiceFadeStep = 6;
constexpr int32_t kCompanionSlot = 1;
constexpr int32_t kLastSelectableSlot = 3;
constexpr size_t kFileNameSize = 160;
constexpr char kBattlePrefix[] = "battle";

int32_t disable_mp3 = 0;
int32_t use_msaudio = 0;
IntAdjustable disableMp3Tunable("disable_mp3", &disable_mp3);
IntAdjustable useMsAudioTunable("use_msaudio", &use_msaudio);
ConsoleCommand mvolCommand("mvol", MvolCommand);

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMusicSlots; }

// The slot holds the name as it stores it: its first 31 characters, without regard to case.
bool Holds(const MusicSlot& slot, const char* name) {
  return strncasecmp(slot.name, name, kMusicSlotNameSize - 1) == 0;
}

double Level(int32_t percent) { return percent * 0.01; }

// The clip of a stream over the entry, or null (with the message) when the entry is missing.
SoundClip* OpenTrack(const char* fileName) {
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!VoiceDataFile.Find(fileName, &data, &size, 1)) {
    fprintf(stderr, "ERROR: Could not open %s\n", fileName);
    return nullptr;
  }
  auto* clip = new SoundClip;
  clip->InitStream(data, size);
  return clip;
}

// The pointer is taken by reference so that it is null afterwards and a second call does nothing.
void FreeClip(SoundClip*& clip) {
  if (clip == nullptr) return;
  clip->Free();
  delete clip;
  clip = nullptr;
}

}  // namespace

SoundClip* MusicPlayer::ActiveClip() const {
  return ValidSlot(activeSlot) ? slots[activeSlot].clip : nullptr;
}

void MusicPlayer::ApplyMusicVolume() { SetVolume(musicVolume); }

void MusicPlayer::Play(int32_t slot, const char* name, int32_t once) {
  if (!ValidSlot(slot)) return;
  if (name == nullptr) name = "";
  MusicSlot& target = slots[slot];
  if (Holds(target, name)) return;
  StopSlot(slot);
  // The name is stored before the file is looked up, so a missing track is not searched for again
  // while the slot keeps that name. The file name is built from the full name, not the shortened
  // copy.
  snprintf(target.name, sizeof target.name, "%s", name);
  char fileName[kFileNameSize];
  snprintf(fileName, sizeof fileName, "%s.ogg", name);
  target.clip = OpenTrack(fileName);
  if (target.clip == nullptr) return;
  ApplyMusicVolume();
  target.once = once != 0 ? 1 : 0;
}

void MusicPlayer::PlaySlotFaded(int32_t slot, const char* name, int32_t loop) {
  if (!ValidSlot(slot)) return;
  if (name == nullptr) name = "";
  if (Holds(slots[slot], name)) return;
  // The loop flag is stored inverted as "once"; Resume turns it back when it restarts the track.
  Play(slot, name, loop == 0 ? 1 : 0);
  // While paused, the track is only loaded and made active, and Resume starts it later.
  if (!paused) {
    // A missing track leaves the music as it is; the next level's track plays again.
    if (slots[slot].clip == nullptr) return;
    slots[slot].clip->Play(loop, 1, Level(musicVolume), 0.0);
  }
  targetSlot = slot;
  fadeState = kMusicPlaying;
  activeSlot = slot;
}

void MusicPlayer::PlayByName(const char* name, int32_t loop, float) {
  if (name == nullptr || name[0] == '\0' || disable_mp3 != 0) return;
  // This removes an earlier level's companion track as well. The last slot is left alone.
  for (int32_t slot = 1; slot <= kLastSelectableSlot; ++slot) StopSlot(slot);
  activeSlot = 0;
  PlaySlotFaded(0, name, loop);
  // The NUL is left out of the compared length, so only the six letters count, in lower case.
  // "battle2" loads "battle2_enemy" into slot 1 without starting it.
  if (strncmp(name, kBattlePrefix, sizeof kBattlePrefix - 1) != 0) return;
  char companion[kFileNameSize];
  snprintf(companion, sizeof companion, "%s_enemy", name);
  Play(kCompanionSlot, companion, loop == 0 ? 1 : 0);
}

void MusicPlayer::SelectSlot(int32_t slot, int32_t step) {
  // A step of at least 1 guarantees that the change-over advances on each update.
  changeOverStep = std::max(step, 1);
  if (slot >= 0 && slot <= kLastSelectableSlot && slot != activeSlot) {
    targetSlot = slot;
    fadeState = kMusicLeaving;
  } else if (fadeState == kMusicPlaying) {
    changeOverLevel = kFullLevel;
    ApplyMusicVolume();
  }
}

// The leaving phase is over: the active track stops (it stays loaded) and the target plays.
void MusicPlayer::Switch() {
  changeOverLevel = kLowestLevel;
  if (SoundClip* leaving = ActiveClip()) leaving->Stop();
  SoundClip* entering = ValidSlot(targetSlot) ? slots[targetSlot].clip : nullptr;
  // The entering track is played looping, whatever its once flag says. An empty target slot still
  // becomes active, leaving silence.
  if (!paused && entering != nullptr) entering->Play(1, 1, Level(musicVolume), 0.0);
  activeSlot = targetSlot;
  targetSlot = -1;
  fadeState = kMusicEntering;
  ApplyMusicVolume();
}

void MusicPlayer::Update() {
  if (fadeState == kMusicLeaving) {
    // With a step of 20 the level runs 100, 80, 60, 40, 20; the next update would reach 0, so it
    // switches and restarts from 10. It then climbs 30, 50, 70, 90 and is held at 100, which ends
    // the change-over.
    if (changeOverLevel - changeOverStep > kLowestLevel - 1) {
      changeOverLevel -= changeOverStep;
      ApplyMusicVolume();
    } else {
      Switch();
    }
  } else if (fadeState == kMusicEntering) {
    changeOverLevel += changeOverStep;
    if (changeOverLevel > kFullLevel) {
      changeOverLevel = kFullLevel;
      fadeState = kMusicPlaying;
    }
    ApplyMusicVolume();
  }
  // A skip requested while no line plays stays pending, but PlayVoice clears it, so it cannot cut
  // off the next line.
  if (VoiceClip == nullptr || skipRequest == 0 || !VoiceClip->IsPlaying()) return;
  voiceLevel -= kVoiceFadeStep;
  // From level 100 in steps of 6, sixteen updates leave 4 and the seventeenth stops the line.
  if (voiceLevel < 0) {
    voiceLevel = 0;
    skipRequest = 0;
    VoiceClip->Stop();
  } else {
    VoiceClip->SetVolume(Level(voiceLevel));
  }
}

void MusicPlayer::StopSlot(int32_t slot) {
  if (!ValidSlot(slot)) return;
  FreeClip(slots[slot].clip);
  // Clearing the name lets the same track be loaded again; otherwise Play would take it as already
  // there.
  slots[slot].name[0] = '\0';
}

void MusicPlayer::StopAll() {
  for (int32_t slot = 0; slot < kMusicSlots; ++slot) StopSlot(slot);
  fadeState = kMusicIdle;
  FreeClip(VoiceClip);
}

void MusicPlayer::Pause() {
  if (paused) return;
  if (SoundClip* clip = ActiveClip()) clip->Stop();
  paused = 1;
}

void MusicPlayer::Resume() {
  // Without available sound the player stays paused, so no clip is started.
  paused = SoundAvailable ? 0 : 1;
  if (paused) return;
  if (SoundClip* clip = ActiveClip())
    clip->Play(slots[activeSlot].once == 0 ? 1 : 0, 1, Level(musicVolume), 0.0);
}

void MusicPlayer::SetVolume(int32_t volume) {
  // The volume is stored even while paused, and Resume starts the track with it.
  musicVolume = std::clamp(volume, 0, kFullLevel);
  if (paused) return;
  if (SoundClip* clip = ActiveClip()) clip->SetVolume(Level(musicVolume));
}

void MusicPlayer::SetVoiceVolume(int32_t volume) {
  voiceVolume = std::clamp(volume, 0, kFullLevel);
  // A line already faded below the new volume is left alone, so a volume change cannot make a
  // skipped line louder again.
  if (VoiceClip != nullptr && voiceLevel >= voiceVolume) VoiceClip->SetVolume(Level(voiceVolume));
}

bool MusicPlayer::PlayVoice(const char* name) {
  if (name == nullptr) return false;
  char fileName[kFileNameSize];
  // The limit leaves room for the new ending. "hello.wav" has 9 characters, keeps 6 and becomes
  // "hello.ogg"; a name under 3 characters becomes just "ogg".
  const size_t length = strnlen(name, kFileNameSize - 4);
  const size_t kept = length >= 3 ? length - 3 : 0;
  snprintf(fileName, sizeof fileName, "%.*sogg", int(kept), name);
  uint8_t* data = nullptr;
  int32_t size = 0;
  // The lookup comes before anything is changed, so a failure leaves the current line and its
  // level intact.
  if (!VoiceDataFile.Find(fileName, &data, &size, 1)) {
    fprintf(stderr, "ERROR: Could not open %s\n", fileName);
    return false;
  }
  voiceLevel = voiceVolume;
  skipRequest = 0;
  FreeClip(VoiceClip);
  VoiceClip = new SoundClip;
  VoiceClip->InitStream(data, size);
  VoiceClip->Play(0, 1, Level(voiceLevel), 0.0);
  return true;
}

float MusicPlayer::GetVoiceTime() const {
  return VoiceClip != nullptr ? VoiceClip->Duration() : 0.0f;
}

int MusicTrackExists(const char* name) {
  if (name == nullptr) return 0;
  char fileName[kFileNameSize];
  snprintf(fileName, sizeof fileName, "%s.ogg", name);
  return VoiceDataFile.Contains(fileName);
}

void MvolCommand(const char* text) {
  int volume = kFullLevel;
  // Text that is not a number gives 100, while a number out of range is held to 0..100 by
  // SetVolume.
  if (text == nullptr || sscanf(text, "%d", &volume) != 1) volume = kFullLevel;
  TheMusicPlayer.SetVolume(volume);
}

void ResetMusicPlayer() {
  // The clips must be freed first, because the assignment below overwrites the slots' only
  // pointers to them.
  TheMusicPlayer.StopAll();
  TheMusicPlayer = MusicPlayer();
}
