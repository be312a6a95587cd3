/*
 * Resamples queued sound requests and sums them into 16-bit stereo. Submit places a request in a
 * voice's queue; Mix works in chunks, adding the busy voices to a shared accumulator before
 * saturating. MixVoice plays the front request until its phase reaches the end, then FinishFront
 * wraps or removes it, so one call can run through several requests. The class does no locking, so
 * callers must serialise calls; only framesPlayed and done are atomic.
 */
#include "platform/sound_mixer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// A voice's contribution to one side is held within this before the sum, so that 128 voices
// at any volume still fit the 32-bit accumulator.
constexpr int64_t kContributionLimit = int64_t(1) << 20;

struct Frame {
  int32_t left, right;
};

// Types outside the named ones count as 16-bit stereo, as in ReadFrame's default case. The two
// must agree, or reads would run past the data.
int32_t FrameBytes(int32_t type) {
  switch (type) {
    case kSoundMono8:
      return 1;
    case kSoundMono16:
    case kSoundStereo8:
      return 2;
    default:
      return 4;
  }
}

// The division drops a partial frame: 10 bytes of 16-bit stereo are 2 frames. Null data counts as
// empty, which makes Submit finish the request at once.
uint64_t FrameCount(const SoundRequest& request) {
  if (request.data == nullptr) return 0;
  return request.length / uint32_t(FrameBytes(request.type));
}

// Centres unsigned samples and widens them to the 16-bit range: 0 gives -32768, 128 gives 0, 255
// gives 32512.
int32_t Signed8(uint8_t value) { return (int32_t(value) - 128) * 256; }

int32_t Signed16(const uint8_t* at) {
  int16_t value;
  // Copied rather than read through a pointer, because the caller's data need not be aligned.
  memcpy(&value, at, sizeof value);
  return value;
}

Frame ReadFrame(const SoundRequest& request, uint64_t index) {
  const uint8_t* bytes = static_cast<const uint8_t*>(request.data);
  switch (request.type) {
    case kSoundMono8: {
      int32_t v = Signed8(bytes[index]);
      return {v, v};
    }
    case kSoundMono16: {
      int32_t v = Signed16(bytes + index * 2);
      return {v, v};
    }
    case kSoundStereo8:
      return {Signed8(bytes[index * 2]), Signed8(bytes[index * 2 + 1])};
    default:
      return {Signed16(bytes + index * 4), Signed16(bytes + index * 4 + 2)};
  }
}

// Linear interpolation towards the next frame: the request's own, else the first of the
// request queued behind it, else the same frame held.
Frame Interpolated(const SoundRequest& request, uint64_t phase, uint64_t frameCount,
                   const SoundRequest* following) {
  uint64_t index = phase >> 32;
  Frame a = ReadFrame(request, index);
  Frame b = a;
  if (index + 1 < frameCount)
    b = ReadFrame(request, index + 1);
  else if (following != nullptr && FrameCount(*following) > 0)
    b = ReadFrame(*following, 0);
  // The low half of phase is the fraction, cut to 16 bits. A phase of 2.5 reads frame 2 with
  // fraction 32768, so 100 moving towards 200 gives 150. The products need 64 bits, as a
  // difference can reach 65535.
  int32_t fraction = int32_t((phase & 0xFFFFFFFFu) >> 16);
  return {a.left + int32_t((int64_t(b.left - a.left) * fraction) >> 16),
          a.right + int32_t((int64_t(b.right - a.right) * fraction) >> 16)};
}

int32_t Contribution(int32_t sample, int64_t gain) {
  int64_t value = (int64_t(sample) * gain) >> 16;
  return int32_t(std::clamp(value, -kContributionLimit, kContributionLimit));
}

int16_t Saturated(int32_t value) { return int16_t(std::clamp(value, -32768, 32767)); }

}  // namespace

// Out-of-range positions are clamped first. At 0x4000 the left side reaches 0x18000 and is capped
// at 0x10000, while the right gets 0x8000, half volume.
SoundPanGains PanGains(int32_t position) {
  int64_t p = std::clamp(position, kSoundLeft, kSoundRight);
  return {int32_t(std::min<int64_t>(kSoundFullVolume, (kSoundRight - p) * 2)),
          int32_t(std::min<int64_t>(kSoundFullVolume, p * 2))};
}

void SoundMixer::SetWake(Wake wake, void* user) {
  wake_ = wake;
  wakeUser_ = user;
}

void SoundMixer::Notify() {
  if (wake_ != nullptr) wake_(wakeUser_);
}

// index is written only when the request is found.
SoundMixer::Voice* SoundMixer::VoiceHolding(const SoundRequest* request, int32_t* index) {
  for (Voice& voice : voices_)
    for (int32_t i = 0; i < voice.count; ++i)
      if (voice.queue[i] == request) {
        *index = i;
        return &voice;
      }
  return nullptr;
}

void SoundMixer::Remove(Voice& voice, int32_t index) {
  for (int32_t i = index; i + 1 < voice.count; ++i) voice.queue[i] = voice.queue[i + 1];
  --voice.count;
  // Phase and pass count belong to the front request, so they are cleared only when that one
  // leaves.
  if (index == 0) voice.phase = voice.passFrames = 0;
}

