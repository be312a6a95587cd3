/*
 * Plays positional effects on a fixed table of channels and adjusts them as the view moves.
 * StartSound and KeepLoopingSound pick a channel for SoundChannel::Start, which asks
 * ComputeSoundVolumePan whether the sound can be heard before it creates a clip. UpdateSounds then
 * has the table's channels recompute volume and pan and free clips that ended. The channel owns
 * its clip; the looping-clip list and SoundPlayingCount are kept in step by Start and FreeClipOf.
 */
#include "main/sound/sound_channel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "main/sound/music_player.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_reset.h"
#include "main/sound/sound_task.h"
#include "main/utility/adjust/adjustable.h"

namespace {

constexpr int32_t kKeepAliveTicks = 3;
constexpr float kAudibleVolume = 0.1f;
constexpr float kFarthestPan = 0.8f;
constexpr size_t kFileNameSize = 96;  // 95 characters, the added ".wav" included
constexpr float kScreenCentreX = 320.0f;
constexpr float kScreenCentreY = 240.0f;

struct ChannelTable {
  SoundChannel channels[kSoundTableChannels];
  bool initialised = false;
  // Every channel's looping clip (the objects' channels too), for StopAllSounds.
  std::vector<SoundClip*> loopingClips;
  SoundProjection projection = nullptr;
};
constinit ChannelTable table;

float sound_volume_falloff = 0.0015f;
float sound_volume_start = 200.0f;
float sound_pan_factor = 0.002f;
float sound_pan_start = 40.0f;
FloatAdjustable falloffTunable("sound_volume_falloff", &sound_volume_falloff);
FloatAdjustable startTunable("sound_volume_start", &sound_volume_start);
FloatAdjustable panFactorTunable("sound_pan_factor", &sound_pan_factor);
FloatAdjustable panStartTunable("sound_pan_start", &sound_pan_start);

// Reset drops clip pointers without freeing them, so the flag may be cleared only after the
// channels were stopped, as ShutdownChannels does.
void InitTable() {
  if (table.initialised) return;
  table.initialised = true;
  for (SoundChannel& channel : table.channels) channel.Reset();
}

bool IsOrigin(const Vec3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

void ForgetLoopingClip(SoundClip* clip) {
  std::vector<SoundClip*>& clips = table.loopingClips;
  clips.erase(std::remove(clips.begin(), clips.end(), clip), clips.end());
}

// Frees the channel's clip without touching its other fields.
void FreeClipOf(SoundChannel& channel) {
  // Off the list before the delete, or StopAllSounds would reach a deleted clip; does nothing for
  // a clip that does not loop.
  ForgetLoopingClip(channel.clip);
  channel.clip->Free();
  delete channel.clip;
  channel.clip = nullptr;
  --SoundPlayingCount;
}

// The name unchanged when it has a "." anywhere, else with ".wav"; cut to the buffer.
void SampleFileName(const char* name, char (&out)[kFileNameSize]) {
  snprintf(out, sizeof out, strchr(name, '.') != nullptr ? "%s" : "%s.wav", name);
}

}  // namespace

void SetSoundProjection(SoundProjection projection) { table.projection = projection; }

// The caller must set *volume first, since the origin returns it untouched. With the initial
// tunables a point 500 pixels from the centre gets 1 - (500 - 200) * 0.0015 = 0.55; from about 867
// pixels on the volume is 0.
void ComputeSoundVolumePan(const Vec3& position, float* volume, float* pan) {
  *pan = 0.0f;
  if (IsOrigin(position)) return;
  SoundViewPoint view = table.projection != nullptr
                            ? table.projection(position)
                            : SoundViewPoint{kScreenCentreX, kScreenCentreY, 0.0f, 0.0f};
  const float dx = view.x - kScreenCentreX - view.scrollX;
  const float dy = view.y - kScreenCentreY - view.scrollY;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (std::isnan(d)) {
    *volume = 0.0f;
    return;
  }
  const float loudness = 1.0f - std::max(0.0f, d - sound_volume_start) * sound_volume_falloff;
  *volume = std::clamp(loudness, 0.0f, 1.0f);
  if (std::fabs(dx) <= sound_pan_start) return;
  // Taking off the dead zone lets the pan grow from 0 at its edge without a jump: dx = 240 gives
  // (240 - 40) * 0.002 = 0.4, and the limit of 0.8 is reached at 440.
  const float offset = dx > 0.0f ? dx - sound_pan_start : dx + sound_pan_start;
  const float panned = offset * sound_pan_factor;
  *pan = std::isnan(panned) ? 0.0f : std::clamp(panned, -kFarthestPan, kFarthestPan);
}

void SoundChannel::Start(const char* name, const Vec3& at, float base, int32_t loop) {
  if (clip != nullptr) FreeClipOf(*this);
  float volume = base, pan = 0.0f;
  ComputeSoundVolumePan(at, &volume, &pan);
  // The negated test refuses a NaN volume too.
  if (!(volume > kAudibleVolume)) return;
  char fileName[kFileNameSize];
  SampleFileName(name != nullptr ? name : "", fileName);
  clip = new SoundClip;
  // A clip that fails to load still holds the channel until the next Update, where IsPlaying
  // answers 0 and Stop frees it.
  clip->LoadWav(fileName);
  position = at;
  baseVolume = base;
  clip->Play(loop, 0, volume, pan);
  ++SoundPlayingCount;
  finished = 0;
  keepAlive = loop != 0 ? kKeepAliveTicks : 0;
  owner = nullptr;
  if (loop != 0) table.loopingClips.push_back(clip);
}

void SoundChannel::Update() {
  if (clip == nullptr) return;
  if (!clip->IsPlaying()) return Stop();
  float volume = baseVolume, pan = 0.0f;
  ComputeSoundVolumePan(position, &volume, &pan);
  // Play scaled the first volume by the effects volume; every later one is scaled alike.
  clip->SetVolume(volume * SfxVolume);
  clip->SetPan(pan);
  // Without a refresh the count goes 3, 2, 1, 0 and the third update stops the clip; the channel
  // keeps it until a later update finds it no longer playing.
  if (keepAlive != 0 && --keepAlive == 0) clip->Stop();
}

void SoundChannel::Stop() {
  if (clip != nullptr) FreeClipOf(*this);
  finished = 1;
}

void SoundChannel::Reset() {
  clip = nullptr;
  finished = 0;
  keepAlive = 0;
  owner = nullptr;
}

int StartSound(const char* name, const Vec3& position, float baseVolume) {
  InitTable();
  for (int32_t i = 0; i < kSoundTableChannels; ++i) {
    SoundChannel& channel = table.channels[i];
    if (channel.clip != nullptr) continue;
    channel.Start(name, position, baseVolume, 0);
    channel.owner = nullptr;
    return i;
  }
  return -1;
}

int KeepLoopingSound(const char* name, const void* owner, const Vec3& position, float baseVolume) {
  InitTable();
  // The whole table is searched for the owner before a free channel is taken, or a channel freed
  // further up would start a second copy. Only the owner is compared, not the name.
  for (int32_t i = 0; i < kSoundTableChannels; ++i) {
    SoundChannel& channel = table.channels[i];
    if (channel.clip == nullptr || channel.owner != owner) continue;
    float volume = baseVolume, pan = 0.0f;
    ComputeSoundVolumePan(position, &volume, &pan);
    // A sound that has become too quiet is not refreshed, so it runs out by itself.
    if (volume > kAudibleVolume) channel.keepAlive = kKeepAliveTicks;
    return i;
  }
  for (int32_t i = 0; i < kSoundTableChannels; ++i) {
    SoundChannel& channel = table.channels[i];
    if (channel.clip != nullptr) continue;
    channel.Start(name, position, baseVolume, 1);
    // Must follow Start, which clears the owner.
    channel.owner = owner;
    return i;
  }
  return -1;
}

void StopSoundsOf(const void* owner) {
  for (SoundChannel& channel : table.channels)
    if (channel.clip != nullptr && channel.owner == owner) channel.Stop();
}

void StopAllSounds() {
  for (SoundChannel& channel : table.channels) channel.Stop();
  // The first loop took the table's clips off this list, so the objects' clips remain. They are
  // stopped, not freed, because freeing would erase from the list during the iteration.
  for (SoundClip* clip : table.loopingClips) clip->Stop();
}

void ShutdownChannels() {
  if (!table.initialised) return;
  for (SoundChannel& channel : table.channels) channel.Stop();
  table.initialised = false;
}

void UpdateSounds() {
  for (SoundChannel& channel : table.channels) channel.Update();
  SoundPoll();
  TheMusicPlayer.Update();
}

void SoundPoll() {}

const SoundChannel& TableChannel(int32_t index) { return table.channels[index]; }

void ResetSoundChannels() {
  for (SoundChannel& channel : table.channels)
    if (channel.clip != nullptr) channel.Stop();
  // Clears the projection and the looping list as well; clips are freed first because the
  // assignment overwrites their pointers.
  table = ChannelTable();
}
