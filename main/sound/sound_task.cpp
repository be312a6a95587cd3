#include "main/sound/sound_task.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "main/sound/clip_output.h"
#include "main/sound/ogg_stream.h"
#include "main/sound/sound_channel.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_reset.h"
#include "main/sound/wav_sample.h"
#include "platform/exec.h"
#include "platform/sound_device.h"

constinit int32_t SoundPlayingCount = 0;

namespace {

// While a clip plays the task also wakes this often, so that a clip's end is seen even when
// no device request completes.
constexpr int32_t kServiceWaitMs = 20;

// The game thread's side; the task learns its ports from the messages it gets.
struct SoundTaskState {
  SoundPort* gameReplyPort = nullptr;
  SoundPort* taskPort = nullptr;  // from the start-up message
  std::thread* thread = nullptr;
  int32_t rate = 0;
};
constinit SoundTaskState task;

std::atomic<uint64_t> passesBegun{0};
std::atomic<uint64_t> passesDone{0};

void Reply(SoundMessage& message) { message.replyPort->Put(&message); }

void WakeTask(void* port) { static_cast<SoundPort*>(port)->Signal(); }

// Takes messages until `awaited` comes back; any other is dropped.
void AwaitReply(SoundPort& port, const SoundMessage* awaited) {
  for (;;) {
    while (SoundMessage* message = port.Get())
      if (message == awaited) return;
    port.Wait(0);
  }
}

// A raw stream's output start calls its feed, which reads the movie player's data: the game
// thread goes on first.
void Play(SoundMessage& message) {
  SoundClip& clip = *message.clip;
  const double volume = message.volume, pan = message.pan;
  const int32_t loop = message.loop;
  if (clip.feed != nullptr) {
    Reply(message);
    StartClipOutput(clip, volume, pan, loop);
    return;
  }
  StartClipOutput(clip, volume, pan, loop);
  Reply(message);
}

void RunCommand(SoundMessage& message) {
  SoundClip& clip = *message.clip;
  switch (message.command) {
    case kSoundLoadSample:
      return LoadWavSample(clip, static_cast<const char*>(message.argument));
    case kSoundOpenStream:
      return OpenOggStream(clip, message.argument, message.size);
    case kSoundOpenRawStream:
      return OpenRawStream(clip);
    case kSoundStop:
      return StopClipOutput(clip);
    case kSoundFree:
      return FreeClipOutput(clip);
    default:
      return;
  }
}

// A fatal error of a command (a damaged data file) goes back with the message and is raised
// again on the game thread, which sent it.
void Handle(SoundMessage& message) {
  bool known = message.command >= kSoundLoadSample && message.command <= kSoundFree;
  if (!known || message.clip == nullptr) return Reply(message);
  if (message.command == kSoundPlay) return Play(message);
  try {
    RunCommand(message);
  } catch (...) {
    message.error = std::current_exception();
  }
  Reply(message);
}

// Commands and service passes until Quit; the Quit message, held back.
SoundMessage* Serve(SoundPort& port) {
  SoundMessage* quit = nullptr;
  while (quit == nullptr) {
    port.Wait(ClipsPlaying() ? kServiceWaitMs : 0);
    while (SoundMessage* message = port.Get()) {
      if (message->command == kSoundQuit)
        quit = message;
      else
        Handle(*message);
    }
    ++passesBegun;
    ServicePlayingClips();
    ++passesDone;
  }
  return quit;
}

// Every message waiting after the first: a failure report clears SoundAvailable; each goes back.
void AwaitStartup(SoundPort& port) {
  port.Wait(0);
  while (SoundMessage* message = port.Get()) {
    if (message->command != kSoundStarted) SoundAvailable = 0;
    task.taskPort = message->replyPort;
    task.rate = message->size;
    Reply(*message);
  }
}

void EndThread() {
  if (task.thread == nullptr) return;
  task.thread->join();
  delete task.thread;
  task.thread = nullptr;
}

void ForgetPorts() {
  delete task.gameReplyPort;
  task.gameReplyPort = nullptr;
  task.taskPort = nullptr;
}

// Quit comes back last, once the task has shut down.
void QuitTask() {
  SoundMessage quit;
  quit.command = kSoundQuit;
  SendSoundCommand(quit);
  EndThread();
  ForgetPorts();
}

}  // namespace

