// The virtual file system: plain files, or entries of mounted pak archives.
#pragma once

#include <cstdint>
#include <cstdio>

struct PakArchive;

struct PakEntry {
  PakEntry* older = nullptr;
  PakEntry* newer = nullptr;
  PakArchive* archive = nullptr;
  char* name = nullptr;  // upper-case copy
  int32_t offset = 0;
  int32_t size = 0;
};

constexpr int kMaxPakArchives = 30;

void InitVfs();
// Registers the entries of a "VFSD" ... "DSFV" archive; a bad archive is logged and closed.
void MountPakArchive(const char* path);
PakEntry* FindPakEntry(const char* name);
// Closes every archive and forgets its entries (tests and shutdown).
void UnmountAllPakArchives();

class VfsFile {
 public:
  VfsFile();
  VfsFile(const char* name, const char* mode);
  ~VfsFile();
  VfsFile(const VfsFile&) = delete;
  VfsFile& operator=(const VfsFile&) = delete;

  // A pak entry when the mode has no "w" and one is mounted, else the plain file through
  // the file layer (normalised path). 1 when opened.
  int Open(const char* name, const char* mode);
  void Close();
  int GetChar();
  void UngetChar(int byte);
  int32_t Read(void* out, int32_t length);
  void Seek(int32_t offset, int origin);
  int32_t Tell();
  int Eof();
  // One line without CR, keeping its LF; never writes past `length` bytes: a longer line is
  // cut to length - 1 characters and the rest of it is dropped.
  char* GetLine(char* out, int32_t length);
  int Scanf(const char* format, ...);

  FILE* file = nullptr;
  int32_t pushback = -1;
  PakEntry* entry = nullptr;
  int32_t position = 0;
};

// Cuts at the first "#", trims white space at both ends in place; returns the first non-blank.
char* TrimLine(char* text);
