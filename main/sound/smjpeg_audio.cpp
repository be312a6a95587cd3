// The movie's sound ring: the game thread stores each sound chunk in the slots (decoding
// "APCM"), the sound task takes them out through ReadAudio. The mutex guards the slots and the
// indices; the count and the end flags are atomics, so the waits read them without it. Neither
// side waits while it holds the mutex, and every wait is bounded.
#include <algorithm>
#include <cstring>

#include "core/rdzen/byte_reader.h"
#include "core/ut/game_log.h"
#include "main/sound/smjpeg_decoder.h"

namespace {

constexpr int32_t kApcmStateBytes = 4;
constexpr int32_t kPcmSlotBytes = kMovieSlotBytes;

// The most code bytes one slot takes (each gives two samples, 4 bytes), whole for every
// channel so a piece never splits a round of channels.
int32_t ApcmPieceBytes(int32_t channels) {
  const int32_t per = channels % 2 == 0 ? channels / 2 : channels;
  return kMovieSlotBytes / 4 / per * per;
}

}  // namespace

void SmjpegDecoder::ReadAudioChunk() {
  uint32_t length;
  if (!ReadChunkLength(&length)) return;
  if (!hasAudio_) {
    SkipBytes(length);
    return;
  }
  if (memcmp(audioEncoding_, "APCM", 4) == 0)
    StoreApcm(length);
  else
    StorePcm(length);
}

void SmjpegDecoder::StorePcm(uint32_t length) {
  const int64_t taken = std::min<int64_t>(length, kPcmSlotBytes);
  if (!ReadBytes(scratch_, taken)) {
    Truncated();
    return;
  }
  if (WaitForRoom()) {
    std::lock_guard<std::mutex> lock(ringMutex_);
    MovieAudioSlot& slot = ring_[writeIndex_];
    memcpy(slot.data, scratch_, size_t(taken));
    slot.bytes = int32_t(taken);
    writeIndex_ = (writeIndex_ + 1) % kMovieRingSlots;
    ++ringCount_;
  }
  // PCM beyond one slot is not kept.
  SkipBytes(int64_t(length) - taken);
}

// One chunk fills as many slots as its samples need, the channels' states carried from one
// piece to the next.
void SmjpegDecoder::StoreApcm(uint32_t length) {
  const int64_t stateBytes = int64_t(kApcmStateBytes) * channels_;
  if (length < stateBytes) {
    SkipBytes(length);
    return;
  }
  if (!ReadBytes(scratch_, stateBytes)) {
    Truncated();
    return;
  }
  ByteReader states(scratch_, size_t(stateBytes));
  for (int32_t c = 0; c < channels_; ++c) {
    adpcm_[c].predictor = states.I16BE();
    adpcm_[c].index = states.U8();
    states.Skip(1);
  }
  const int32_t pieceBytes = ApcmPieceBytes(channels_);
  int16_t samples[kMovieSlotBytes / 2];
  for (int64_t codes = length - stateBytes; codes > 0;) {
    const int32_t piece = int32_t(std::min<int64_t>(codes, pieceBytes));
    if (!ReadBytes(scratch_, piece)) {
      Truncated();
      return;
    }
    codes -= piece;
    if (!WaitForRoom()) {
      SkipBytes(codes);
      return;
    }
    AdpcmDecode(scratch_, samples, piece * 2, channels_, adpcm_);
    std::lock_guard<std::mutex> lock(ringMutex_);
    MovieAudioSlot& slot = ring_[writeIndex_];
    memcpy(slot.data, samples, size_t(piece) * 4);
    slot.bytes = piece * 4;
    writeIndex_ = (writeIndex_ + 1) % kMovieRingSlots;
    ++ringCount_;
  }
}

bool SmjpegDecoder::WaitForRoom() {
  int32_t idle = 0, seen = ringCount_;
  while (ringCount_ >= kMovieRingSlots && hasAudio_) {
    if (Interrupted()) return false;
    if (++idle > kMovieStallTicks) {
      // Nothing plays the sound (a stream that never started or stalled): the movie goes on
      // without it.
      GameLogPrintf("Movie: the sound stream took nothing for %d ms; the movie goes on silent",
                    int(kMovieStallTicks * kMovieTickMs));
      hasAudio_ = 0;
      return false;
    }
    WaitTicks(1);
    const int32_t now = ringCount_;
    if (now < seen) idle = 0;
    seen = now;
  }
  return hasAudio_ != 0;
}

int32_t SmjpegDecoder::ReadAudio(uint8_t* buffer, int32_t bytes) {
  if (!hasAudio_ || bytes <= 0) return 0;
  int32_t filled = 0, idle = 0;
  while (filled < bytes) {
    if (ringCount_ == 0) {
      if (done_ || atEnd_ || ++idle > kMovieStallTicks) break;
      WaitTicks(1);
      continue;
    }
    idle = 0;
    std::lock_guard<std::mutex> lock(ringMutex_);
    MovieAudioSlot& slot = ring_[readIndex_];
    const int32_t wanted = bytes - filled;
    if (slot.bytes > wanted) {
      memcpy(buffer + filled, slot.data, size_t(wanted));
      memmove(slot.data, slot.data + wanted, size_t(slot.bytes - wanted));
      slot.bytes -= wanted;
      return bytes;
    }
    memcpy(buffer + filled, slot.data, size_t(slot.bytes));
    filled += slot.bytes;
    slot.bytes = 0;
    readIndex_ = (readIndex_ + 1) % kMovieRingSlots;
    --ringCount_;
  }
  return filled;
}

void SmjpegDecoder::FinishAudio() {
  int32_t idle = 0, seen = ringCount_;
  while (ringCount_ > 0 && hasAudio_ && idle <= kMovieStallTicks) {
    // The window stays answered while the ring plays out; an interruption changes nothing here.
    Interrupted();
    WaitTicks(2);
    const int32_t now = ringCount_;
    idle = now < seen ? 0 : idle + 2;
    seen = now;
  }
  done_ = 1;
}

void SmjpegDecoder::EmptyRing() {
  std::lock_guard<std::mutex> lock(ringMutex_);
  readIndex_ = writeIndex_ = 0;
  ringCount_ = 0;
  for (MovieAudioSlot& slot : ring_) slot.bytes = 0;
}
