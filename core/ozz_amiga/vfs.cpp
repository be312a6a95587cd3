#include "core/ozz_amiga/vfs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"

// One mounted archive. Its file is shared by all its entries, so the file position is
// remembered to skip needless seeks; -1 means unknown. A damaged archive keeps its record
// (the entries read before the fault stay registered) with no file, so they read as empty.
struct PakArchive {
  FILE* file = nullptr;
  PakEntry* newest = nullptr;
  int64_t position = -1;
};

namespace {

constexpr int64_t kLargestOffset = 0x7fffffff;
// Smallest entry: the name-length byte and the 4-byte size.
constexpr int64_t kEntryHeaderSize = 5;
// The largest directory piece: a name of 255 bytes and its 4-byte size.
constexpr size_t kPieceCapacity = 255 + 4;

// The file system's state: no archive, not yet initialised, as at program start.
struct VfsState {
  bool initialised = false;
  PakArchive archives[kMaxPakArchives] = {};
  int archiveCount = 0;
};
constinit VfsState vfs;

void ResetVfs() {
  UnmountAllPakArchives();
  vfs.initialised = false;
}
const StateReset kVfsReset(ResetLayer::kCore, ResetVfs);

// An archive's directory is interleaved with the entries' data, so it is read piece by piece:
// each piece is read whole (checked against the file's real length) and decoded by a
// ByteReader over it, and the data between the pieces is skipped, never read.
class ArchiveFile {
 public:
  ArchiveFile(FILE* file, int64_t length, const char* path)
      : file_(file), length_(length), path_(path) {}

  // A reader over the next `count` bytes; false when the file ends first.
  bool Next(size_t count, ByteReader& piece) {
    if (count > kPieceCapacity || int64_t(count) > remaining()) return false;
    if (count > 0 && fread(buffer_, 1, count, file_) != count) return false;
    piece = ByteReader(buffer_, count).Named(path_).FromOffset(uint64_t(position_));
    position_ += int64_t(count);
    return true;
  }
  bool Skip(int64_t count) {
    if (count < 0 || count > remaining()) return false;
    if (fseek(file_, long(position_ + count), SEEK_SET) != 0) return false;
    position_ += count;
    return true;
  }
  bool NextMarker(const char* marker) {
    ByteReader piece;
    return Next(4, piece) && memcmp(piece.Bytes(4), marker, 4) == 0;
  }
  int64_t position() const { return position_; }
  int64_t remaining() const { return length_ - position_; }

