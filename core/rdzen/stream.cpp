/*
 * Byte streams over an open file or a caller's memory block, with one shared buffer for files that
 * serves as read-ahead in mode 'r' and write-behind in mode 'w'. The field kodw steers everything:
 * an operation that fails records its code through Error, and from then on reads and writes do
 * nothing useful until ClearError or a new opening. The field position is the logical place in the
 * stream; with a buffer the descriptor's own offset may differ, so raw transfers seek first. Line
 * reading, text writing and copying are built on Read and Write and inherit their checks.
 */
#include "core/rdzen/stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"

namespace {

constexpr const char* kTextClosed = "proba korzystania z zamknietego strumienia";
constexpr const char* kTextReadOutside = "odczyt poza strumieniem";
constexpr const char* kTextWriteOutside = "zapis poza strumieniem";
constexpr const char* kTextReadInW = "proba odczytu ze strumienia otwartego w trybie 'w'";
constexpr const char* kTextReadFailed = "wystapil blad podczas odczytu danych";
constexpr const char* kTextWriteInR = "proba zapisu do strumienia otwartego w trybie 'r'";
constexpr const char* kTextWriteFailed = "wystapil blad podczas zapisu danych";
constexpr const char* kTextResizeFailed = "wystapil blad podczas zmiany rozmiaru pliku";
constexpr int kOpenTextCapacity = 408;  // at most 407 characters

constexpr int32_t kLargestPosition = 0x7fffffff;
constexpr int32_t kLineChunk = 60;

// The 64-bit length lets callers pass a rejected request straight in: a negative length clears
// nothing.
void ZeroFill(uint8_t* destination, int64_t length) {
  if (destination != nullptr && length > 0) memset(destination, 0, size_t(length));
}

// A failed opening counts as closed, so using the stream afterwards reports the closed code rather
// than repeating the opening error.
bool ClosedCode(int32_t code) { return code == kStreamClosed || code == kStreamOpenFailed; }

// Only 'c' may create or empty a file; 'w' asks for an existing one. Any other letter falls back
// to reading.
PortAccess AccessFor(char modeLetter) {
  if (modeLetter == 'w' || modeLetter == 'W') return PortAccess::kWriteExisting;
  if (modeLetter == 'c' || modeLetter == 'C') return PortAccess::kCreateTruncate;
  return PortAccess::kRead;
}

// CR LF and a final lone CR become "\n". A CR before any other last character stays, so
// a last line without a line end keeps all its characters.
void MendLineEnd(char* text, int32_t length) {
  if (length == 0) return;
  // This step comes first so that a line cut between CR and LF by a small buffer still ends in
  // "\n": "ab\r" becomes "ab\n". For "ab\r\n" of length 4 it changes nothing, and the next test
  // shortens the text to "ab\n".
  if (text[length - 1] == '\r') text[length - 1] = '\n';
  if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n') {
    text[length - 2] = '\n';
    text[length - 1] = '\0';
  }
}

}  // namespace

// The call site is taken here, so the heap records this line, not the place that created the
// object, as the origin of each block.
void* BObject::operator new(size_t size) { return Sterta::Alloc(size); }

void BObject::operator delete(void* pointer) { Sterta::Free(pointer); }

BStream::BStream() = default;

BStream::BStream(const char* streamName) {
  if (streamName != nullptr) snprintf(name, sizeof name, "%s", streamName);
}

BStream::~BStream() = default;

void BStream::Error(int32_t code, const char* text) {
  // Recorded before raising, so the code survives the exception and a caller with reporting off
  // can still read it.
  kodw = code;
  if (report == 0) return;
  if (text != nullptr) RaiseErrorCode(code, "stream \"%s\" : %s", name, text);
  RaiseErrorCode(code, "stream \"%s\" : kodw=%d", name, code);
}

// Zero means that no bytes can be had in place; the caller must then use Read.
int32_t BStream::GetDirectPtr(const uint8_t** out) { return 0; }

void BStream::ClearError() {
  // A closed stream stays closed: only opening it can make it usable.
  if (kodw != kStreamClosed) kodw = kStreamOk;
}