void SoundMixer::Submit(SoundRequest* request) {
  int32_t index = 0;
  // Taking a queued request out first keeps it from standing in two places at once.
  if (Voice* holding = VoiceHolding(request, &index)) Remove(*holding, index);
  request->framesPlayed.store(0);
  // Without a call to SetRepeatLevels, later passes then keep the levels of the first.
  request->nextVolume = request->volume;
  request->nextPosition = request->position;
  Voice* voice = nullptr;
  if (request->link != nullptr) voice = VoiceHolding(request->link, &index);
  if (voice == nullptr)
    for (Voice& free : voices_)
      if (free.count == 0) {
        voice = &free;
        voice->phase = voice->passFrames = 0;
        break;
      }
  // A frequency of 0 would give a step of 0, and the request would never reach its end.
  if (voice == nullptr || voice->count == kQueueDepth || FrameCount(*request) == 0 ||
      request->frequency == 0) {
    request->done.store(true);
    Notify();
    return;
  }
  request->done.store(false);
  voice->queue[voice->count++] = request;
}

void SoundMixer::Abort(SoundRequest* request) {
  int32_t index = 0;
  if (Voice* voice = VoiceHolding(request, &index)) Remove(*voice, index);
  request->done.store(true);
}

void SoundMixer::SetRepeatLevels(SoundRequest* request, int32_t volume, int32_t position) {
  request->nextVolume = volume;
  request->nextPosition = position;
}

// A repeating request may be stepped past several passes at once (a short sample at a high
// rate): all of them end here, so the work per output frame stays bounded.
void SoundMixer::FinishFront(Voice& voice, uint64_t frameCount) {
  SoundRequest& request = *voice.queue[0];
  // What the last step overshot: phase 100.5 in a request of 100 frames carries 0.5 into the next
  // one, so the join keeps its timing.
  uint64_t carried = voice.phase - std::min(voice.phase, frameCount << 32);
  if (request.repeat && frameCount > 0) {
    const uint64_t span = frameCount << 32;
    // Dividing first counts whole passes: with 3 frames and phase 7.5, two passes add 6 frames,
    // phase becomes 1.5 and framesPlayed 7.
    voice.passFrames += voice.phase / span * frameCount;
    voice.phase %= span;
    request.framesPlayed.store(voice.passFrames + (voice.phase >> 32));
    request.volume = request.nextVolume;
    request.position = request.nextPosition;
  } else {
    request.framesPlayed.store(voice.passFrames + frameCount);
    // The owner may release the request once done is set, so nothing after this line may touch it.
    request.done.store(true);
    // Remove zeroes the phase, so the carried part has to be stored after it.
    Remove(voice, 0);
    voice.phase = carried;
  }
  Notify();
}

void SoundMixer::MixVoice(Voice& voice, int32_t* accumulator, int32_t frames, uint32_t rate) {
  int32_t i = 0;
  while (voice.count > 0) {
    SoundRequest& request = *voice.queue[0];
    uint64_t frameCount = FrameCount(request);
    // Checked before the output limit, so a request that ends exactly with the buffer is finished
    // in this call, not the next.
    if ((voice.phase >> 32) >= frameCount) {
      FinishFront(voice, frameCount);
      continue;
    }
    if (i == frames) break;
    SoundPanGains pan = PanGains(request.position);
    int64_t volume = std::max(request.volume, 0);
    int64_t left = (volume * pan.left) >> 16, right = (volume * pan.right) >> 16;
    // Source frames per output frame in 32.32: 22050 Hz at an output of 44100 gives 0x80000000,
    // half a frame.
    uint64_t step = (uint64_t(request.frequency) << 32) / rate;
    const SoundRequest* following = voice.count > 1 ? voice.queue[1] : nullptr;
    for (; i < frames && (voice.phase >> 32) < frameCount; ++i) {
      Frame frame = Interpolated(request, voice.phase, frameCount, following);
      int32_t* side = accumulator + 2 * ptrdiff_t(i);
      side[0] += Contribution(frame.left, left);
      side[1] += Contribution(frame.right, right);
      voice.phase += step;
    }
    // The last step may land past the end, so the count is held to the request's length.
    request.framesPlayed.store(voice.passFrames + std::min(voice.phase >> 32, frameCount));
  }
}

void SoundMixer::Mix(int16_t* out, int32_t frames, int32_t rate) {
  // At least 1, because MixVoice divides by it.
  uint32_t outRate = uint32_t(std::max(rate, 1));
  for (int32_t start = 0; start < frames; start += kChunkFrames) {
    int32_t chunk = std::min(kChunkFrames, frames - start);
    std::fill(accumulator_, accumulator_ + 2 * ptrdiff_t(chunk), 0);
    for (Voice& voice : voices_)
      if (voice.count > 0) MixVoice(voice, accumulator_, chunk, outRate);
    int16_t* at = out + 2 * ptrdiff_t(start);
    // Saturating only the finished sum lets voices cancel: 30000 + 10000 - 15000 comes out as
    // 25000 without clipping.
    for (int32_t i = 0; i < 2 * chunk; ++i) at[i] = Saturated(accumulator_[i]);
  }
}

// Marks requests done without calling the wake function, so a waiter must check done itself.
void SoundMixer::Clear() {
  for (Voice& voice : voices_) {
    for (int32_t i = 0; i < voice.count; ++i) voice.queue[i]->done.store(true);
    voice = Voice{};
  }
}

int32_t SoundMixer::ActiveVoices() const {
  int32_t active = 0;
  for (const Voice& voice : voices_) active += voice.count > 0 ? 1 : 0;
  return active;
}
