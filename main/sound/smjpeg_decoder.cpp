// The movie file: its header, the walk over the data chunks and the frame clock. The sound ring
// is in smjpeg_audio.cpp, the pictures in smjpeg_jpeg.cpp.
#include "main/sound/smjpeg_decoder.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/byte_reader.h"
#include "main/sound/smjpeg_jpeg.h"

namespace {

constexpr uint8_t kMagic[8] = {0x00, 0x0A, 'S', 'M', 'J', 'P', 'E', 'G'};
constexpr int64_t kPreambleBytes = 16;  // magic, version, length
constexpr uint32_t kSoundHeaderBytes = 8;
constexpr uint32_t kVideoHeaderBytes = 12;
// An early frame closer than this is not slept for; a wait beyond the upper bound is a damaged
// stamp.
constexpr int64_t kShortestSleepMs = 11;
constexpr int64_t kLongestSleepMs = 16777214;
constexpr int64_t kWakeEarlyMs = 10;

// Compares exactly four bytes, since the ids in the file have no terminator.
bool Is(const uint8_t* id, const char* text) { return memcmp(id, text, 4) == 0; }

uint32_t BigEndian32(const uint8_t* bytes) { return ByteReader(bytes, 4).U32BE(); }

int64_t Milliseconds(const TimeVal& t) { return int64_t(t.seconds) * 1000 + t.micros / 1000; }

}  // namespace

SmjpegDecoder::SmjpegDecoder() = default;

SmjpegDecoder::~SmjpegDecoder() { Close(); }

// Leaves rows_ and jpeg_ alone: they own memory, and Close releases them.
void SmjpegDecoder::Clear() {
  fd_ = -1;
  position_ = fileSize_ = 0;
  // Advance does nothing while this is set; Start clears it.
  done_ = 1;
  atEnd_ = false;
  startTime_ = {};
  timestamp_ = 0;
  realTime_ = 0;
  errorCode_ = 0;
  errorText_[0] = '\0';
  hasAudio_ = 0;
  channels_ = audioRate_ = audioBits_ = 0;
  memset(audioEncoding_, 0, sizeof audioEncoding_);
  EmptyRing();
  hasVideo_ = width_ = height_ = 0;
  frameCount_ = 0;
  lineDoubling_ = rowBytes_ = 0;
  output_ = nullptr;
  frameCallback_ = nullptr;
  framesDecoded_ = 0;
  waitHook_ = nullptr;
  waitUser_ = nullptr;
  stopRequested_ = false;
}

int SmjpegDecoder::Open(const char* path) {
  // Has to come before Clear, which overwrites fd_ and would lose a file that is still open.
  Close();
  Clear();
  fd_ = PortOpenFile(path, PortAccess::kRead, 0);
  if (fd_ < 0) {
    SetError(-1, "Couldn't open %s: %s", path, strerror(errno));
    return -1;
  }
  fileSize_ = PortFileSize(fd_);
  // With a size of 0 every read of a byte or more is refused, so the header check below fails.
  if (fileSize_ < 0) fileSize_ = 0;
  if (!ReadHeader(path) || Rewind() != 0) {
    // Close does not touch the error code and text, so the reason for the failure outlasts it.
    Close();
    return -1;
  }
  jpeg_ = CreateMovieJpeg(*this);
  if (jpeg_ == nullptr) {
    SetError(-1, "Out of memory");
    Close();
    return -1;
  }
  return 0;
}