// The wake-up is given while the lock is held: once the receiver can see the message it may
// free the port (the task frees its own after replying Quit), so the sender must be done with it.
void SoundPort::Put(SoundMessage* message) {
  std::lock_guard<std::mutex> held(lock_);
  message->nextInPort = nullptr;
  if (tail_ != nullptr)
    tail_->nextInPort = message;
  else
    head_ = message;
  tail_ = message;
  wake_.notify_one();
}

SoundMessage* SoundPort::Get() {
  std::lock_guard<std::mutex> held(lock_);
  SoundMessage* message = head_;
  if (message == nullptr) return nullptr;
  head_ = message->nextInPort;
  if (head_ == nullptr) tail_ = nullptr;
  message->nextInPort = nullptr;
  return message;
}

void SoundPort::Wait(int32_t timeoutMs) {
  std::unique_lock<std::mutex> held(lock_);
  auto ready = [this] { return head_ != nullptr || signalled_; };
  if (timeoutMs > 0)
    wake_.wait_for(held, std::chrono::milliseconds(timeoutMs), ready);
  else
    wake_.wait(held, ready);
  signalled_ = false;
}

void SoundPort::Signal() {
  std::lock_guard<std::mutex> held(lock_);
  signalled_ = true;
  wake_.notify_one();
}

int SoundInit() {
  auto* port = new SoundPort;
  const bool opened = OpenClipOutput(WakeTask, port) == 0;
  if (!opened) fputs("SoundInit: could not open AHI Device\n", stderr);
  SoundMessage startup;
  startup.command = opened ? kSoundStarted : kSoundFailed;
  startup.size = SoundDeviceRate();
  startup.replyPort = port;
  task.gameReplyPort->Put(&startup);
  AwaitReply(*port, &startup);
  SoundMessage* quit = opened ? Serve(*port) : nullptr;
  CloseClipOutput();
  delete port;
  EndPlatformThread();
  if (quit != nullptr) Reply(*quit);
  return 0;
}

int StartSoundTask() {
  if (SoundAvailable) {
    task.gameReplyPort = new SoundPort;
    task.thread = new std::thread(SoundInit);
    AwaitStartup(*task.gameReplyPort);
    if (SoundAvailable) {
      GameLogPrintf("Sound: %s driver at %d Hz\n", SoundDeviceDriver(), task.rate);
      return 1;
    }
    EndThread();
  }
  ForgetPorts();
  task.rate = 0;
  SoundEffectsEnabled = 0;
  return 0;
}

void StopSoundTask() {
  ShutdownChannels();
  if (task.taskPort != nullptr) QuitTask();
}

int32_t SoundOutputRate() { return task.rate; }

void SendSoundCommand(SoundMessage& message) {
  if (task.taskPort == nullptr) return;
  message.replyPort = task.gameReplyPort;
  task.taskPort->Put(&message);
  AwaitReply(*task.gameReplyPort, &message);
  if (message.error) std::rethrow_exception(message.error);
}

uint64_t SoundServicePassesBegun() { return passesBegun.load(); }
uint64_t SoundServicePassesDone() { return passesDone.load(); }

// What holds clips frees them while the task still runs; then the task stops and the device
// closes. Registered here, beside the task, so it is linked wherever sound is.
void ResetSound() {
  ResetMusicPlayer();
  ResetSoundChannels();
  ResetSoundTask();
  ResetSoundEffects();
}

namespace {
const StateReset soundReset(ResetLayer::kSound, ResetSound);
}  // namespace

void ResetSoundTask() {
  if (task.taskPort != nullptr) QuitTask();
  EndThread();
  ForgetPorts();
  CloseClipOutput();
  task = SoundTaskState();
  SoundPlayingCount = 0;
}
