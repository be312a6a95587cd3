#include "main/bitmapengine/konwgraf/conversion_cache.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/konwgraf/picture_conversion.h"
#include "main/other/datafile_amiga/data_file.h"

constinit uint8_t LoadingShow = 0;
constinit uint8_t LoadingDrawing = 0;
constinit uint8_t LoadingStopRequest = 0;
constinit DataFile CommonSpriteDataFile;
constinit DataFile LocationSpriteDataFile;

namespace {

constexpr char kFormatEntry[] = "1.bin";
constexpr char kCacheSource[] = "main/bitmapengine/konwgraf";
constexpr int32_t kComparedStartBytes = 200;
constexpr const char* kLocationCacheFiles[kLocationCacheCount] = {
    "dat\\r1.dat", "dat\\r2.dat", "dat\\r3.dat", "dat\\r4.dat",
    "dat\\r5.dat", "dat\\r6.dat", "dat\\r7.dat"};
// Sizes of the development mode's files; a cache file made on demand is at least this large.
constexpr int64_t kSmallCacheBytes = 5120 * 1024;
constexpr int64_t kLargeCacheBytes = 25600 * 1024;
constexpr int32_t kZeroBlockBytes = 1024;

// The run's conversion state: the recency list, the depth table and what was done.
struct CacheState {
  int8_t order[kLocationCacheCount];  // least recently used first
  uint16_t depthTable[kDepthTableEntries];
  GraphicsCacheActivity activity;
};
constexpr CacheState kFreshCache = {{0, 1, 2, 3, 4, 5, 6}, {}, {}};
constinit CacheState Cache = kFreshCache;

void ResetCache() {
  CommonSpriteDataFile.Close();
  LocationSpriteDataFile.Close();
  Cache = kFreshCache;
  LoadingShow = LoadingDrawing = LoadingStopRequest = 0;
}
const StateReset cacheReset(ResetLayer::kResources, ResetCache);

int64_t FileSizeOf(const char* path) {
  int fd = PortOpenFile(path, PortAccess::kRead, 0);
  if (fd < 0) return -1;
  int64_t size = PortFileSize(fd);
  PortClose(fd);
  return size;
}

bool ReadAt(const char* path, int64_t offset, void* out, int64_t count) {
  int fd = PortOpenFile(path, PortAccess::kRead, 0);
  if (fd < 0) return false;
  bool done = PortSeek(fd, offset) == offset && PortRead(fd, out, count) == count;
  PortClose(fd);
  return done;
}

bool WriteAt(const char* path, int64_t offset, const void* bytes, int64_t count) {
  int fd = PortOpenFile(path, PortAccess::kReadWrite, 0);
  if (fd < 0) return false;
  bool done = PortSeek(fd, offset) == offset && PortWrite(fd, bytes, count) == count;
  PortClose(fd);
  return done;
}

// A cache file is rewritten in place: its owner must be able to write it, whatever else its
// bits allow.
void MakeOwnerWritable(const char* path) {
  struct stat status;
  if (PortStat(path, &status) == 0) PortChmod(path, int(status.st_mode & 07777) | S_IWUSR);
}

// A cache file made on demand: sparse zeros up to its size.
bool CreateSizedFile(const char* path, int64_t size) {
  int fd = PortOpenFile(path, PortAccess::kCreateTruncate, kNewFileMode);
  if (fd < 0) return false;
  bool done = PortTruncate(fd, size) == 0;
  PortClose(fd);
  return done;
}

// The source, tried a bounded number of times (the loading screen hidden meanwhile); a source
// that stays missing is reported, never waited for.
bool OpenSource(DStream& source, const char* path) {
  for (int32_t attempt = 0; attempt < kSourceOpenAttempts; ++attempt) {
    source.Open(path, 'r', 0);
    if (source.kodw == kStreamOk) {
      if (attempt > 0) LoadingShow = 1;
      return true;
    }
    LoadingShow = 0;
    PortSleep(0);
  }
  KernelWarning("Graphics conversion: the sprite data %s cannot be opened", path);
  return false;
}

// Flushes and closes; false when a write failed on the way.
bool FinishWriting(DStream& stream) {
  if (stream.kodw == kStreamOk) stream.Flush();
  bool fine = stream.kodw == kStreamOk;
  stream.Close();
  return fine;
}

struct EntryBytes {
  uint8_t* data = nullptr;
  int32_t size = 0;
};

// A cached entry: the data file keeps the block (and writes it back when read-write).
EntryBytes CachedEntry(DataFile& dataFile, const char* name) {
  EntryBytes entry;
  if (!dataFile.Find(name, &entry.data, &entry.size, 1)) return {};
  return entry;
}

const DataFileEntry* EntryRecord(const DataFile& dataFile, const char* name) {
  for (int32_t i = 0; i < dataFile.entryCount; ++i)
    if (strcasecmp(dataFile.entries[i].name, name) == 0) return &dataFile.entries[i];
  return nullptr;
}

bool EndsWith(const char* text, const char* tail) {
  size_t length = strlen(text);
  return length >= 4 && strcasecmp(text + length - 4, tail) == 0;
}

void MoveToEnd(int32_t index) {
  int8_t* order = Cache.order;
  int8_t* at = std::find(order, order + kLocationCacheCount, int8_t(index));
  if (at != order + kLocationCacheCount) std::rotate(at, at + 1, order + kLocationCacheCount);
}

// One conversion of a cache file: which file, from which source, and whether it was copied in
// this run (a fresh copy is unconverted, whatever its records say).
struct Conversion {
  DataFile& dataFile;
  const char* cachePath;
  const char* sourcePath;
  const char* cameraName;
  bool location;
  bool fresh;
  char cameraRecord[kDataFileNameLimit + 1] = {};
  char cameraText[kDataFileNameLimit + 1] = {};
};

// A location cache keeps its size and its name tail: the source goes over its start.
bool CopyOverLocationCache(const char* cachePath, const char* sourcePath) {
  DStream source("konwgraf");
  if (!OpenSource(source, sourcePath)) return false;
  DStream cache("konwgraf");
  cache.Open(cachePath, 'w', 0);
  bool done = cache.kodw == kStreamOk && CopyStreamBytes(cache, source, source.Size());
  done = FinishWriting(cache) && done;
  source.Close();
  return done;
}

bool Refresh(Conversion& c) {
  c.dataFile.Close();
  ++Cache.activity.copies;
  bool copied = c.location ? CopyOverLocationCache(c.cachePath, c.sourcePath)
                           : CopyFile(c.cachePath, c.sourcePath) != 0;
  if (!copied || !c.dataFile.Open(c.cachePath, nullptr, 0)) return false;
  c.fresh = true;
  return true;
}

EntryBytes FormatRecord(Conversion& c) {
  EntryBytes record = CachedEntry(c.dataFile, kFormatEntry);
  if (record.data == nullptr)
    RaiseAssert("df.GetPtr(\"1.bin\")", kCacheSource, c.location ? 589 : 248);
  if (record.size < kFormatRecordBytes)
    RaiseError("Graphics cache %s: its %s holds %d bytes, %d expected", c.cachePath, kFormatEntry,
               record.size, kFormatRecordBytes);
  return record;
}

bool RecordMatches(const EntryBytes& record, const KanwaPixelFormat& format) {
  uint8_t expected[kFormatRecordBytes];
  WriteFormatRecord(format, expected);
  return memcmp(record.data, expected, kFormatRecordBytes) == 0;
}

KanwaPixelFormat Rgb565() {
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  return format;
}

// Whether the colours must be converted; a cache that holds neither the screen's record nor
// the unconverted one (a conversion that never finished) is copied again first.
bool DecidePixels(Conversion& c, bool* failed) {
  EntryBytes record = FormatRecord(c);
  if (RecordMatches(record, ScreenPixelFormat)) return c.fresh;
  if (!c.fresh && !RecordMatches(record, Rgb565()) && !Refresh(c)) *failed = true;
  return true;
}

EntryBytes CameraRecord(Conversion& c) {
  EntryBytes record = CachedEntry(c.dataFile, c.cameraRecord);
  if (record.data != nullptr && record.size < kDepthTableBytes)
    RaiseError("Graphics cache %s: its %s holds %d bytes, %d expected", c.cachePath, c.cameraRecord,
               record.size, kDepthTableBytes);
  return record;
}

// Builds the depth table and tells whether the depth values must be remapped; a cache
// converted for another camera is copied again first.
bool DecideDepth(Conversion& c, bool* failed) {
  EntryBytes cfg = CachedEntry(c.dataFile, c.cameraText);
  BuildCameraDepthTable(reinterpret_cast<const char*>(cfg.data), cfg.size, Cache.depthTable);
  EntryBytes record = CameraRecord(c);
  if (record.data == nullptr) return false;  // such a source never has its depths converted
  if (c.fresh) return true;
  if (memcmp(record.data, Cache.depthTable, kDepthTableBytes) == 0) return false;
  if (!Refresh(c)) *failed = true;
  return true;
}

// Zeroes a record entry on disk at once, so a conversion cut short is seen as unconverted.
void ClearRecordOnDisk(Conversion& c, const char* name, int32_t bytes) {
  EntryBytes record = CachedEntry(c.dataFile, name);
  const DataFileEntry* entry = EntryRecord(c.dataFile, name);
  if (record.data == nullptr || entry == nullptr) return;
  memset(record.data, 0, size_t(bytes));
  if (PortSeek(c.dataFile.fd, entry->offset) == int64_t(entry->offset))
    PortWrite(c.dataFile.fd, record.data, bytes);
}

void ConvertEntries(Conversion& c, bool pixels, bool depth) {
  for (int32_t i = 0; i < c.dataFile.entryCount; ++i) {
    const char* name = c.dataFile.entries[i].name;
    bool pixelEntry = EndsWith(name, ".spr") || EndsWith(name, ".bkg");
    bool depthEntry = EndsWith(name, ".zbf") || EndsWith(name, ".spz");
    if (!(pixels && pixelEntry) && !(depth && depthEntry)) continue;
    EntryBytes entry = CachedEntry(c.dataFile, name);
    size_t size = size_t(entry.size);
    if (pixels && EndsWith(name, ".spr"))
      ConvertSpriteToFormat(entry.data, size, ScreenPixelFormat, name);
    else if (pixels && EndsWith(name, ".bkg"))
      ConvertBkgToFormat(entry.data, size, ScreenPixelFormat, name);
    else if (depth && EndsWith(name, ".zbf"))
      RemapZbufDepth(entry.data, size, Cache.depthTable, name);
    else if (depth && EndsWith(name, ".spz"))
      RemapSpriteDepth(entry.data, size, Cache.depthTable, name);
  }
}

// Converts the cache read-write; its records are written last, after every converted entry
// is back in the file.
int Convert(Conversion& c, bool pixels, bool depth) {
  c.dataFile.Close();
  if (!c.dataFile.Open(c.cachePath, nullptr, 1)) return 0;
  if (pixels) ClearRecordOnDisk(c, kFormatEntry, kFormatRecordBytes);
  if (depth) ClearRecordOnDisk(c, c.cameraRecord, kDepthTableBytes);
  const DataFileEntry* formatEntry = EntryRecord(c.dataFile, kFormatEntry);
  const DataFileEntry* cameraEntry = depth ? EntryRecord(c.dataFile, c.cameraRecord) : nullptr;
  uint32_t formatOffset = formatEntry != nullptr ? formatEntry->offset : 0;
  uint32_t cameraOffset = cameraEntry != nullptr ? cameraEntry->offset : 0;
  ConvertEntries(c, pixels, depth);
  c.dataFile.Close();
  bool recorded = true;
  if (pixels) {
    uint8_t record[kFormatRecordBytes];
    WriteFormatRecord(ScreenPixelFormat, record);
    recorded = WriteAt(c.cachePath, formatOffset, record, kFormatRecordBytes);
    ++Cache.activity.pixelConversions;
  }
  if (depth) {
    recorded = WriteAt(c.cachePath, cameraOffset, Cache.depthTable, kDepthTableBytes) && recorded;
    ++Cache.activity.depthConversions;
  }
  if (!recorded)
    KernelWarning("Graphics conversion: cannot record the conversion of %s", c.cachePath);
  return c.dataFile.Open(c.cachePath, nullptr, 0);
}

int RunConversion(Conversion& c) {
  // Converting for a screen format not yet prepared would record a conversion that never was.
  KASSERT(ScreenPixelFormat.bytesPerPixel == 2, kCacheSource);
  if (c.cameraName != nullptr) {
    snprintf(c.cameraRecord, sizeof c.cameraRecord, "%s.bin", c.cameraName);
    snprintf(c.cameraText, sizeof c.cameraText, "%s.cfg", c.cameraName);
  }
  if (!c.dataFile.Open(c.cachePath, nullptr, 0)) return 0;
  bool failed = false;
  bool pixels = DecidePixels(c, &failed);
  if (failed) return 0;
  bool depth = c.cameraName != nullptr && DecideDepth(c, &failed);
  if (failed) return 0;
  if (depth && c.fresh) pixels = true;  // copied again for the camera: the colours too
  if (!pixels && !depth) return 1;
  return Convert(c, pixels, depth);
}

// The common cache is valid when it has the source's size and first 200 bytes.
bool SameStart(const char* cachePath, DStream& source) {
  int32_t size = source.Size();
  if (FileSizeOf(cachePath) != size) return false;
  int32_t count = std::min(size, kComparedStartBytes);
  uint8_t fromSource[kComparedStartBytes];
  uint8_t fromCache[kComparedStartBytes];
  source.Seek(0);
  source.Read(fromSource, count);
  return source.kodw == kStreamOk && ReadAt(cachePath, 0, fromCache, count) &&
         memcmp(fromSource, fromCache, size_t(count)) == 0;
}

// The name a location cache file holds, or "" (a file too short to hold one).
void NameTail(const char* path, char (&name)[kCacheNameBytes]) {
  name[0] = '\0';
  int64_t size = FileSizeOf(path);
  if (size < kCacheNameTailBytes ||
      !ReadAt(path, size - kCacheNameTailBytes, name, kCacheNameBytes))
    name[0] = '\0';
  name[kCacheNameBytes - 1] = '\0';
}

int32_t CacheHolding(const char* cacheName) {
  for (int8_t index : Cache.order) {
    char held[kCacheNameBytes];
    NameTail(kLocationCacheFiles[index], held);
    if (held[0] != '\0' && strcmp(held, cacheName) == 0) return index;
  }
  return -1;
}

// The name, zero-padded to the compared length; an empty name clears the tail.
bool WriteNameTail(DStream& cache, int64_t size, const char* cacheName) {
  char tail[kCacheNameBytes] = {};
  snprintf(tail, sizeof tail, "%s", cacheName);
  cache.Seek(int32_t(size - kCacheNameTailBytes));
  cache.Write(tail, kCacheNameBytes);
  return cache.kodw == kStreamOk;
}

// Copies the source into the least recently used file that can take it (one made on demand
// when missing); its index, or -1.
int32_t CopyIntoFreeCache(const char* cacheName, const char* sourcePath) {
  DStream source("konwgraf");
  if (!OpenSource(source, sourcePath)) return -1;
  int64_t needed = int64_t(source.Size()) + kCacheNameTailBytes;
  for (int8_t index : Cache.order) {
    const char* path = kLocationCacheFiles[index];
    int64_t size = FileSizeOf(path);
    if (size < 0) {
      size = std::max(needed, index == 0 ? kSmallCacheBytes : kLargeCacheBytes);
      if (!CreateSizedFile(path, size)) continue;
    }
    if (size < needed || size > INT32_MAX) continue;
    MakeOwnerWritable(path);
    DStream cache("konwgraf");
    cache.Open(path, 'w', 0);
    ++Cache.activity.copies;
    // The old name goes first, so a copy cut short leaves a file that holds no location.
    bool done = cache.kodw == kStreamOk && WriteNameTail(cache, size, "");
    cache.Seek(0);
    done = done && CopyStreamBytes(cache, source, source.Size()) &&
           WriteNameTail(cache, size, cacheName);
    done = FinishWriting(cache) && done;
    source.Close();
    if (!done) KernelWarning("Graphics conversion: cannot copy %s into %s", sourcePath, path);
    return done ? index : -1;
  }
  KernelWarning("Graphics conversion: no location cache file can take %s (%lld bytes)", sourcePath,
                static_cast<long long>(needed));
  return -1;
}

void RemapPreloadedDepthPatches(DataFile& dataFile) {
  for (int32_t i = 0; i < dataFile.entryCount; ++i) {
    const char* name = dataFile.entries[i].name;
    if (!EndsWith(name, ".spz")) continue;
    EntryBytes entry = CachedEntry(dataFile, name);
    RemapSpriteDepth(entry.data, size_t(entry.size), Cache.depthTable, name);
  }
}

}  // namespace

