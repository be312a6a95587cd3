// SMJPEG movies: a small big-endian header, then time-stamped chunks, each "vidD" chunk one
// JPEG picture and each "sndD" chunk a piece of IMA ADPCM ("APCM") or PCM ("NONE") sound. The
// decoder reads the file through the file layer, decodes pictures into the caller's RGB buffer
// (3 bytes a pixel: red, green, blue) with a source manager that reads only inside the current
// chunk, keeps the movie in step with the clock (platform/timer) and stores the sound in a
// ring of 32 slots that the sound task empties through ReadAudio.
//
// Calling order: Open, SetOutput, Start, Advance until Done(), FinishAudio, Close. ReadAudio
// runs on the sound task between Start and FinishAudio; everything else on the game thread.
// Error texts are stored (ErrorText), never printed.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "main/sound/adpcm.h"
#include "platform/timer.h"

struct MovieJpeg;

constexpr int32_t kMovieRingSlots = 32;
constexpr int32_t kMovieSlotBytes = 4096;
constexpr int32_t kMovieMaxSide = 2048;
// A frame more than this late is dropped unread, as is late sound.
constexpr int32_t kMovieLateMs = 90;
// One system tick, the decoder's unit of waiting on either side of the ring.
constexpr int32_t kMovieTickMs = 20;
// The ring-full and play-out waits give up after this many ticks in which the sound task took
// nothing (the stream stalled), and the sound task's wait for a slot after as many without one.
constexpr int32_t kMovieStallTicks = 100;
// Early frames are waited for in pieces of at most this, with the wait hook called between.
constexpr int32_t kMovieSleepPieceMs = 100;
constexpr int32_t kMovieErrorTextSize = 1024;
constexpr int32_t kMovieMaxChannels = 255;

struct MovieAudioSlot {
  int32_t bytes = 0;
  uint8_t data[kMovieSlotBytes];  // 16-bit samples in native order
};

class SmjpegDecoder {
 public:
  using FrameCallback = void (*)();
  // Called on the game thread at every tick of a wait and between the pieces of a long sleep
  // (the movie player reads its window there); true asks the decoder to stop: the wait ends,
  // a sound chunk waiting for room is dropped and Advance returns 0 at the next chunk.
  using WaitHook = bool (*)(void* user);

  SmjpegDecoder();
  ~SmjpegDecoder();
  SmjpegDecoder(const SmjpegDecoder&) = delete;
  SmjpegDecoder& operator=(const SmjpegDecoder&) = delete;

  // 0, or -1 with the error recorded (the file closed again). Clears the decoder first.
  int Open(const char* path);
  // Back in front of the first data chunk stamped at or after `ms`; ring emptied, Done() until
  // Start. 0, or -1 when the file cannot be repositioned.
  int SeekTime(int32_t ms);
  int Rewind() { return SeekTime(0); }
  // Pictures go to `rgb`: Height() rows of Width() x 3 bytes (twice the rows with line
  // doubling). The callback runs after each decoded picture. Always 0.
  int SetOutput(uint8_t* rgb, FrameCallback callback);
  void Start(int32_t realTime);
  // Reads chunks until `frames` video frames were decoded (1), or the movie ended, an early
  // frame is not waited for (wait 0) or the wait hook asked to stop (0).
  int Advance(int32_t frames, int32_t wait);
  // Sound task: fills `bytes` of the buffer from the ring, waiting a tick at a time for more
  // while the movie goes on; what stays unfilled is left as it was. The bytes filled.
  int32_t ReadAudio(uint8_t* buffer, int32_t bytes);
  // Waits until the sound task has taken the whole ring (or the stream stalled), then Done().
  void FinishAudio();
  // Releases the file and everything Open acquired; safe to call again.
  void Close();
  // With the flag set each picture is spread over twice its rows after decoding (row i to rows
  // 2i and 2i + 1); the buffer must hold them.
  void SetLineDoubling(int32_t flag) { lineDoubling_ = flag; }
  int64_t Tell() const { return position_; }
  void SeekOffset(int64_t offset);