void BStream::ReportReadOutside() { Error(kStreamReadOutside, kTextReadOutside); }

bool BStream::CheckReadable(int64_t length) {
  int64_t at = Tell();
  // The sum is 64-bit, so it cannot wrap. With size 100 and position 90, a length of 10 passes and
  // 11 is reported.
  if (length >= 0 && at >= 0 && at + length <= int64_t(Size())) return true;
  ReportReadOutside();
  return false;
}

DStream::DStream() = default;

DStream::DStream(const char* streamName) : BStream(streamName) {}

DStream::~DStream() {
  // A failed flush with reporting on raises; here it is already logged and collected, and
  // its code stays in kodw. The descriptor is released whatever happened.
  try {
    Close();
  } catch (const Exception&) {
    // Close raises before it reaches its own PortClose, so the descriptor may still be open here.
    if (fd != -1) PortClose(fd);
    fd = -1;
  }
  try {
    Sterta::Free(buffer);
  } catch (const Exception&) {
    // A damaged buffer block is already reported by the heap.
  }
}

// The buffer is left out on purpose: it stays allocated for the next Open and is freed by the
// destructor.
void DStream::ResetState() {
  report = 1;
  kodw = kStreamClosed;
  bufferStart = 0;
  bufferFill = 0;
  size = 0;
  position = 0;
  mode = 0;
  fd = -1;
  memory = nullptr;
}

void DStream::Open(const char* fileName, char modeLetter, int32_t reportErrors) {
  Close();
  // Must follow Close, whose reset sets report back to 1.
  report = reportErrors;
  PortAccess access = AccessFor(modeLetter);
  int opened = PortOpenFile(fileName, access, kNewFileMode);
  int64_t length = opened == -1 ? -1 : PortFileSize(opened);
  // Positions are 32-bit, so a longer file is refused like one that cannot be opened. The
  // descriptor is closed before Error, which may not return.
  if (length < 0 || length > kLargestPosition) {
    if (opened != -1) PortClose(opened);
    char text[kOpenTextCapacity];
    snprintf(text, sizeof text, "brak dostepu do pliku \"%s\"", fileName ? fileName : "");
    Error(kStreamOpenFailed, text);
    return;
  }
  fd = opened;
  size = int32_t(length);
  position = 0;
  bufferStart = 0;
  bufferFill = 0;
  // Modes 'w' and 'c' differ only in how the file is opened; afterwards both are 'w'.
  mode = access == PortAccess::kRead ? 'r' : 'w';
  kodw = kStreamOk;
  // Running out of memory is not an error here: with a null buffer the stream works through the
  // unbuffered paths.
  if (buffer == nullptr) buffer = static_cast<uint8_t*>(Sterta::TryAlloc(kBufferSize));
}

void DStream::OpenMemory(const void* block, int32_t blockSize, int32_t reportErrors) {
  Close();
  // The block is not copied, so it must outlive its use through this stream.
  memory = static_cast<const uint8_t*>(block);
  // A block that is missing or has a negative size is an empty stream.
  size = (block != nullptr && blockSize > 0) ? blockSize : 0;
  position = 0;
  mode = 'r';
  report = reportErrors;
  kodw = kStreamOk;
}

// Bytes that Write accepted reach the file even when a later, unrelated error (with
// reporting off) blocked the stream: an unbuffered stream would have written them already.
// After a failed write (24, already reported) the stream just closes.
void DStream::Close() {
  if (kodw == kStreamClosed) return;
  // Pending bytes must go out while the descriptor is still open.
  if (buffer != nullptr && fd != -1 && kodw != kStreamWriteFailed) WritePending();
  if (fd != -1) PortClose(fd);
  ResetState();
}

void DStream::Flush() {
  if (kodw != kStreamOk || buffer == nullptr || fd == -1) return;
  WritePending();
}

