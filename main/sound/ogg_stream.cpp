/*
 * Decodes Ogg Vorbis data held in memory for a streamed clip. OpenOggStream wraps the block in a
 * MemoryReader, lets vorbisfile read it through the four callbacks, and fills in the clip's
 * format, rate and length. DecodeOgg then fills one buffer per call, going back through RewindOgg
 * for a loop, and CloseOgg ends the stream. The block is not copied, so it must stay in place
 * until the decoder is closed.
 */
#include "main/sound/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "main/sound/clip_output.h"
#include "main/sound/sound_clip.h"
#include "platform/sound_mixer.h"

struct OggDecoder {
  OggVorbis_File file;
};

namespace {

// ov_read takes 1 for big-endian samples and 0 for little-endian, so the samples come out in the
// machine's own order.
constexpr int kNativeBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;

MemoryReader& Reader(void* reader) { return *static_cast<MemoryReader*>(reader); }

int64_t Offset(const MemoryReader& reader) { return reader.position - reader.start; }

size_t ReadCallback(void* destination, size_t size, size_t count, void* reader) {
  return MemoryRead(destination, size, count, reader);
}
int SeekCallback(void* reader, ogg_int64_t offset, int whence) {
  return MemorySeek(reader, offset, whence);
}

// The order is fixed by ov_callbacks: read, seek, close, tell. Seek and tell make the stream
// seekable, which the rewind and the total length depend on.
constexpr ov_callbacks kMemoryCallbacks = {ReadCallback, SeekCallback, MemoryClose, MemoryTell};

void Discard(OggDecoder* decoder, MemoryReader* reader) {
  delete decoder;
  delete reader;
}

}  // namespace

size_t MemoryRead(void* destination, size_t size, size_t count, void* reader) {
  MemoryReader& r = Reader(reader);
  uint64_t left = uint64_t(r.size - Offset(r));
  // The division avoids an overflowing product. With 10 bytes left, size 4 and count 3, 3 > 10 / 4
  // holds, so wanted is simply 10.
  uint64_t wanted = size != 0 && count > left / size ? left : uint64_t(size) * count;
  uint64_t n = std::min(wanted, left);
  if (n > 0) memcpy(destination, r.position, size_t(n));
  r.position += n;
  return size_t(n);
}

int MemorySeek(void* reader, int64_t offset, int whence) {
  MemoryReader& r = Reader(reader);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Offset(r) : r.size;
  // base is not negative, so only a positive offset can overflow; the sum is then held at
  // INT64_MAX and handled as a target past the end.
  int64_t target = offset > 0 && base > INT64_MAX - offset ? INT64_MAX : base + offset;
  if (target < 0) {
    r.position = r.start;
    return -1;
  }
  if (target > r.size) {
    r.position = r.start + r.size;
    return -1;
  }
  r.position = r.start + target;
  return 0;
}

int MemoryClose(void* reader) {
  delete static_cast<MemoryReader*>(reader);
  return 0;
}

long MemoryTell(void* reader) { return long(Offset(Reader(reader))); }

void OpenOggStream(SoundClip& clip, const void* data, int32_t size) {
  ClearClipForLoad(clip);
  if (data == nullptr || size <= 0 || !ClipOutputOpen()) return;
  clip.streamSection = 0;
  auto* start = static_cast<const uint8_t*>(data);
  auto* reader = new MemoryReader{start, start, size};
  auto* decoder = new OggDecoder{};
  // A failed open does not call the close callback, so both objects are deleted here. After a
  // successful one the reader belongs to the decoder, and CloseOgg must be used instead.
  if (ov_open_callbacks(reader, &decoder->file, nullptr, 0, kMemoryCallbacks) < 0)
    return Discard(decoder, reader);
  const vorbis_info* info = ov_info(&decoder->file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    if (info != nullptr)
      fprintf(stderr, "ERROR: Unsupported Ogg stream (%d channels, %ld Hz)\n", info->channels,
              info->rate);
    return CloseOgg(decoder);
  }
  clip.decoder = decoder;
  clip.format = info->channels == 1 ? kClipMono16 : kClipStereo16;
  clip.rate = int32_t(std::min<long>(info->rate, INT32_MAX));
  // ov_pcm_total answers a negative error when it has no length; that counts as 0.
  ogg_int64_t samples = std::max<ogg_int64_t>(ov_pcm_total(&decoder->file, -1), 0);
  clip.totalFrames = uint64_t(samples);
  // Samples are counted per channel, so 66150 at 44100 Hz last 1.5 seconds in mono and stereo
  // alike.
  clip.duration = float(double(samples) / clip.rate);
  AttachStreamBuffers(clip);
}

long DecodeOgg(OggDecoder& decoder, int32_t* section, uint8_t* buffer, int32_t length, bool wrap) {
  int32_t filled = 0;
  long result = 0;
  bool wrapped = false;
  while (filled < length) {
    int current = 0;
    // One call may give less than was asked for, so the loop goes on until the buffer is full.
    result = ov_read(&decoder.file, reinterpret_cast<char*>(buffer + filled), length - filled,
                     kNativeBigEndian, kWordBytes, kSigned, &current);
    *section = current;
    if (result > 0) {
      filled += int32_t(result);
      continue;
    }
    // A looping stream starts over once per buffer, so an empty stream cannot spin here.
    if (result == 0 && wrap && !wrapped) {
      wrapped = true;
      RewindOgg(decoder);
      continue;
    }
    break;
  }
  // A looping stream of 1000 bytes, begun at its start, puts 2000 bytes into a buffer of 4096; the
  // other 2096 become silence.
  memset(buffer + filled, 0, size_t(length - filled));
  return result;
}

void RewindOgg(OggDecoder& decoder) { ov_raw_seek(&decoder.file, 0); }

void CloseOgg(OggDecoder* decoder) {
  if (decoder == nullptr) return;
  // Runs MemoryClose, which deletes the reader, so the reader must not be deleted here as well.
  ov_clear(&decoder->file);
  delete decoder;
}

bool StopsSecondFill(long result) {
  // The end of the stream, result 0, is not among these.
  return result == OV_HOLE || result == OV_EINVAL || result == OV_EBADLINK;
}
