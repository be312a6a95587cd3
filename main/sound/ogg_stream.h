// Ogg Vorbis streams: vorbisfile decoding from a memory block through our own read, seek, close
// and tell callbacks. Runs on the sound task.
#pragma once

#include <cstddef>
#include <cstdint>

class SoundClip;
struct OggDecoder;

// The decoder's data source: a block it reads from start to start + size.
struct MemoryReader {
  const uint8_t* position;
  const uint8_t* start;
  int64_t size;
};

// The four decoder callbacks. MemorySeek answers -1 when the target lies outside the block,
// with the position held at its nearer end.
size_t MemoryRead(void* destination, size_t size, size_t count, void* reader);
int MemorySeek(void* reader, int64_t offset, int whence);
int MemoryClose(void* reader);
long MemoryTell(void* reader);

// Command OpenStream: the clip becomes a stream over the block (unloaded when the block holds
// no Vorbis stream of one or two channels; that refusal writes a line to standard error). The
// device must be open for the clip to load.
void OpenOggStream(SoundClip& clip, const void* data, int32_t size);

// Decodes 16-bit samples into the buffer until it is full or the decoder ends or fails; the rest
// is silence. With `wrap` the decoder starts over once at the end (a looping stream). Answers
// the decoder's last result (0 at the end, a negative error).
long DecodeOgg(OggDecoder& decoder, int32_t* section, uint8_t* buffer, int32_t length, bool wrap);
// To the stream's first sample.
void RewindOgg(OggDecoder& decoder);
// Closes the decoder, which deletes its reader.
void CloseOgg(OggDecoder* decoder);
// The decoder errors after which the second buffer of a start is not decoded.
bool StopsSecondFill(long result);