// Checks the preamble, then walks the header chunks up to "HEND". The magic is read apart from the
// rest so that a foreign file and a cut one give different errors. The preamble's length field is
// read but not used.
bool SmjpegDecoder::ReadHeader(const char* path) {
  uint8_t preamble[kPreambleBytes];
  if (!ReadBytes(preamble, 8) || memcmp(preamble, kMagic, 8) != 0) {
    SetError(-1, "%s is not an SMJPEG animation", path);
    return false;
  }
  if (!ReadBytes(preamble + 8, 8)) {
    SetError(-1, "Short read while loading header");
    return false;
  }
  const uint32_t version = BigEndian32(preamble + 8);
  if (version != 0) {
    SetError(-1, "Unknown SMJPEG file version (%d)", int(version));
    return false;
  }
  // Every pass reads at least 8 bytes of the file, so the walk ends with it.
  for (;;) {
    uint8_t id[4], size[4];
    if (!ReadBytes(id, 4)) break;
    // "HEND" carries no length, so it is tested before the size is read.
    if (Is(id, "HEND")) return true;
    if (!ReadBytes(size, 4)) break;
    const uint32_t length = BigEndian32(size);
    uint8_t body[kVideoHeaderBytes];
    if (Is(id, "_SND") || Is(id, "_VID")) {
      const uint32_t needed = Is(id, "_SND") ? kSoundHeaderBytes : kVideoHeaderBytes;
      // The fields are read inside the chunk's own length, whatever follows them skipped.
      if (length < needed || !ReadBytes(body, needed) || !SkipBytes(length - needed)) break;
      // Only the video header can refuse the file. ReadSoundHeader answers true even for sound it
      // cannot play, and the movie then runs silent.
      if (Is(id, "_SND") ? !ReadSoundHeader(body) : !ReadVideoHeader(body)) return false;
    } else if (!SkipBytes(length)) {
      break;
    }
  }
  SetError(-1, "Short read while loading header");
  return false;
}

bool SmjpegDecoder::ReadSoundHeader(const uint8_t* body) {
  ByteReader r(body, kSoundHeaderBytes);
  // The reads follow the layout of the chunk: 2 bytes of rate, 1 of bits, 1 of channels and 4 of
  // encoding, 8 in all.
  audioRate_ = r.U16BE();
  audioBits_ = r.U8();
  channels_ = r.U8();
  memcpy(audioEncoding_, r.Bytes(4), 4);
  hasAudio_ = 1;
  const uint8_t* e = reinterpret_cast<const uint8_t*>(audioEncoding_);
  if (!Is(e, "NONE") && !Is(e, "APCM")) {
    // Code 0 marks a warning: opening goes on.
    SetError(0, "Warning: Unknown audio encoding (%c%c%c%c)\n", e[0], e[1], e[2], e[3]);
    hasAudio_ = 0;
  } else if (Is(e, "APCM") && channels_ == 0) {
    // Zero channels would make the APCM piece size divide by zero in smjpeg_audio.cpp.
    SetError(0, "Warning: APCM sound without channels\n");
    hasAudio_ = 0;
  }
  return true;
}

bool SmjpegDecoder::ReadVideoHeader(const uint8_t* body) {
  ByteReader r(body, kVideoHeaderBytes);
  frameCount_ = r.U32BE();
  width_ = r.U16BE();
  height_ = r.U16BE();
  const uint8_t* e = r.Bytes(4);
  hasVideo_ = 1;
  if (!Is(e, "JFIF")) {
    SetError(0, "Warning: Unknown video encoding (%c%c%c%c)\n", e[0], e[1], e[2], e[3]);
    // Advance then skips the picture data, but still counts each picture as a frame.
    hasVideo_ = 0;
  }
  // The size sizes the row table here and the player's picture buffer.
  if (width_ < 1 || width_ > kMovieMaxSide || height_ < 1 || height_ > kMovieMaxSide) {
    SetError(-1, "Unusable SMJPEG video size (%dx%d)", int(width_), int(height_));
    return false;
  }
  // A file may hold more than one "_VID" chunk; the last one's table replaces those before it. Its
  // entries are null until SetOutput fills them.
  delete[] rows_;
  rows_ = new (std::nothrow) uint8_t*[size_t(height_)]();
  if (rows_ == nullptr) {
    SetError(-1, "Out of memory");
    return false;
  }
  return true;
}

// Walks the file from its start, as it has no index. The ring is emptied so that sound from the
// old place is not heard, and done_ stays set, so Start must follow before Advance does anything.
// Reaching the end of the file also answers 0; only a failed seek to the start gives -1.
int SmjpegDecoder::SeekTime(int32_t ms) {
  EmptyRing();
  done_ = 1;
  if (!SeekTo(0)) return -1;
  timestamp_ = 0;
  SkipBytes(kPreambleBytes);
  uint8_t id[4], fields[8];
  for (;;) {
    if (!ReadBytes(id, 4)) return 0;
    if (Is(id, "HEND")) break;
    if (!ReadBytes(fields, 4) || !SkipBytes(BigEndian32(fields))) return 0;
  }
  // The first chunk stamped at or after the target is left unread, as is "DONE".
  for (;;) {
    if (!ReadBytes(id, 4)) return 0;
    if (Is(id, "DONE")) {
      SeekTo(position_ - 4);
      return 0;
    }
    if (!ReadBytes(fields, 8)) return 0;
    if (int64_t(BigEndian32(fields)) >= int64_t(ms)) {
      // Steps back over id, stamp and length, 4 bytes each. For a target of 500 and chunks stamped
      // 400, 480 and 520, reading resumes at the one stamped 520.
      SeekTo(position_ - 12);
      return 0;
    }
    if (!SkipBytes(BigEndian32(fields + 4))) return 0;
  }
}