const uint16_t* DepthTable() { return Cache.depthTable; }
const GraphicsCacheActivity& CacheActivity() { return Cache.activity; }

void LocationCacheOrder(int32_t order[kLocationCacheCount]) {
  for (int32_t i = 0; i < kLocationCacheCount; ++i) order[i] = Cache.order[i];
}

void WriteFormatRecord(const KanwaPixelFormat& format, uint8_t* record) {
  uint32_t words[kFormatRecordBytes / 4] = {};
  words[0] = uint32_t(format.bytesPerPixel);
  words[1] = format.orMask;
  words[2] = 0;  // the palette pointer, never stored
  const KanwaChannel* channels[] = {&format.red, &format.green, &format.blue, &format.alpha};
  for (int32_t n = 0; n < 4; ++n) {
    words[3 + 4 * n] = uint32_t(channels[n]->shift);
    words[4 + 4 * n] = uint32_t(channels[n]->bits);
    words[5 + 4 * n] = channels[n]->derivedShift;
    words[6 + 4 * n] = channels[n]->mask;
  }
  words[19] = format.alphaByte;
  for (int32_t n = 0; n < kNamedColourCount; ++n) words[20 + n] = format.namedColours[n];
  memcpy(record, words, sizeof words);
}

int CopyStreamBytes(DStream& destination, DStream& source, int32_t count) {
  if (destination.kodw != kStreamOk || source.kodw != kStreamOk) return 0;
  if (count <= 0) return 1;
  auto* chunk = static_cast<uint8_t*>(Sterta::Alloc(kCopyChunkBytes));
  int result = 1;
  while (count > 0) {
    int32_t piece = std::min(count, kCopyChunkBytes);
    source.Read(chunk, piece);
    if (source.kodw == kStreamOk) destination.Write(chunk, piece);
    if (source.kodw != kStreamOk || destination.kodw != kStreamOk) {
      result = 0;
      break;
    }
    count -= piece;
  }
  Sterta::Free(chunk);
  return result;
}

