/*
 * Turns clips into requests on the sound device and keeps them supplied while they play. Starting
 * a clip prepares its one or two requests, sends them and links the clip into a shared playing
 * list; the service pass then walks that list, works out progress from the frames the device
 * reports and refills stream buffers. A sample has a single request that the device can repeat,
 * while a stream alternates between two. A one-shot that has ended only loses its playing flag and
 * stays linked until it is stopped, freed or the device is closed.
 */
#include "main/sound/clip_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "main/sound/ogg_stream.h"
#include "main/sound/sound_clip.h"
#include "platform/sound_device.h"

namespace {

struct ClipOutput {
  bool deviceOpen = false;
  SoundClip* playing = nullptr;  // newest first, linked through listLink
};
constinit ClipOutput output;

// trunc(value), held to the int32 range; a NaN is 0.
int32_t SaturatedInt(double value) {
  // A NaN fails every comparison, so the clamp below would let it through to an undefined
  // conversion.
  if (std::isnan(value)) return 0;
  return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

void Link(SoundClip& clip) {
  clip.listLink = output.playing;
  output.playing = &clip;
}

void Unlink(SoundClip& clip) {
  // The walk holds the address of the link rather than the clip, so the head needs no special
  // case. A clip that is not in the list changes nothing, which lets a stop be repeated.
  for (SoundClip** at = &output.playing; *at != nullptr; at = &(*at)->listLink)
    if (*at == &clip) {
      *at = clip.listLink;
      break;
    }
  clip.listLink = nullptr;
}

SoundRequest* RequestOf(SoundClip& clip, int32_t buffer) {
  return buffer == 0 ? clip.requestA : clip.requestB;
}

// Levels are read here, so a volume or pan change on a stream is heard from the next buffer
// prepared. The link names the request this one is queued behind; null starts a new chain.
void Prepare(SoundClip& clip, int32_t buffer, SoundRequest* link) {
  SoundRequest& request = *RequestOf(clip, buffer);
  request.data = clip.buffers[buffer];
  request.length = uint32_t(clip.bufferLength);
  request.type = clip.format;
  request.frequency = uint32_t(clip.rate);
  request.volume = DeviceVolume(clip.volume.load());
  request.position = DevicePosition(clip.pan.load());
  request.link = link;
  request.repeat = false;
}

// One stream buffer from the feed or the decoder; the decoder's last result.
long FillBuffer(SoundClip& clip, int32_t buffer) {
  uint8_t* bytes = clip.buffers[buffer];
  // A feed takes precedence over a decoder. The buffer is zeroed first so that whatever the feed
  // leaves unwritten is silence.
  if (clip.feed != nullptr) {
    memset(bytes, 0, size_t(clip.bufferLength));
    clip.feed(clip.feedData, bytes, clip.bufferLength);
    return 0;
  }
  if (clip.decoder == nullptr) {
    memset(bytes, 0, size_t(clip.bufferLength));
    return 0;
  }
  return DecodeOgg(*clip.decoder, &clip.streamSection, bytes, clip.bufferLength, clip.loop > 0);
}

void FillBothBuffers(SoundClip& clip) {
  if (clip.decoder != nullptr && clip.feed == nullptr) RewindOgg(*clip.decoder);
  long last = FillBuffer(clip, 0);
  // The second buffer may still hold sound from an earlier start, so it is silenced when the first
  // fill's result rules out another one.
  if (clip.feed == nullptr && StopsSecondFill(last))
    memset(clip.buffers[1], 0, size_t(clip.bufferLength));
  else
    FillBuffer(clip, 1);
}

// A one-shot sound ends once the device has played all of it; a looping one counts its
// current pass.
void UpdateElapsed(SoundClip& clip) {
  // The running total covers buffers already refilled; the requests add what has been played of
  // the current ones. At 22050 Hz with 44100 total frames, 55125 played frames put a loop at
  // 11025, or 0.5 seconds, while a one-shot has ended.
  uint64_t played = clip.finishedFrames + clip.requestA->framesPlayed.load();
  if (clip.requestB != nullptr) played += clip.requestB->framesPlayed.load();
  // The length test also keeps the remainder below from dividing by zero.
  bool loops = clip.loop > 0 && clip.totalFrames > 0;
  if (loops) played %= clip.totalFrames;
  clip.elapsed = clip.rate > 0 ? float(double(played) / clip.rate) : 0.0f;
  if (!loops && played >= clip.totalFrames) clip.playing = 0;
}

// Each stream buffer the device has played out is refilled and queued behind the other one.
void RefillStreamBuffers(SoundClip& clip) {
  // Two rounds let a late service pass recover both buffers. The first request still in use ends
  // the pass, because the buffers play in turn.
  for (int32_t round = 0; round < 2; ++round) {
    SoundRequest* next = RequestOf(clip, clip.nextBuffer);
    if (!CheckSoundRequest(next)) return;
    // The count is added to the total before the request is sent again for new data.
    clip.finishedFrames += next->framesPlayed.load();
    FillBuffer(clip, clip.nextBuffer);
    Prepare(clip, clip.nextBuffer, RequestOf(clip, 1 - clip.nextBuffer));
    SendSoundRequest(next);
    clip.nextBuffer = 1 - clip.nextBuffer;
  }
}

}  // namespace

int32_t DeviceVolume(double volume) { return SaturatedInt(volume * kSoundFullVolume); }

int32_t DevicePosition(double pan) {
  return std::clamp(SaturatedInt(pan * kSoundCentre) + kSoundCentre, kSoundLeft, kSoundRight);
}

int32_t OpenClipOutput(SoundMixer::Wake wake, void* user) {
  int32_t status = OpenSoundDevice(wake, user);
  output.deviceOpen = status == 0;
  return status;
}

void CloseClipOutput() {
  while (SoundClip* clip = output.playing) {
    // The clips keep their requests and buffers. With the started flag at 0, a later stop aborts
    // nothing on the closed device.
    clip->started = 0;
    clip->playing = 0;
    Unlink(*clip);
  }
  CloseSoundDevice();
  output = ClipOutput();
}

bool ClipOutputOpen() { return output.deviceOpen; }

bool ClipsPlaying() {
  for (SoundClip* clip = output.playing; clip != nullptr; clip = clip->listLink)
    if (clip->playing) return true;
  return false;
}

void ClearClipForLoad(SoundClip& clip) {
  // A clip holding nothing skips the free. The feed and its data are left as they are, so a raw
  // stream can have them set before it is opened.
  if (clip.requestA != nullptr || clip.buffers[0] != nullptr || clip.decoder != nullptr)
    FreeClipOutput(clip);
  clip.nextBuffer = 0;
  clip.bufferLength = 0;
  clip.rate = 0;
  clip.format = kClipMono8;
  clip.streamSection = 0;
  clip.started = 0;
  clip.playing = 0;
  clip.elapsed = 0.0f;
  clip.duration = 0.0f;
  clip.totalFrames = clip.finishedFrames = 0;
}

void AttachStreamBuffers(SoundClip& clip) {
  clip.bufferLength = kStreamBufferBytes;
  // The old pointers are overwritten, so the clip must hold no buffers or requests here;
  // ClearClipForLoad sees to that for a raw stream.
  for (uint8_t*& buffer : clip.buffers) buffer = new uint8_t[kStreamBufferBytes]();
  clip.requestA = new SoundRequest;
  clip.requestB = new SoundRequest;
}

void OpenRawStream(SoundClip& clip) {
  ClearClipForLoad(clip);
  if (!ClipOutputOpen()) return;
  clip.format = kClipStereo16;
  clip.rate = kRawStreamRate;
  AttachStreamBuffers(clip);
}

int StartClipOutput(SoundClip& clip, double volume, double pan, int32_t loop) {
  if (!output.deviceOpen || clip.requestA == nullptr) return 0;
  // The old requests must be aborted before their fields and buffers are rewritten, and the clip
  // unlinked so that it does not enter the list twice.
  StopClipOutput(clip);
  clip.volume = volume;
  clip.pan = pan;
  clip.elapsed = 0.0f;
  clip.nextBuffer = 0;
  clip.finishedFrames = 0;
  clip.loop = loop;
  Prepare(clip, 0, nullptr);
  if (clip.requestB != nullptr) {
    Prepare(clip, 1, clip.requestA);
    FillBothBuffers(clip);
  } else {
    // A looping sample repeats in the device itself, so its passes join without a gap.
    clip.requestA->repeat = loop > 0;
  }
  // A goes first because B is linked behind it.
  SendSoundRequest(clip.requestA);
  if (clip.requestB != nullptr) SendSoundRequest(clip.requestB);
  clip.started = 1;
  clip.playing = 1;
  Link(clip);
  return 1;
}

void StopClipOutput(SoundClip& clip) {
  if (clip.requestA == nullptr) return;
  // The started flag outlasts the playing flag, so requests of a one-shot that has already ended
  // are still aborted.
  if (output.deviceOpen && clip.started) {
    AbortSoundRequest(clip.requestA);
    if (clip.requestB != nullptr) AbortSoundRequest(clip.requestB);
  }
  clip.started = 0;
  clip.playing = 0;
  Unlink(clip);
}

void FreeClipOutput(SoundClip& clip) {
  // The device must be done with the buffers and requests before they are deleted.
  StopClipOutput(clip);
  for (uint8_t*& buffer : clip.buffers) {
    delete[] buffer;
    buffer = nullptr;
  }
  delete clip.requestA;
  delete clip.requestB;
  clip.requestA = clip.requestB = nullptr;
  CloseOgg(clip.decoder);
  clip.decoder = nullptr;
}

int RefillClip(SoundClip& clip) {
  if (clip.requestA == nullptr) return 0;
  if (!clip.playing) return 1;
  // A fed stream has no length: its total of 0 frames would make UpdateElapsed end it on the first
  // pass.
  if (clip.feed == nullptr) UpdateElapsed(clip);
  if (clip.requestB != nullptr)
    RefillStreamBuffers(clip);
  else if (clip.loop > 0)
    SetSoundRepeatLevels(clip.requestA, DeviceVolume(clip.volume.load()),
                         DevicePosition(clip.pan.load()));
  return 1;
}

void ServicePlayingClips() {
  for (SoundClip* clip = output.playing; clip != nullptr;) {
    SoundClip* next = clip->listLink;
    RefillClip(*clip);
    clip = next;
  }
}