// In mode 'r' there is nothing to write, and the call just drops the read-ahead. Afterwards the
// buffer is an empty region at the current position.
void DStream::WritePending() {
  if (mode == 'w' && bufferFill > 0 && !WriteRaw(bufferStart, buffer, bufferFill)) {
    Error(kStreamWriteFailed, kTextWriteFailed);
    return;
  }
  bufferStart = position;
  bufferFill = 0;
}

void DStream::Read(void* destination, int32_t length) {
  auto* out = static_cast<uint8_t*>(destination);
  if (kodw != kStreamOk) {
    // Each failing path clears the destination before Error, which may raise, so the caller never
    // sees stale bytes. Errors other than a closed stream are not reported a second time.
    ZeroFill(out, length);
    if (ClosedCode(kodw)) Error(kStreamClosed, kTextClosed);
    return;
  }
  if (mode == 'w') {
    ZeroFill(out, length);
    Error(kStreamReadFailed, kTextReadInW);
    return;
  }
  if (length < 0 || position < 0 || int64_t(position) + length > size) {
    ZeroFill(out, length);
    ReportReadOutside();
    return;
  }
  if (length == 0) return;
  if (memory != nullptr) {
    memcpy(out, memory + position, size_t(length));
    position += length;
    return;
  }
  ReadFromFile(out, length);
}

bool DStream::BufferHolds(int32_t at) const {
  return buffer != nullptr && bufferFill > 0 && at >= bufferStart &&
         int64_t(at) < int64_t(bufferStart) + bufferFill;
}

// Zero-fills what was not delivered, puts the position and file offset back, then reports.
void DStream::ReadFailed(uint8_t* destination, int32_t delivered, int32_t length,
                         int32_t oldPosition) {
  // Bytes already delivered from the buffer stay in the destination, although the position returns
  // to where the request began.
  ZeroFill(destination + delivered, int64_t(length) - delivered);
  position = oldPosition;
  PortSeek(fd, position);
  Error(kStreamReadFailed, kTextReadFailed);
}

void DStream::ReadUnbuffered(uint8_t* destination, int32_t length) {
  if (PortRead(fd, destination, length) != length) {
    ReadFailed(destination, 0, length, position);
    return;
  }
  position += length;
}

// Read-ahead: small requests come from the 16 KB buffer, larger remainders go straight through.
void DStream::ReadFromFile(uint8_t* destination, int32_t length) {
  if (buffer == nullptr) {
    ReadUnbuffered(destination, length);
    return;
  }
  int32_t oldPosition = position;
  int32_t delivered = 0;
  if (BufferHolds(position)) {
    // For a buffer holding 0 to 16383, position 16000 and length 1000, held is 384; the remaining
    // 616 bytes come from a refill at 16384.
    int32_t held = bufferStart + bufferFill - position;
    delivered = std::min(length, held);
    memcpy(destination, buffer + (position - bufferStart), size_t(delivered));
    position += delivered;
    if (delivered == length) return;
  }
  int32_t rest = length - delivered;
  // Buffered seeks change only position, and read-ahead leaves the descriptor beyond it, so the
  // offset must be set here.
  PortSeek(fd, position);
  if (rest > kBufferSize - 1) {
    if (PortRead(fd, destination + delivered, rest) != rest) {
      ReadFailed(destination, delivered, length, oldPosition);
      return;
    }
    position += rest;
    return;
  }
  // Read has checked that the request ends within size, so count is at least rest and the copy
  // below stays inside the bytes read.
  int32_t count = std::min(kBufferSize, size - position);
  bufferStart = position;
  // Emptied before the read, because a failed one may have overwritten part of the buffer.
  bufferFill = 0;
  if (PortRead(fd, buffer, count) != count) {
    ReadFailed(destination, delivered, length, oldPosition);
    return;
  }
  bufferFill = count;
  memcpy(destination + delivered, buffer, size_t(rest));
  position += rest;
}