 private:
  FILE* file_;
  int64_t length_;
  const char* path_;
  int64_t position_ = 0;
  uint8_t buffer_[kPieceCapacity];
};

int64_t FileLength(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  long length = ftell(file);
  if (fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

char* UpperCopy(const char* text, size_t length) {
  char* copy = new char[length + 1];
  for (size_t i = 0; i < length; ++i) copy[i] = char(toupper(static_cast<unsigned char>(text[i])));
  copy[length] = '\0';
  return copy;
}

void LinkEntry(PakArchive& archive, PakEntry* entry) {
  entry->archive = &archive;
  entry->older = archive.newest;
  if (archive.newest != nullptr) archive.newest->newer = entry;
  archive.newest = entry;
}

// One entry: name length, name, size, then the data, which must lie inside the file.
bool ReadEntry(ArchiveFile& file, PakArchive& archive) {
  ByteReader piece;
  if (!file.Next(1, piece)) return false;
  uint8_t nameLength = piece.U8();
  if (!file.Next(size_t(nameLength) + 4, piece)) return false;
  const char* name = reinterpret_cast<const char*>(piece.Bytes(nameLength));
  uint32_t dataSize = piece.U32LE();
  int64_t offset = file.position();
  if (int64_t(dataSize) > file.remaining() || offset + dataSize > kLargestOffset) return false;
  auto* entry = new PakEntry;
  entry->name = UpperCopy(name, nameLength);
  entry->offset = int32_t(offset);
  entry->size = int32_t(dataSize);
  LinkEntry(archive, entry);
  return file.Skip(dataSize);
}

// Every entry takes at least five bytes, so a count the data cannot hold ends at the first
// entry that runs past the end; the loop never outlasts the file.
bool ReadEntries(ArchiveFile& file, PakArchive& archive) {
  ByteReader piece;
  if (!file.Next(4, piece)) return false;
  uint32_t count = piece.U32LE();
  for (uint32_t i = 0; i < count; ++i) {
    if (file.remaining() < kEntryHeaderSize || !ReadEntry(file, archive)) return false;
  }
  return true;
}

void CloseArchiveFile(PakArchive& archive) {
  if (archive.file != nullptr) fclose(archive.file);
  archive.file = nullptr;
  archive.position = -1;
}

// Moves the archive's shared file to `at` unless it is there already.
bool SeekArchive(PakArchive& archive, int64_t at) {
  if (archive.file == nullptr) return false;
  if (archive.position == at) return true;
  if (fseek(archive.file, long(at), SEEK_SET) != 0) {
    archive.position = -1;
    return false;
  }
  archive.position = at;
  return true;
}

}  // namespace

void InitVfs() {
  GameLogPrintf("Initializing VFS...\n");
  FILE* list = PortFopen("pak.lst", "rt");
  if (list != nullptr) fclose(list);
  vfs.initialised = true;
}

void MountPakArchive(const char* path) {
  FILE* file = PortFopen(path, "rb");
  if (file == nullptr) return;
  if (vfs.archiveCount >= kMaxPakArchives) {
    fclose(file);
    return;
  }
  ArchiveFile directory(file, FileLength(file), path);
  if (!directory.NextMarker("VFSD")) {
    GameLogPrintf("Invalid VFSD signature: %s\n", path);
    fclose(file);
    return;
  }
  PakArchive& archive = vfs.archives[vfs.archiveCount++];
  archive = PakArchive{file, nullptr, -1};
  if (!ReadEntries(directory, archive) || !directory.NextMarker("DSFV")) {
    GameLogPrintf("Invalid DSFV signature: %s\n", path);
    CloseArchiveFile(archive);
  }
}

PakEntry* FindPakEntry(const char* name) {
  if (name == nullptr) return nullptr;
  char* wanted = UpperCopy(name, strlen(name));
  PakEntry* found = nullptr;
  for (int i = 0; i < vfs.archiveCount && found == nullptr; ++i) {
    for (PakEntry* e = vfs.archives[i].newest; e != nullptr; e = e->older) {
      if (strcmp(e->name, wanted) == 0) {
        found = e;
        break;
      }
    }
  }
  delete[] wanted;
  return found;
}

void UnmountAllPakArchives() {
  for (int i = 0; i < vfs.archiveCount; ++i) {
    CloseArchiveFile(vfs.archives[i]);
    for (PakEntry* e = vfs.archives[i].newest; e != nullptr;) {
      PakEntry* older = e->older;
      delete[] e->name;
      delete e;
      e = older;
    }
    vfs.archives[i] = PakArchive{};
  }
  vfs.archiveCount = 0;
}

VfsFile::VfsFile() {
  if (!vfs.initialised) InitVfs();
}

VfsFile::VfsFile(const char* name, const char* mode) {
  if (!vfs.initialised) InitVfs();
  Open(name, mode);
}

VfsFile::~VfsFile() { Close(); }

// Plain files go through the file layer like every other file of the program.
int VfsFile::Open(const char* name, const char* mode) {
  Close();
  if (name == nullptr || mode == nullptr) return 0;
  if (strchr(mode, 'w') == nullptr) {
    entry = FindPakEntry(name);
    if (entry != nullptr) return 1;
  }
  file = PortFopen(name, mode);
  return file != nullptr ? 1 : 0;
}

void VfsFile::Close() {
  if (file != nullptr) fclose(file);
  file = nullptr;
  entry = nullptr;
  pushback = -1;
  position = 0;
}

int VfsFile::GetChar() {
  if (pushback != -1) {
    int byte = pushback;
    pushback = -1;
    if (entry != nullptr) ++position;
    return byte;
  }
  if (file != nullptr) return fgetc(file);
  if (entry == nullptr || position < 0 || position >= entry->size) return -1;
  PakArchive& archive = *entry->archive;
  if (!SeekArchive(archive, int64_t(entry->offset) + position)) return -1;
  int byte = fgetc(archive.file);
  if (byte == EOF) {
    archive.position = -1;
    return -1;
  }
  ++position;
  ++archive.position;
  return byte;
}

void VfsFile::UngetChar(int byte) {
  if (byte < 0) return;  // as ungetc, the end marker is not pushed back
  pushback = byte & 0xff;
  if (entry != nullptr) --position;
}

// Returns the bytes delivered; for a pak entry the request is clipped to the entry, and a
// position past its end gives that negative clip unread.
int32_t VfsFile::Read(void* out, int32_t length) {
  auto* bytes = static_cast<uint8_t*>(out);
  if (file != nullptr && length <= 0) return 0;
  int32_t delivered = 0;
  if (pushback != -1 && length > 0) bytes[delivered++] = uint8_t(GetChar());
  if (file != nullptr)
    return delivered + int32_t(fread(bytes + delivered, 1, size_t(length - delivered), file));
  if (entry == nullptr) return delivered;
  int64_t clipped = std::min<int64_t>(length - delivered, int64_t(entry->size) - position);
  if (clipped <= 0) return delivered > 0 ? delivered : int32_t(clipped);
  if (position < 0) return delivered;
  PakArchive& archive = *entry->archive;
  if (!SeekArchive(archive, int64_t(entry->offset) + position)) return delivered;
  size_t got = fread(bytes + delivered, 1, size_t(clipped), archive.file);
  archive.position = got == size_t(clipped) ? archive.position + int64_t(got) : -1;
  position += int32_t(got);
  return delivered + int32_t(got);
}

void VfsFile::Seek(int32_t offset, int origin) {
  pushback = -1;
  if (file != nullptr) {
    fseek(file, offset, origin);
    return;
  }
  if (entry == nullptr) return;
  if (origin == 0) position = offset;
  if (origin == 1) position += offset;
  if (origin == 2) position = entry->size + offset;
}

int32_t VfsFile::Tell() {
  if (file != nullptr) return int32_t(ftell(file)) - (pushback != -1 ? 1 : 0);
  if (entry != nullptr) return position;
  return 0;
}

int VfsFile::Eof() {
  if (pushback != -1) return 0;
  if (file != nullptr) return feof(file) ? 1 : 0;
  if (entry != nullptr) return position >= entry->size ? 1 : 0;
  return 1;
}

// A line longer than the buffer is cut to length - 1 characters and the rest of it, up to and
// including its LF, is dropped, as DStream::ReadLine does.
char* VfsFile::GetLine(char* out, int32_t length) {
  if (out == nullptr || length <= 0) return nullptr;
  out[0] = '\0';
  if (length == 1) return nullptr;
  int32_t stored = 0;
  bool anyRead = false;
  for (int byte = GetChar(); byte != -1; byte = GetChar()) {
    anyRead = true;
    if (byte == '\r') continue;
    if (stored < length - 1) out[stored++] = char(byte);
    if (byte == '\n') break;
  }
  out[stored] = '\0';
  return anyRead ? out : nullptr;
}

char* TrimLine(char* text) {
  if (text == nullptr) return nullptr;
  char* comment = strchr(text, '#');
  if (comment != nullptr) *comment = '\0';
  size_t length = strlen(text);
  while (length > 0 && isspace(static_cast<unsigned char>(text[length - 1]))) text[--length] = '\0';
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  return text;
}