int CopyFile(const char* destinationPath, const char* sourcePath) {
  DStream source("konwgraf");
  source.Open(sourcePath, 'r', 0);
  if (source.kodw != kStreamOk) {
    KernelWarning("Graphics conversion: the sprite data %s cannot be opened", sourcePath);
    return 0;
  }
  int32_t size = source.Size();
  DStream destination("konwgraf");
  // Cut to the source's size: a smaller source over a larger old cache must not leave its tail.
  destination.Open(destinationPath, 'c', 0);
  bool copied = CopyStreamBytes(destination, source, size) != 0;
  copied = FinishWriting(destination) && copied;
  source.Close();
  if (copied && FileSizeOf(destinationPath) == size) return 1;
  KernelWarning("Graphics conversion: cannot copy %s to %s", sourcePath, destinationPath);
  return 0;
}

int ConvertGraphics(DataFile& dataFile, const char* cachePath, const char* sourcePath,
                    const char* sourceDirectory, const char* cameraName) {
  if (trybBD && CheckData(sourcePath, sourceDirectory)) PortDeleteFile(cachePath);
  dataFile.Close();
  Conversion c{dataFile, cachePath, sourcePath, cameraName, false, true};
  if (FileSizeOf(cachePath) >= 0) {
    DStream source("konwgraf");
    if (!OpenSource(source, sourcePath)) return 0;
    c.fresh = !SameStart(cachePath, source);
    source.Close();
  }
  if (c.fresh) {
    ++Cache.activity.copies;
    if (!CopyFile(cachePath, sourcePath)) return 0;
  }
  return RunConversion(c);
}