void DStream::Write(const void* source, int32_t length) {
  if (kodw != kStreamOk) {
    if (ClosedCode(kodw)) Error(kStreamClosed, kTextClosed);
    return;
  }
  if (mode == 'r') {
    Error(kStreamWriteFailed, kTextWriteInR);
    return;
  }
  // Sizes stay within 32 bits: a write that would pass that is outside the stream too.
  if (length < 0 || position < 0 || position > size ||
      int64_t(position) + length > kLargestPosition) {
    Error(kStreamWriteOutside, kTextWriteOutside);
    return;
  }
  if (length == 0 || fd == -1) return;
  WriteToFile(static_cast<const uint8_t*>(source), length);
}

// Overwriting inside the file leaves size alone; only passing the old end raises it. Size
// therefore counts bytes still waiting in the buffer.
void DStream::Advance(int32_t count) {
  position += count;
  size = std::max(size, position);
}

void DStream::WriteUnbuffered(const uint8_t* source, int32_t length) {
  int64_t written = PortWrite(fd, source, length);
  if (written != length) {
    // A short write may have moved the descriptor; it goes back to the unchanged position.
    PortSeek(fd, position);
    Error(kStreamWriteFailed, kTextWriteFailed);
    return;
  }
  Advance(length);
}

// Write-behind over one region [bufferStart, bufferStart + bufferFill).
void DStream::WriteToFile(const uint8_t* source, int32_t length) {
  if (buffer == nullptr) {
    WriteUnbuffered(source, length);
    return;
  }
  int32_t rest = length;
  // Only a write that continues the region exactly can join it; after a Seek elsewhere the region
  // is written out and a new one begins. With 16000 bytes held, a write of 1000 adds 384, flushes
  // the full 16384 and leaves 616 in a region starting at 16384.
  if (bufferFill > 0 && bufferFill < kBufferSize && position == bufferStart + bufferFill) {
    int32_t fits = std::min(rest, kBufferSize - bufferFill);
    memcpy(buffer + bufferFill, source, size_t(fits));
    bufferFill += fits;
    Advance(fits);
    source += fits;
    rest -= fits;
    if (rest == 0) return;
  }
  if (bufferFill > 0) {
    if (!WriteRaw(bufferStart, buffer, bufferFill)) {
      Error(kStreamWriteFailed, kTextWriteFailed);
      return;
    }
    bufferFill = 0;
  }
  bufferStart = position;
  if (rest > kBufferSize - 1) {
    if (!WriteRaw(position, source, rest)) {
      Error(kStreamWriteFailed, kTextWriteFailed);
      return;
    }
    // The buffer was bypassed, so its empty region moves to where the next write will continue.
    bufferStart = position + rest;
  } else {
    memcpy(buffer, source, size_t(rest));
    bufferFill = rest;
  }
  Advance(rest);
}

bool DStream::WriteRaw(int32_t at, const uint8_t* source, int32_t length) {
  if (PortSeek(fd, at) != at) return false;
  if (PortWrite(fd, source, length) == length) return true;
  PortSeek(fd, position);
  return false;
}

void DStream::Truncate() {
  if (kodw != kStreamOk || mode != 'w' || fd == -1) return;
  // Buffered bytes must reach the file first; written after the cut, they could lengthen it again.
  Flush();
  if (kodw != kStreamOk) return;
  if (PortTruncate(fd, position) != 0) {
    // Tries to restore the old length, since size keeps its value on this path.
    PortTruncate(fd, size);
    Error(kStreamWriteFailed, kTextResizeFailed);
    return;
  }
  size = position;
}

void DStream::CheckOpen() {
  if (ClosedCode(kodw)) Error(kStreamClosed, kTextClosed);
}

// Any position is accepted, even a negative one or one past the end; Read and Write do the range
// check. Pending writes are not flushed, as they carry their own place in bufferStart.
void DStream::Seek(int32_t newPosition) {
  CheckOpen();
  position = newPosition;
  // Unbuffered transfers use the descriptor's offset without seeking, so it has to follow at once.
  if (fd != -1 && buffer == nullptr && newPosition >= 0) PortSeek(fd, newPosition);
}

int32_t DStream::Tell() {
  CheckOpen();
  return position;
}

int32_t DStream::Size() {
  CheckOpen();
  return size;
}

