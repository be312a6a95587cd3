// One playable sound: a WAV sample held whole in memory, an Ogg Vorbis stream decoded piece by
// piece from a memory block, or a raw stream whose sound a callback supplies (the movie sound).
// The game thread owns the object and drives it through the sound task's commands; the task
// owns everything the object points to and keeps streams fed.
#pragma once

#include <atomic>
#include <cstdint>

struct OggDecoder;
struct SoundRequest;

// Fills `bytes` bytes of a raw stream's buffer (stereo 16-bit at 22050 Hz); runs on the task.
using SoundFeed = void (*)(void* feedData, uint8_t* buffer, int32_t bytes);

enum SoundClipFormat : int32_t {
  kClipMono8 = 0,
  kClipMono16 = 1,
  kClipStereo8 = 2,
  kClipStereo16 = 3,
};

constexpr int32_t kStreamBufferBytes = 8192;
constexpr int32_t kRawStreamRate = 22050;

class SoundClip {
 public:
  SoundClip() = default;
  // Frees what the clip still holds (while the task runs).
  ~SoundClip();
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  // Game thread. Each sends its command and waits for it; none sends anything while
  // SoundAvailable is clear. A clip that holds a sound frees it before it loads another.
  void LoadWav(const char* name);
  // The block must stay valid while the clip exists (an entry the data file keeps).
  void InitStream(const void* data, int32_t size);
  void InitRawStream(SoundFeed feed, void* feedData);
  // Plays from the beginning. With absolute 0 the volume is multiplied by SfxVolume first; a
  // volume not above 0.0, or an unloaded clip, sends nothing and answers 0.
  int Play(int32_t loop, int32_t absolute, double volume, double pan);
  // An unloaded clip sends nothing. After Free the caller deletes the clip.
  void Stop();
  void Free();
  // Heard from the clip's next submission: the next stream buffer, or a looping sample's next
  // pass.
  void SetVolume(double value) { volume.store(value); }
  void SetPan(double value) { pan.store(value); }
  uint8_t IsPlaying() const;
  uint8_t IsActive() const { return IsPlaying(); }
  bool Loaded() const { return requestA != nullptr; }
  // Seconds; 0.0 for raw streams and unloaded clips.
  float Duration() const { return duration; }

  // The task's. The game reads them only between its commands.
  SoundRequest* requestA = nullptr;  // null: nothing loaded
  SoundRequest* requestB = nullptr;  // streams only
  int32_t nextBuffer = 0;            // the buffer whose request completes next
  uint8_t* buffers[2] = {};
  int32_t bufferLength = 0;  // bytes per submission: the sample's data, or 8192
  int32_t rate = 0;
  int32_t format = kClipMono8;
  int32_t streamSection = 0;
  uint8_t started = 0;
  std::atomic<uint8_t> playing{0};
  int32_t loop = 0;
  std::atomic<double> volume{0.0};
  std::atomic<double> pan{0.0};
  std::atomic<float> elapsed{0.0f};  // seconds of the current pass the device has played
  float duration = 0.0f;
  OggDecoder* decoder = nullptr;
  SoundFeed feed = nullptr;
  void* feedData = nullptr;
  SoundClip* listLink = nullptr;  // the task's playing list
  uint64_t totalFrames = 0;       // frames of the whole sound
  uint64_t finishedFrames = 0;    // frames of the stream buffers played out since the start
};