int ConvertLocationGraphics(DataFile& dataFile, const char* cacheName, const char* sourcePath,
                            const char* sourceDirectory, const char* cameraName) {
  bool rebuilt = trybBD && CheckData(sourcePath, sourceDirectory);
  dataFile.Close();
  int32_t chosen = CacheHolding(cacheName);
  bool fresh = chosen < 0;
  if (chosen < 0) chosen = CopyIntoFreeCache(cacheName, sourcePath);
  if (chosen < 0) return 0;
  if (rebuilt && !fresh) {
    if (!CopyOverLocationCache(kLocationCacheFiles[chosen], sourcePath)) return 0;
    fresh = true;
  }
  // Every chosen file goes to the end, the first of the list too: two locations visited in
  // turn then keep two files instead of overwriting one.
  MoveToEnd(chosen);
  Conversion c{dataFile, kLocationCacheFiles[chosen], sourcePath, cameraName, true, fresh};
  int result = RunConversion(c);
  // Depth patches are never written back, so each load remaps them again.
  if (result) RemapPreloadedDepthPatches(dataFile);
  return result;
}

void CreateGraphicsCacheFiles() {
  if (!trybBD || FileSizeOf(kLocationCacheFiles[0]) >= 0 || FindArgument("dat")) return;
  static const uint8_t zeros[kZeroBlockBytes] = {};
  const int32_t blocks[] = {5120, 25600, 25600};
  for (int32_t n = 0; n < 3; ++n) {
    DStream file("konwgraf");
    file.Open(kLocationCacheFiles[n], 'c', 0);
    for (int32_t b = 0; b < blocks[n] && file.kodw == kStreamOk; ++b)
      file.Write(zeros, sizeof zeros);
    FinishWriting(file);
  }
}

bool ConvertCommonSpriteData(const char* cachePath, const char* sourcePath,
                             const char* sourceDirectory) {
  return ConvertGraphics(CommonSpriteDataFile, cachePath, sourcePath, sourceDirectory, nullptr) !=
         0;
}