// Gives the bytes from the current position on without moving it. A file stream offers some only
// while its read-ahead covers the position, so the first call after Open returns 0. A pointer into
// the buffer holds only until the buffer is refilled or freed.
int32_t DStream::GetDirectPtr(const uint8_t** out) {
  if (mode != 'r' || kodw != kStreamOk || out == nullptr) return 0;
  if (memory != nullptr) {
    if (position < 0 || position >= size) return 0;
    *out = memory + position;
    return size - position;
  }
  if (!BufferHolds(position)) return 0;
  *out = buffer + (position - bufferStart);
  return bufferStart + bufferFill - position;
}

// Collects up to 60 bytes of the current line: scanned in place where the stream offers its
// bytes, else byte by byte. Returns the count; `lineEnded` tells whether "\n" was among them.
static int32_t ReadLineChunk(DStream& stream, uint8_t* chunk, bool& lineEnded) {
  const uint8_t* direct = nullptr;
  int32_t offered = stream.GetDirectPtr(&direct);
  if (offered > 0) {
    int32_t scan = std::min(offered, kLineChunk);
    const void* end = memchr(direct, '\n', size_t(scan));
    int32_t count = end ? int32_t(static_cast<const uint8_t*>(end) - direct) + 1 : scan;
    lineEnded = end != nullptr;
    // The bytes were only looked at so far; Read copies them and moves the position past them.
    stream.Read(chunk, count);
    return count;
  }
  int32_t count = 0;
  while (count < kLineChunk && stream.Tell() < stream.Size() && stream.kodw == kStreamOk) {
    // For a buffered file the first of these reads fills the buffer, so the next chunk can be
    // scanned in place.
    stream.Read(chunk + count, 1);
    if (stream.kodw != kStreamOk) break;
    if (chunk[count++] == '\n') {
      lineEnded = true;
      break;
    }
  }
  return count;
}

char* DStream::ReadLine(char* out, int32_t length) {
  if (out == nullptr || length <= 0) return nullptr;
  out[0] = '\0';
  if (length == 1) return nullptr;
  int32_t copied = 0;
  bool lineEnded = false;
  // Each pass consumes at least one byte or stops, so the loop ends with the stream.
  while (!lineEnded && Size() > Tell() && kodw == kStreamOk) {
    uint8_t chunk[kLineChunk];
    int32_t count = ReadLineChunk(*this, chunk, lineEnded);
    if (count == 0 || kodw != kStreamOk) break;
    // A line too long for the caller is still consumed to its end and the excess dropped. With
    // length 10 and a line of 100 characters, the first chunk of 60 gives 9 bytes, the second
    // gives none, and the stream stands at the next line.
    int32_t fits = std::min(count, length - 1 - copied);
    memcpy(out + copied, chunk, size_t(fits));
    copied += fits;
  }
  out[copied] = '\0';
  // Null means that nothing was read; an empty line still returns its "\n".
  if (copied == 0) return nullptr;
  MendLineEnd(out, copied);
  return out;
}

// Each "\n" is written as CR LF, and everything else, a "\r" included, goes out as it stands.
void DStream::WriteText(const char* text) {
  if (text == nullptr) return;
  while (*text != '\0') {
    const char* lineEnd = strchr(text, '\n');
    size_t piece = lineEnd ? size_t(lineEnd - text) : strlen(text);
    if (piece > 0) Write(text, int32_t(std::min<size_t>(piece, kLargestPosition)));
    if (lineEnd == nullptr) return;
    Write("\r\n", 2);
    text = lineEnd + 1;
  }
}

void DStream::CopyFrom(DStream& source, int32_t count) {
  uint8_t chunk[kBufferSize];
  while (count > 0 && kodw == kStreamOk && source.kodw == kStreamOk) {
    // Pieces are at most one buffer long: 40000 bytes go as 16384, 16384 and 7232. Both streams
    // advance from their current positions.
    int32_t piece = std::min(count, kBufferSize);
    source.Read(chunk, piece);
    Write(chunk, piece);
    count -= piece;
  }
}
