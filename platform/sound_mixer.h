// The sound device's mixer (behind sound_device.h). Each voice plays its queue of requests back
// to back, resampled to the output rate, scaled by the request's 16.16 volume and panned by its
// position; the voices are summed with saturation into signed 16-bit stereo. It is plain code
// over buffers: the device runs it under its lock, tests call it directly.
//
//   SoundRequest a, b;                      // a.data, a.length, a.type, a.frequency set
//   mixer.Submit(&a);                       // starts a voice at once
//   b.link = &a;
//   mixer.Submit(&b);                       // plays right after a, without a gap
//   mixer.Mix(out, 1024, 44100);            // a.done once a has played out
#pragma once

#include <atomic>
#include <cstdint>

enum SoundSampleType : int32_t {
  kSoundMono8 = 0,   // unsigned, 128 is silence
  kSoundMono16 = 1,  // signed, native order
  kSoundStereo8 = 2,
  kSoundStereo16 = 3,  // interleaved left, right
};

constexpr int32_t kSoundFullVolume = 0x10000;  // 16.16
constexpr int32_t kSoundLeft = 0;
constexpr int32_t kSoundCentre = 0x8000;
constexpr int32_t kSoundRight = 0x10000;

// One buffer of sound to play (a device request). The caller fills the first group and keeps
// the request and its data alive until the request is done; the mixer writes the second group.
struct SoundRequest {
  const void* data = nullptr;
  uint32_t length = 0;  // bytes; a partial last frame is not played
  int32_t type = kSoundStereo16;
  uint32_t frequency = 22050;
  int32_t volume = kSoundFullVolume;  // 16.16; above 1.0 is louder, the mix saturates
  int32_t position = kSoundCentre;    // kSoundLeft .. kSoundRight
  // Plays right after this request while that one is still queued; otherwise at once.
  SoundRequest* link = nullptr;
  // Plays over and over until aborted; each pass starts with the levels of SetRepeatLevels.
  bool repeat = false;

  // Source frames played since the submission (every pass of a repeating request).
  std::atomic<uint64_t> framesPlayed{0};
  // Set when the request has played out or was aborted; cleared by its submission.
  std::atomic<bool> done{true};

  // The mixer's own.
  int32_t nextVolume = kSoundFullVolume;
  int32_t nextPosition = kSoundCentre;
};

// Left and right gains (16.16) of a position. The centre plays both sides full; the far side
// falls linearly to silence at either end.
struct SoundPanGains {
  int32_t left, right;
};
SoundPanGains PanGains(int32_t position);

class SoundMixer {
 public:
  static constexpr int32_t kVoices = 128;
  static constexpr int32_t kQueueDepth = 4;
  static constexpr int32_t kChunkFrames = 1024;
  // Called (under the caller's lock) whenever a request is done or a repeating one starts a
  // new pass.
  using Wake = void (*)(void* user);

  void SetWake(Wake wake, void* user);
  // A request already queued is taken out first. With no voice or queue place left, or
  // nothing to play, the request is done at once.
  void Submit(SoundRequest* request);
  // Drops the request from its queue; it is done at once (also when it was not queued).
  void Abort(SoundRequest* request);
  // The levels a repeating request takes at its next pass.
  void SetRepeatLevels(SoundRequest* request, int32_t volume, int32_t position);
  // `frames` stereo frames at `rate` Hz into out, which is overwritten.
  void Mix(int16_t* out, int32_t frames, int32_t rate);
  // Every queued request done, no voice left (the device closing).
  void Clear();
  int32_t ActiveVoices() const;

 private:
  struct Voice {
    SoundRequest* queue[kQueueDepth];
    int32_t count;
    uint64_t phase;       // 32.32 frames into the front request
    uint64_t passFrames;  // frames of the front request's finished passes
  };
  void MixVoice(Voice& voice, int32_t* accumulator, int32_t frames, uint32_t rate);
  void FinishFront(Voice& voice, uint64_t frameCount);
  void Remove(Voice& voice, int32_t index);
  void Notify();
  Voice* VoiceHolding(const SoundRequest* request, int32_t* index);

  Voice voices_[kVoices] = {};
  int32_t accumulator_[2 * kChunkFrames] = {};
  Wake wake_ = nullptr;
  void* wakeUser_ = nullptr;
};