// Call it after Open, which makes the row table and sets the size. The buffer stays the caller's
// and must hold width * height * 3 bytes for as long as frames are decoded. At a width of 320 a
// row takes 960 bytes, so row 2 starts at byte 1920.
int SmjpegDecoder::SetOutput(uint8_t* rgb, FrameCallback callback) {
  rowBytes_ = width_ * 3;
  for (int32_t i = 0; rows_ != nullptr && i < height_; ++i) rows_[i] = rgb + int64_t(i) * rowBytes_;
  lineDoubling_ = 0;
  output_ = rgb;
  frameCallback_ = callback;
  return 0;
}

void SmjpegDecoder::Start(int32_t realTime) {
  realTime_ = realTime;
  // The stamps are compared with the time since this moment. Without real time Advance ignores
  // them and decodes as fast as it is called.
  if (realTime != 0) TimerGetSysTime(&startTime_);
  stopRequested_ = false;
  done_ = 0;
}

// Reads chunks in file order until the asked number of pictures has passed, then answers 1. It
// answers 0 for everything else: a stop, the end, damage, or a picture that is not due yet. Sound
// chunks met on the way go to the ring at once, even ahead of their time.
int SmjpegDecoder::Advance(int32_t frames, int32_t wait) {
  TimeVal now;
  TimerGetSysTime(&now);
  if (frames <= 0 || done_) return 0;
  // Taken once per call: lateness is judged by when the call began, while WaitUntil reads the
  // clock again.
  const int64_t elapsed = Milliseconds(now) - Milliseconds(startTime_);
  uint8_t id[4], stamp[4];
  for (;;) {
    // Tested on every pass because storing sound may wait, and that wait can bring a stop request.
    if (stopRequested_) return 0;
    const bool haveId = ReadBytes(id, 4);
    if (!haveId || Is(id, "DONE")) {
      done_ = 1;
      // SeekTo would clear atEnd_, which ReadAudio uses to stop waiting, so a "DONE" at the very
      // end of the file is not put back.
      if (haveId && !atEnd_) SeekTo(position_ - 4);
      return 0;
    }
    if (!ReadBytes(stamp, 4)) {
      Truncated();
      return 0;
    }
    const uint32_t timestamp = BigEndian32(stamp);
    // Late chunks of any kind go unread.
    if (realTime_ && elapsed > int64_t(timestamp) + kMovieLateMs) {
      if (!SkipChunk()) return 0;
      continue;
    }
    timestamp_ = timestamp;
    if (Is(id, "sndD")) {
      ReadAudioChunk();
      // A damaged sound chunk sets done_.
      if (done_) return 0;
      continue;
    }
    if (!Is(id, "vidD")) {
      if (!SkipChunk()) return 0;
      continue;
    }
    if (realTime_ && elapsed < int64_t(timestamp) && (wait == 0 || !WaitUntil(timestamp))) {
      // Back over id and stamp, 8 bytes, so the next call finds the same picture again. With 480
      // ms gone and wait 0, a picture stamped 520 is left this way.
      SeekTo(position_ - 8);
      return 0;
    }
    uint32_t length;
    if (!ReadChunkLength(&length)) return 0;
    if (hasVideo_)
      DecodeFrame(length);
    else
      SkipBytes(length);
    if (done_) return 0;
    if (--frames == 0) return 1;
  }
}

