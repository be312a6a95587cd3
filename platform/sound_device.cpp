/*
 * Holds the single sound output in one static device, played by SDL or, in manual mode, pulled
 * through PullSoundDevice. Requests reach the mixer under device.lock, which MixCallback also
 * takes on SDL's audio thread. Closing marks the queued requests done and removes the wake
 * function. The manual rate survives a close and applies to later opens until it is set again or
 * reset.
 */
#include "platform/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/fail_on_demand.h"
#include "platform/reset_internal.h"

namespace {

constexpr int kRequestedRate = 44100;
constexpr Uint16 kCallbackFrames = 1024;

struct SoundDevice {
  std::mutex lock;
  SoundMixer mixer;
  SDL_AudioDeviceID id = 0;
  int32_t rate = 0;
  int32_t manualRate = 0;  // the next open makes a manual device
  bool open = false;
  bool manual = false;
  char driver[32] = {};
};
// constinit guarantees initialisation at compile time, so the device is ready whatever order other
// static objects are constructed in.
constinit SoundDevice device;

void MixCallback(void*, Uint8* stream, int bytes) {
  std::lock_guard<std::mutex> held(device.lock);
  // A stereo frame of 16-bit samples takes 4 bytes, so 4096 bytes are 1024 frames.
  device.mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / 4, device.rate);
}

bool OpenSdlOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kRequestedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = MixCallback;
  SDL_AudioSpec obtained{};
  // Only the frequency may differ from the request, since MixCallback relies on 16-bit stereo. The
  // rate actually obtained is stored for the mixer.
  device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device.id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device.rate = obtained.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  SDL_strlcpy(device.driver, driver != nullptr ? driver : "", sizeof device.driver);
  return true;
}

}  // namespace

int32_t OpenSoundDevice(SoundMixer::Wake wake, void* user) {
  if (device.open || PlatformCallFails(PlatformCall::kAudio)) return -1;
  {
    // Done before the output starts, so the first callback finds an empty mixer and the new wake
    // function.
    std::lock_guard<std::mutex> held(device.lock);
    device.mixer.Clear();
    device.mixer.SetWake(wake, user);
  }
  if (device.manualRate > 0) {
    device.manual = true;
    device.rate = device.manualRate;
    SDL_strlcpy(device.driver, "manual", sizeof device.driver);
  } else if (!OpenSdlOutput()) {
    return -1;
  }
  device.open = true;
  // SDL opens a device paused; playback starts only once the rate and the open flag are set.
  if (!device.manual) SDL_PauseAudioDevice(device.id, 0);
  return 0;
}

void CloseSoundDevice() {
  if (!device.open) return;
  if (!device.manual) {
    // Called without device.lock: SDL waits for a running callback to finish, and that callback
    // needs the lock, so holding it here could deadlock.
    SDL_CloseAudioDevice(device.id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard<std::mutex> held(device.lock);
  device.mixer.Clear();
  device.mixer.SetWake(nullptr, nullptr);
  device.id = 0;
  device.rate = 0;
  device.open = device.manual = false;
  device.driver[0] = '\0';
}

int32_t SoundDeviceRate() { return device.open ? device.rate : 0; }

const char* SoundDeviceDriver() { return device.driver; }

void SendSoundRequest(SoundRequest* request) {
  std::lock_guard<std::mutex> held(device.lock);
  device.mixer.Submit(request);
}

// done is atomic, so polling it needs no lock and never waits for a mix in progress.
bool CheckSoundRequest(const SoundRequest* request) { return request->done.load(); }

void AbortSoundRequest(SoundRequest* request) {
  std::lock_guard<std::mutex> held(device.lock);
  device.mixer.Abort(request);
}

void SetSoundRepeatLevels(SoundRequest* request, int32_t volume, int32_t position) {
  std::lock_guard<std::mutex> held(device.lock);
  device.mixer.SetRepeatLevels(request, volume, position);
}

int32_t SoundDeviceActiveVoices() {
  std::lock_guard<std::mutex> held(device.lock);
  return device.mixer.ActiveVoices();
}

void UseManualSoundDevice(int32_t rate) { device.manualRate = std::max(rate, 0); }

void PullSoundDevice(int16_t* out, int32_t frames) {
  std::lock_guard<std::mutex> held(device.lock);
  if (device.open && device.manual)
    device.mixer.Mix(out, frames, device.rate);
  else
    std::fill(out, out + 2 * int64_t(frames), int16_t(0));
}

void ResetSoundDevice() {
  CloseSoundDevice();
  device.manualRate = 0;
}
