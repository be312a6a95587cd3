// The sound task: a thread of its own that owns the sound device, every device request, every
// clip buffer and the Ogg decoding. The game thread talks to it only through command messages
// on its port and waits for each to come back. When the device cannot be opened, sound is off
// for the whole run and every sound operation quietly does nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

class SoundClip;
class SoundPort;

enum SoundCommand : int32_t {
  kSoundStarted = 0,  // the start-up message: the task runs
  kSoundFailed = 1,   // the start-up message: sound is off for the run
  kSoundQuit = 2,
  kSoundLoadSample = 3,
  kSoundOpenStream = 4,
  kSoundOpenRawStream = 5,
  kSoundPlay = 6,
  kSoundStop = 7,
  kSoundFree = 8,
};

// One command. The sender's message stays alive until it comes back; the task reads the
// arguments before it replies.
struct SoundMessage {
  SoundMessage* nextInPort = nullptr;
  SoundPort* replyPort = nullptr;
  int32_t command = kSoundStarted;
  SoundClip* clip = nullptr;
  const void* argument = nullptr;  // LoadSample: the sample's name; OpenStream: the Ogg data
  int32_t size = 0;     // OpenStream: the data's bytes; the start-up message: the output rate
  double volume = 0.0;  // Play
  double pan = 0.0;     // Play: -1.0 left .. +1.0 right
  int32_t loop = 0;     // Play: non-zero loops
  // A fatal error the command raised on the task, raised again on the sender's thread.
  std::exception_ptr error;
};

// A message port: a locked queue of messages, first in first out, and a wake-up for its owner,
// who sleeps until a message or a signal (a device completion) arrives.
class SoundPort {
 public:
  void Put(SoundMessage* message);
  // The oldest message, or null.
  SoundMessage* Get();
  // Until a message is queued or the port was signalled (the signal is used up); with
  // timeoutMs > 0 at most that long.
  void Wait(int32_t timeoutMs);
  void Signal();

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  SoundMessage* head_ = nullptr;
  SoundMessage* tail_ = nullptr;
  bool signalled_ = false;
};

// Starts the task and waits for its start-up message: 1 when sound runs, 0 when it is off for
// the run (SoundAvailable and SoundEffectsEnabled then clear). Nothing when SoundAvailable is
// already clear.
int StartSoundTask();
// Stops every channel; while the task runs, sends Quit and waits until the task has ended. Every
// clip must be freed first. SoundAvailable keeps its value (the settings writer reads it after
// the stop); a command sent later is dropped, since no task is there to wait on.
void StopSoundTask();
// The rate the device opened at (Hz); 0 before the task started or when it failed.
int32_t SoundOutputRate();

// Game thread: puts the message to the task and waits until it comes back; nothing once the task
// has ended or when it never started.
void SendSoundCommand(SoundMessage& message);

// The task's whole life; 0 when it ends.
int SoundInit();

// Service passes the task has begun and finished (tests wait for one that began after an
// event).
uint64_t SoundServicePassesBegun();
uint64_t SoundServicePassesDone();

// Channel sounds started and not yet freed ("snd:%d" in the debug overlay).
extern int32_t SoundPlayingCount;
