// The thin layer between the game and the C library: normalised paths and small helpers.
#pragma once

#include <cstdint>
#include <cstdio>

struct stat;

// New malloc'd copy without a leading "./" or ".\", "\" turned to "/", and, for a relative
// path, folded to lower case.
char* NormalisePath(const char* path);

FILE* PortFopen(const char* path, const char* mode);
int PortOpen(const char* path, int flags, int permissionBits);
int PortChmod(const char* path, int permissionBits);
int PortStat(const char* path, struct stat* status);
// Calls `visit` with the name of every entry of the folder (its path normalised as above), in
// no particular order; -1 when the folder cannot be read.
using PortDirectoryVisitor = void (*)(const char* name, void* context);
int PortListDirectory(const char* path, PortDirectoryVisitor visit, void* context);

// Descriptor calls for the streams, so that they need no system headers of their own.
enum class PortAccess {
  kRead,            // read-only
  kWriteExisting,   // write-only; the file must exist and keeps its contents
  kCreateTruncate,  // write-only; created or cut to zero
  kReadWrite,       // read and write; the file must exist
};
// The permission bits files are created with: read and write for all, less the umask, as any
// program's files are.
constexpr int kNewFileMode = 0666;
// PortOpen with the flags of `access`; -1 on failure.
int PortOpenFile(const char* path, PortAccess access, int permissionBits);
// Reads or writes until `length` bytes moved, the end of the file or an error; returns the
// bytes moved (-1 when nothing moved because of an error).
int64_t PortRead(int fd, void* destination, int64_t length);
int64_t PortWrite(int fd, const void* source, int64_t length);
// Moves the file offset to an absolute position; -1 on failure.
int64_t PortSeek(int fd, int64_t position);
int PortClose(int fd);
int PortTruncate(int fd, int64_t length);
// The length of the open file, -1 on failure.
int64_t PortFileSize(int fd);
// Flushes the file and forces its bytes to the disk: 0 when done, or when its file system
// cannot sync (a pipe, some virtual file systems); -1 when the bytes may not be there.
int PortSyncFile(FILE* file);
// Forces the folder entry of `path` (say, after a rename into it) to the disk; the path is
// taken as the file layer takes it. 0 when done or not possible, -1 on a failure.
int PortSyncFolderOf(const char* path);

// Copies byteCount / 2 16-bit values with their bytes exchanged; source may equal destination.
void SwapBytes16(const void* source, void* destination, int32_t byteCount);
char* StrToLower(char* text);
char* StrToUpper(char* text);
// Radix 10 or 16; any other radix leaves the buffer untouched.
char* IntToText(int32_t value, char* buffer, int radix);

struct PortRect {
  int32_t left, top, right, bottom;
};
int SetRectangle(PortRect* target, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Services the program asks for but does not use on this platform; each does nothing.
struct PortPoint {
  int32_t x, y;
};
using PortThreadEntry = unsigned (*)(void*);
int32_t PortSleep(int32_t milliseconds);
uintptr_t PortStartThread(void* attributes, uint32_t stackSize, PortThreadEntry entry,
                          void* argument, uint32_t flags);
uint32_t PortEndThread(uint32_t exitValue);
uint32_t PortCurrentThreadId();
int16_t PortQueryFalse(int32_t keyCode);
int PortQueryOut(PortPoint* point);
const char* PortDebugOutput(const char* text);
int PortMakeDirectory(const char* path, int mode);
int PortDeleteFile(const char* path);