// Sleeps in pieces so that the hook is asked in between, and answers false only when it wants a
// stop. A picture 50 ms ahead gives 40 ms of sleep; one 10 ms ahead gives none and is shown early.
bool SmjpegDecoder::WaitUntil(uint32_t timestamp) {
  const int64_t ahead = int64_t(timestamp) - ElapsedMs();
  if (ahead < kShortestSleepMs || ahead > kLongestSleepMs) return true;
  for (int64_t left = ahead - kWakeEarlyMs; left > 0;) {
    const int64_t piece = left < kMovieSleepPieceMs ? left : kMovieSleepPieceMs;
    Sleep(int32_t(piece));
    left -= piece;
    if (left > 0 && Interrupted()) return false;
  }
  return true;
}

int64_t SmjpegDecoder::ElapsedMs() const {
  TimeVal now;
  TimerGetSysTime(&now);
  return Milliseconds(now) - Milliseconds(startTime_);
}

void SmjpegDecoder::Sleep(int32_t ms) {
  // A negative value would turn into a huge wait in the unsigned cast.
  if (ms > 0) TimerWaitMilliseconds(uint32_t(ms));
}

void SmjpegDecoder::WaitTicks(int32_t ticks) {
  TimerWaitMilliseconds(uint32_t(ticks * kMovieTickMs));
}

void SmjpegDecoder::SetWaitHook(WaitHook hook, void* user) {
  waitHook_ = hook;
  waitUser_ = user;
}

// Asks the hook on each call, even after a stop was requested. The request holds until Start or
// Clear drops it.
bool SmjpegDecoder::Interrupted() {
  if (waitHook_ != nullptr && waitHook_(waitUser_)) stopRequested_ = true;
  return stopRequested_;
}

// Resets each handle after releasing it, so the destructor can call it again after a failed Open
// without freeing anything twice.
void SmjpegDecoder::Close() {
  if (fd_ >= 0) PortClose(fd_);
  fd_ = -1;
  delete[] rows_;
  rows_ = nullptr;
  DestroyMovieJpeg(jpeg_);
  jpeg_ = nullptr;
  done_ = 1;
}

void SmjpegDecoder::SeekOffset(int64_t offset) {
  SeekTo(offset);
  // Lets Advance run again without Start, so the clock keeps its old starting point.
  done_ = 0;
}

bool SmjpegDecoder::SeekTo(int64_t position) {
  // The end itself is a valid place. position_ changes only once the seek has worked, which keeps
  // it in step with the file.
  if (fd_ < 0 || position < 0 || position > fileSize_ || PortSeek(fd_, position) < 0) return false;
  position_ = position;
  atEnd_ = position_ >= fileSize_;
  return true;
}

// Succeeds only when all the bytes arrive. With 10 left, a request for 12 is refused before
// reading and the position stays put; a read that comes up short still moves it by what was read.
bool SmjpegDecoder::ReadBytes(void* out, int64_t count) {
  if (fd_ < 0 || count < 0 || count > fileSize_ - position_) return false;
  const int64_t read = count > 0 ? PortRead(fd_, out, count) : 0;
  if (read > 0) position_ += read;
  atEnd_ = position_ >= fileSize_;
  return read == count;
}

bool SmjpegDecoder::SkipBytes(int64_t count) {
  // Compared with what is left rather than added first, so a large count cannot overflow.
  return count >= 0 && count <= fileSize_ - position_ && SeekTo(position_ + count);
}

bool SmjpegDecoder::ReadChunkLength(uint32_t* length) {
  uint8_t bytes[4];
  // Checked against the rest of the file here, so callers can rely on a length that fits.
  if (!ReadBytes(bytes, 4) || BigEndian32(bytes) > fileSize_ - position_) {
    Truncated();
    return false;
  }
  *length = BigEndian32(bytes);
  return true;
}

bool SmjpegDecoder::SkipChunk() {
  uint32_t length;
  return ReadChunkLength(&length) && SkipBytes(length);
}

void SmjpegDecoder::Truncated() {
  SetError(-1, "Truncated SMJPEG file - aborting.");
  // Ends the movie for both sides: Advance answers 0 from now on, and ReadAudio stops waiting once
  // the ring is empty.
  done_ = 1;
}

// Keeps only the latest message, cut to the size of errorText_. A null format leaves the text
// empty.
void SmjpegDecoder::SetError(int32_t code, const char* format, ...) {
  errorCode_ = code;
  errorText_[0] = '\0';
  if (format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(errorText_, sizeof errorText_, format, arguments);
  va_end(arguments);
}
