// Packed data files (".dat"): many named entries in one file, found by a binary search of a
// sorted table, loaded into Sterta blocks and optionally kept in a cache the file owns.
//
// Layout (little-endian): u32 entry count N (the builder's final empty entry included), 28
// reserved bytes, N entries of 128 bytes sorted byte-wise by name, then the entries' data,
// each padded with zeros to the next multiple of 32 (a full 32 when already a multiple).
#pragma once

#include <cstdint>

#include "core/rdzen/log.h"

class DStream;

// Offset and size are held in native order once the table is loaded.
struct DataFileEntry {
  uint32_t offset;
  uint32_t size;
  uint8_t reserved[8];
  char name[112];  // NUL-terminated, lower case, "\" separators, with its extension
};
static_assert(sizeof(DataFileEntry) == 128, "the entry table's record is 128 bytes");

constexpr int32_t kDataFileHeaderSize = 32;
constexpr int32_t kDataFileNameLimit = 111;
constexpr int32_t kDataFilePathSize = 100;

class DataFile {
 public:
  constexpr DataFile() = default;
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // 1 when open, 0 when the file cannot be opened. The header and the table are checked
  // against the file's length: a damaged file is fatal, with the file and entry named.
  // The source directory names what the file is built from; opening does not use it.
  int Open(const char* filePath, const char* sourceDirectory, int openReadWrite);
  // Writes cached blocks back when opened read-write (".spz" excepted); safe when closed.
  void Close();
  // 1 with the entry's block and size, 0 with null and 0. Cached blocks (cacheIt, ".spz"
  // entries, earlier cached finds) stay the file's; others go to the caller (Sterta::Free).
  int Find(const char* entryName, uint8_t** data, int32_t* dataSize, int cacheIt);
  // The cached block of the entry, or null.
  uint8_t* GetPtr(const char* entryName);
  // 1 when the file is open and holds the entry (names compared as Find does); reads nothing.
  int Contains(const char* entryName) const;
  // A memory stream (reporting on) over the cached entry; the stream is untouched when absent.
  void OpenStream(DStream& stream, const char* entryName);
  // Applies the converter of the entry's extension in place; returns the block.
  uint8_t* ConvertEntry(const DataFileEntry& entry, uint8_t* block);

  // Writes a data file of every file under the source directory (sub-folders become "\"
  // in the names); assertion failures are fatal.
  static void Build(const char* outputPath, const char* sourceDirectory);

  bool IsOpen() const { return fd != -1; }

  int32_t fd = -1;
  int64_t fileSize = 0;
  uint8_t readWrite = 0;
  DataFileEntry* entries = nullptr;
  int32_t entryCount = 0;
  char path[kDataFilePathSize] = {};
  uint8_t** cache = nullptr;

 private:
  void LoadTable(int32_t count);
  void CheckEntries(int32_t count);
  // Closes, then raises the formatted text.
  [[noreturn]] void Fail(const char* format, ...) QUARNEL_PRINTF(2, 3);
  void PreloadSprites();
  uint8_t* LoadEntry(const DataFileEntry& entry);
  const DataFileEntry* Lookup(const char* entryName) const;
  bool ConvertsOnLoad() const;
};

// Builds the file when it is missing (returns 1); otherwise reads its header and table,
// logs "CheckData: %lf\n" with the seconds taken and returns 0.
int CheckData(const char* filePath, const char* sourceDirectory);
// The program's data files, each opened by its owner.
extern DataFile LanguageDataFile;  // the selected language's texts
extern DataFile CommonDataFile;    // "dat\Common\other.dat"
extern DataFile LevelDataFile;     // "dat\%s\other.dat" of the current level
extern DataFile LocationDataFile;  // another location's, opened by OpenScript
extern DataFile SoundDataFile;     // "dat\common\sound.dat"
extern DataFile VoiceDataFile;     // the language's voices and the music tracks

// Closes the global data files; the exit routine calls it before the heap report.
void CloseGlobalDataFiles();