  void SetWaitHook(WaitHook hook, void* user);
  // Sound off: chunks are skipped and ReadAudio returns at once (the player's stream did not
  // start, or effects are off).
  void ClearAudio() { hasAudio_ = 0; }

  bool Done() const { return done_.load() != 0; }
  bool HasAudio() const { return hasAudio_.load() != 0; }
  bool HasVideo() const { return hasVideo_ != 0; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Channels() const { return channels_; }
  uint32_t Timestamp() const { return timestamp_; }
  int32_t ErrorCode() const { return errorCode_; }
  const char* ErrorText() const { return errorText_; }
  int32_t RingCount() const { return ringCount_.load(); }
  // Video frames decoded and shown through the callback since Open; frames skipped (late,
  // mismatched or damaged) are not counted.
  int32_t FramesDecoded() const { return framesDecoded_; }

  // The source manager's side (smjpeg_jpeg.cpp).
  bool ReadBytes(void* out, int64_t count);
  bool SkipBytes(int64_t count);
  void SetError(int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void EndMovie() { done_ = 1; }

 private:
  void Clear();
  bool ReadHeader(const char* path);
  bool ReadSoundHeader(const uint8_t* body);
  bool ReadVideoHeader(const uint8_t* body);
  bool SeekTo(int64_t position);
  // The chunk's 32-bit length, checked against the file; false ends the movie as truncated.
  bool ReadChunkLength(uint32_t* length);
  // Skips a data chunk's body by its length; false when the movie ended as truncated.
  bool SkipChunk();
  void ReadAudioChunk();
  void StorePcm(uint32_t length);
  void StoreApcm(uint32_t length);
  // Waits until a slot is free; false when the stream stalled or the hook asked to stop.
  bool WaitForRoom();
  // The decoded picture, or a chunk skipped when the frame does not fit or is damaged.
  void DecodeFrame(uint32_t length);
  void SpreadRows();
  // Sleeps until `timestamp` - 10 ms in pieces; false when the hook asked to stop.
  bool WaitUntil(uint32_t timestamp);
  int64_t ElapsedMs() const;
  // The timer wait of an early frame, and the whole ticks the ring's waits take.
  void Sleep(int32_t ms);
  static void WaitTicks(int32_t ticks);
  bool Interrupted();
  void Truncated();
  void EmptyRing();

  int fd_ = -1;
  int64_t position_ = 0;
  int64_t fileSize_ = 0;
  std::atomic<int32_t> done_{1};
  std::atomic<bool> atEnd_{false};
  TimeVal startTime_ = {};
  uint32_t timestamp_ = 0;
  int32_t realTime_ = 0;
  int32_t errorCode_ = 0;
  char errorText_[kMovieErrorTextSize] = {};

  std::atomic<int32_t> hasAudio_{0};
  int32_t channels_ = 0;
  int32_t audioRate_ = 0;
  int32_t audioBits_ = 0;
  char audioEncoding_[4] = {};
  int32_t readIndex_ = 0;
  int32_t writeIndex_ = 0;
  std::atomic<int32_t> ringCount_{0};
  MovieAudioSlot ring_[kMovieRingSlots];
  std::mutex ringMutex_;
  uint8_t scratch_[kMovieSlotBytes];
  AdpcmState adpcm_[kMovieMaxChannels];

  int32_t hasVideo_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t frameCount_ = 0;
  int32_t lineDoubling_ = 0;
  int32_t rowBytes_ = 0;
  uint8_t* output_ = nullptr;
  uint8_t** rows_ = nullptr;
  FrameCallback frameCallback_ = nullptr;
  int32_t framesDecoded_ = 0;
  MovieJpeg* jpeg_ = nullptr;

  WaitHook waitHook_ = nullptr;
  void* waitUser_ = nullptr;
  bool stopRequested_ = false;
};
