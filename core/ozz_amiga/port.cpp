/*
 * Turns path, descriptor and text helpers into POSIX and C library calls. A path that reaches the
 * system first goes through a NormalisedPath, which holds the rewritten copy until the call
 * returns; a null path or a failed allocation gives the failure value before the system is asked.
 * Descriptors from PortOpen or PortOpenFile go to the read, write and seek calls, which share the
 * descriptor's one file offset, and end at PortClose. Both sync calls finish in SyncDescriptor,
 * one for a file's bytes and one for the folder that names it.
 */
#include "core/ozz_amiga/port.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Owns the normalised copy for the length of one call.
class NormalisedPath {
 public:
  // The text is null when the path is null or memory runs out, so users test get() before passing
  // it on.
  explicit NormalisedPath(const char* path) : text_(NormalisePath(path)) {}
  ~NormalisedPath() { free(text_); }
  NormalisedPath(const NormalisedPath&) = delete;
  NormalisedPath& operator=(const NormalisedPath&) = delete;
  const char* get() const { return text_; }

 private:
  char* text_;
};

// The C library's text-mode letter means nothing here; drop it so the mode is plain POSIX.
void DropTextMode(const char* mode, char* out, size_t capacity) {
  size_t n = 0;
  // Stopping at n + 1 keeps room for the terminator, so a longer mode is cut. "rt" becomes "r" and
  // "w+t" becomes "w+".
  for (; *mode != '\0' && n + 1 < capacity; ++mode)
    if (*mode != 't') out[n++] = *mode;
  out[n] = '\0';
}

int OpenFlags(PortAccess access) {
  switch (access) {
    case PortAccess::kWriteExisting:
      return O_WRONLY;
    case PortAccess::kCreateTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case PortAccess::kReadWrite:
      return O_RDWR;
    case PortAccess::kRead:
      break;
  }
  return O_RDONLY;
}

}  // namespace

char* NormalisePath(const char* path) {
  if (path == nullptr) return nullptr;
  // One prefix is dropped, not a run of them: "././a" becomes "./a". A path of just "./" becomes
  // empty.
  if ((path[0] == '.') && (path[1] == '/' || path[1] == '\\')) path += 2;
  size_t length = strlen(path);
  char* out = static_cast<char*>(malloc(length + 2));
  if (out == nullptr) return nullptr;
  // Game paths are relative to the data folder, whose tree is lower case. An absolute path names
  // folders outside it (a tool's output, a temporary folder) whose case is not ours to fold.
  bool foldCase = path[0] != '/';
  for (size_t i = 0; i <= length; ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative, hence the cast.
    char c = foldCase ? char(tolower(static_cast<unsigned char>(path[i]))) : path[i];
    out[i] = c == '\\' ? '/' : c;
  }
  return out;
}

FILE* PortFopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return nullptr;
  char plainMode[16];
  DropTextMode(mode, plainMode, sizeof plainMode);
  return fopen(normalised.get(), plainMode);
}

int PortOpen(const char* path, int flags, int permissionBits) {
  if (path == nullptr) return -1;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return -1;
  return open(normalised.get(), flags, mode_t(permissionBits));
}

int PortChmod(const char* path, int permissionBits) {
  if (path == nullptr) return -1;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return -1;
  return chmod(normalised.get(), mode_t(permissionBits));
}

int PortStat(const char* path, struct stat* status) {
  if (path == nullptr || status == nullptr) return -1;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return -1;
  return stat(normalised.get(), status);
}

int PortListDirectory(const char* path, PortDirectoryVisitor visit, void* context) {
  if (path == nullptr || visit == nullptr) return -1;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return -1;
  // A path such as "./" is empty by now, and opendir fails on an empty name, so it stands for the
  // current folder. The visitor also gets "." and "..", and must copy a name it wants to keep, as
  // the next readdir may overwrite it.
  DIR* directory = opendir(normalised.get()[0] != '\0' ? normalised.get() : ".");
  if (directory == nullptr) return -1;
  while (const dirent* entry = readdir(directory)) visit(entry->d_name, context);
  closedir(directory);
  return 0;
}

int PortOpenFile(const char* path, PortAccess access, int permissionBits) {
  return PortOpen(path, OpenFlags(access), permissionBits);
}

int64_t PortRead(int fd, void* destination, int64_t length) {
  auto* out = static_cast<uint8_t*>(destination);
  int64_t done = 0;
  while (done < length) {
    ssize_t n = read(fd, out + done, size_t(length - done));
    if (n < 0 && errno == EINTR) continue;
    // Bytes already in the buffer are reported first; if the error lasts, the next call starts
    // with done at 0 and returns -1.
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t PortWrite(int fd, const void* source, int64_t length) {
  const auto* in = static_cast<const uint8_t*>(source);
  int64_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, in + done, size_t(length - done));
    if (n < 0 && errno == EINTR) continue;
    // A zero result ends the loop as well, since repeating it could spin without progress.
    if (n <= 0) return done > 0 ? done : -1;
    done += n;
  }
  return done;
}

int64_t PortSeek(int fd, int64_t position) { return lseek(fd, off_t(position), SEEK_SET); }

int PortClose(int fd) { return close(fd); }

int PortTruncate(int fd, int64_t length) { return ftruncate(fd, off_t(length)); }

int64_t PortFileSize(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return -1;
  return int64_t(status.st_size);
}

namespace {

// Syncing is not offered for this descriptor: nothing is lost that could be kept.
bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == EROFS; }

int SyncDescriptor(int fd) {
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    return SyncUnsupported(errno) ? 0 : -1;
  }
  return 0;
}

}  // namespace

int PortSyncFile(FILE* file) {
  // fsync sees just what the kernel holds, so the stdio buffer must be flushed into it first.
  if (file == nullptr || fflush(file) != 0) return -1;
  return SyncDescriptor(fileno(file));
}

int PortSyncFolderOf(const char* path) {
  if (path == nullptr) return -1;
  NormalisedPath normalised(path);
  if (normalised.get() == nullptr) return -1;
  std::string folder = normalised.get();
  size_t slash = folder.find_last_of('/');
  // "save/a.dat" gives "save" and "a.dat" gives ".". "/a.dat" needs its own case, because
  // substr(0, 0) would be an empty name.
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return -1;
  int result = SyncDescriptor(fd);
  close(fd);
  return result;
}

void SwapBytes16(const void* source, void* destination, int32_t byteCount) {
  const auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  // The last byte of an odd count is not written: 5 bytes swap as 0-1 and 2-3. Both bytes of a
  // pair are read before either is stored, which is what lets source equal destination.
  for (int32_t i = 0; i + 1 < byteCount; i += 2) {
    uint8_t low = in[i];
    uint8_t high = in[i + 1];
    out[i] = high;
    out[i + 1] = low;
  }
}

char* StrToLower(char* text) {
  if (text == nullptr) return nullptr;
  for (char* c = text; *c != '\0'; ++c) *c = char(tolower(static_cast<unsigned char>(*c)));
  return text;
}

char* StrToUpper(char* text) {
  if (text == nullptr) return nullptr;
  for (char* c = text; *c != '\0'; ++c) *c = char(toupper(static_cast<unsigned char>(*c)));
  return text;
}

// Callers pass buffers of at least 12 characters, enough for any 32-bit value.
char* IntToText(int32_t value, char* buffer, int radix) {
  if (buffer == nullptr) return nullptr;
  // The longest result, "-2147483648", is 11 characters and fills the 12 with its terminator.
  if (radix == 10) snprintf(buffer, 12, "%d", value);
  if (radix == 16) snprintf(buffer, 12, "%x", unsigned(value));
  return buffer;
}

int SetRectangle(PortRect* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (target == nullptr) return 0;
  *target = {left, top, right, bottom};
  return 1;
}

int32_t PortSleep(int32_t milliseconds) { return milliseconds; }

// The entry is never called and the argument is not touched, so the caller keeps ownership of it.
uintptr_t PortStartThread(void* attributes, uint32_t stackSize, PortThreadEntry entry,
                          void* argument, uint32_t flags) {
  return 0;
}

uint32_t PortEndThread(uint32_t exitValue) { return exitValue; }

uint32_t PortCurrentThreadId() { return 0; }

int16_t PortQueryFalse(int32_t keyCode) { return 0; }

int PortQueryOut(PortPoint* point) { return 0; }

const char* PortDebugOutput(const char* text) { return text; }

int PortMakeDirectory(const char* path, int mode) { return 0; }

int PortDeleteFile(const char* path) { return 0; }
