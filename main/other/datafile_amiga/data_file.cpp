/*
 * Opens a packed file, checks its header and entry table against the file's length, and hands out
 * entries by name. Open reads the table, allocates a cache with one slot per kept entry and fills
 * the ".spz" slots at once; Find loads other entries on demand and runs the converter of their
 * extension. The entries table, the cache and entryCount belong together: an entry's index is also
 * its cache slot. Close writes cached blocks back in read-write mode, frees everything and resets
 * the fields, so pointers to cached blocks end with it.
 */
#include "main/other/datafile_amiga/data_file.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/ozz_amiga/port.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_converters.h"

namespace {

constexpr int32_t kEntrySize = int32_t(sizeof(DataFileEntry));
constexpr size_t kNameField = sizeof(DataFileEntry::name);
constexpr uint32_t kSpareBytes = 4;  // every loaded block has 4 bytes after the entry's data

// Conversion-cache files: their entries are already in native order once written back, so
// they are converted only while open read-write.
constexpr const char* kNativeCacheFiles[] = {
    "dat\\common\\sprite.kdt",
    "dat\\r1.dat",
    "dat\\r2.dat",
    "dat\\r3.dat",
    "dat\\r4.dat",
    "dat\\r5.dat",
    "dat\\r6.dat",
    "dat\\r7.dat",
};

using Converter = void (*)(uint8_t*, uint32_t, const char*);
struct ConverterByExtension {
  const char* extension;
  Converter convert;
};
// ConvertEntry compares these with the text from the last dot of a name, so each extension keeps
// its dot.
constexpr ConverterByExtension kConverters[] = {
    {".bfr", ConvertAnimationData}, {".bkg", SwapBkgByteOrder}, {".spr", ConvertSpriteData},
    {".spz", ConvertSpriteData},    {".zbf", ConvertDepthData},
};

bool EndsWithNoCase(const char* text, const char* tail) {
  size_t length = strlen(text);
  size_t tailLength = strlen(tail);
  return length >= tailLength && strcasecmp(text + length - tailLength, tail) == 0;
}

// PreloadSprites and Close must agree on this test: what is loaded and converted by the first is
// never written back by the second. A name that is only ".spz" has 4 characters and does not
// count.
bool IsPreloadedSprite(const DataFileEntry& entry) {
  return strlen(entry.name) > 4 && EndsWithNoCase(entry.name, ".spz");
}

}  // namespace

DataFile::~DataFile() { Close(); }

void DataFile::Fail(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  // The text is formatted before Close, because the arguments may point into path or an entry's
  // name, which Close clears or frees.
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Close();  // a damaged file is never left half open
  RaiseError("%s", message);
}

int DataFile::Open(const char* filePath, const char* sourceDirectory, int openReadWrite) {
  if (IsOpen()) Close();
  fd = PortOpenFile(filePath, openReadWrite ? PortAccess::kReadWrite : PortAccess::kRead, 0);
  if (fd < 0) return Close(), 0;
  fileSize = PortFileSize(fd);
  if (fileSize < 0) return Close(), 0;
  readWrite = openReadWrite ? 1 : 0;
  snprintf(path, sizeof path, "%s", filePath);
  uint8_t header[kDataFileHeaderSize] = {};
  if (fileSize < kDataFileHeaderSize || PortSeek(fd, 0) != 0 ||
      PortRead(fd, header, kDataFileHeaderSize) != kDataFileHeaderSize)
    Fail("Data file %s is too short for its header (%lld bytes)", filePath,
         static_cast<long long>(fileSize));
  uint32_t count = ByteReader(header, sizeof header).Named(filePath).U32LE();
  // The sum is done in 64 bits, so a huge count cannot wrap: 3 entries need 32 + 3 * 128 = 416
  // bytes. The second test keeps the table's byte size within int32_t, at most 16777215 entries.
  if (kDataFileHeaderSize + int64_t(count) * kEntrySize > fileSize ||
      count > uint32_t(INT32_MAX / kEntrySize))
    Fail("Data file %s: a table of %u entries needs %lld bytes, the file has %lld", filePath, count,
         static_cast<long long>(kDataFileHeaderSize + int64_t(count) * kEntrySize),
         static_cast<long long>(fileSize));
  LoadTable(int32_t(count));
  // The extra slot keeps the request above zero bytes when trimming the unnamed entries leaves
  // none.
  cache = static_cast<uint8_t**>(Sterta::Alloc(sizeof(uint8_t*) * size_t(entryCount + 1)));
  memset(cache, 0, sizeof(uint8_t*) * size_t(entryCount + 1));
  try {
    PreloadSprites();
  } catch (const Exception&) {
    Close();  // a damaged ".spz" entry leaves the file closed, as any damage does
    throw;
  }
  return 1;
}

// Reads the table, decodes its records in place (offset and size to native order), drops its
// trailing unnamed entries and checks what is left.
void DataFile::LoadTable(int32_t count) {
  try {
    // A count of 0 asks for a table of zero length, which the heap refuses (fatal, code 6).
    entries = static_cast<DataFileEntry*>(Sterta::Alloc(size_t(count) * kEntrySize));
  } catch (const Exception&) {
    Close();  // a damaged file is never left half open
    throw;
  }
  int64_t tableBytes = int64_t(count) * kEntrySize;
  if (PortSeek(fd, kDataFileHeaderSize) != kDataFileHeaderSize ||
      PortRead(fd, entries, tableBytes) != tableBytes)
    Fail("Data file %s: cannot read its entry table", path);
  // Each record is read through the reader before its own fields are overwritten, so decoding in
  // place is sound on either byte order.
  ByteReader table(entries, size_t(tableBytes));
  table.Named(path).FromOffset(kDataFileHeaderSize);
  for (int32_t i = 0; i < count; ++i) {
    ByteReader record = table.Take(kEntrySize);
    uint32_t offset = record.U32LE();
    uint32_t size = record.U32LE();
    std::string_view name = record.Skip(sizeof entries[i].reserved).FixedText(kNameField);
    // A name filling all 112 bytes has no NUL, and the later strlen and strcmp calls would run
    // past it. The message gives the index because such a name cannot be printed.
    if (name.size() == kNameField)
      Fail("Data file %s: the name of entry %d is not terminated", path, i);
    entries[i].offset = offset;
    entries[i].size = size;
  }
  // An empty name sorts before every other, so leaving one at the end would break the order Lookup
  // searches by. A count of 4 whose last entry is unnamed becomes 3.
  entryCount = count;
  while (entryCount > 0 && entries[entryCount - 1].name[0] == '\0') --entryCount;
  CheckEntries(entryCount);
}

void DataFile::CheckEntries(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const DataFileEntry& entry = entries[i];
    // Added as 32-bit values, offset 0xFFFFFFF0 and size 0x20 would wrap to 0x10 and pass. The
    // INT32_MAX limit exists because Find reports the size as int32_t.
    if (int64_t(entry.offset) + int64_t(entry.size) > fileSize || entry.size > INT32_MAX)
      Fail("Data file %s: entry %s (offset %u, size %u) lies outside the file (%lld bytes)", path,
           entry.name, entry.offset, entry.size, static_cast<long long>(fileSize));
  }
}

void DataFile::PreloadSprites() {
  for (int32_t i = 0; i < entryCount; ++i) {
    if (!IsPreloadedSprite(entries[i])) continue;
    // The block goes into its slot before conversion, so if the converter raises, Open's Close
    // still frees it.
    cache[i] = LoadEntry(entries[i]);
    ConvertSpriteData(cache[i], entries[i].size, entries[i].name);
  }
}

// The caller owns the returned block, which is still unconverted. An empty entry gets a block of 4
// bytes. A failed read raises without closing the file, unlike Fail; only Open closes it in that
// case.
uint8_t* DataFile::LoadEntry(const DataFileEntry& entry) {
  auto* block = static_cast<uint8_t*>(Sterta::Alloc(size_t(entry.size) + kSpareBytes));
  if (PortSeek(fd, entry.offset) != int64_t(entry.offset) ||
      PortRead(fd, block, entry.size) != int64_t(entry.size)) {
    Sterta::Free(block);
    RaiseError("Data file %s: cannot read entry %s", path, entry.name);
  }
  return block;
}

void DataFile::Close() {
  // Works from any half-opened state: with no cache yet, the loop is skipped even if entryCount is
  // already set. The blocks go first, since writing them needs the entries and the descriptor.
  for (int32_t i = 0; cache != nullptr && i < entryCount; ++i) {
    if (cache[i] == nullptr) continue;
    const DataFileEntry& entry = entries[i];
    // Write-back failures are silent, as every descriptor access outside Build is.
    if (readWrite && !IsPreloadedSprite(entry) && PortSeek(fd, entry.offset) >= 0)
      PortWrite(fd, cache[i], entry.size);
    Sterta::Free(cache[i]);
  }
  Sterta::Free(cache);
  Sterta::Free(entries);
  if (fd >= 0) PortClose(fd);
  cache = nullptr;
  entries = nullptr;
  path[0] = '\0';
  fileSize = 0;
  entryCount = 0;
  readWrite = 0;
  fd = -1;
}

// Relies on the table being sorted by strcmp with lower-case names, so only the request is folded,
// A to Z alone. With 5 entries the first probe is index 2, then 3 or 0. An empty table starts with
// high at -1 and returns null.
const DataFileEntry* DataFile::Lookup(const char* entryName) const {
  char folded[kDataFileNameLimit + 1];
  int32_t length = 0;
  for (; length < kDataFileNameLimit && entryName[length] != '\0'; ++length) {
    char c = entryName[length];
    folded[length] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  folded[length] = '\0';
  int32_t low = 0;
  int32_t high = entryCount - 1;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    int order = strcmp(entries[middle].name, folded);
    if (order == 0) return &entries[middle];
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

// Compares the path as it was given to Open, ignoring case; another spelling of the same file does
// not match. "dat\r1.dat" converts when opened read-write and not when read-only, while an
// unlisted file converts in both modes.
bool DataFile::ConvertsOnLoad() const {
  for (const char* cacheFile : kNativeCacheFiles)
    if (strcasecmp(path, cacheFile) == 0) return readWrite != 0;
  return true;
}

int DataFile::Find(const char* entryName, uint8_t** data, int32_t* dataSize, int cacheIt) {
  const DataFileEntry* entry = IsOpen() && entryName != nullptr ? Lookup(entryName) : nullptr;
  if (entry == nullptr) {
    *data = nullptr;
    *dataSize = 0;
    return 0;
  }
  int32_t index = int32_t(entry - entries);
  *dataSize = int32_t(entry->size);
  // A cached block is already converted, so it must not go through ConvertEntry again. It stays
  // the file's even when cacheIt is 0.
  if (cache[index] != nullptr) {
    *data = cache[index];
    return 1;
  }
  uint8_t* block = LoadEntry(*entry);
  try {
    if (ConvertsOnLoad()) ConvertEntry(*entry, block);
  } catch (const Exception&) {
    Sterta::Free(block);  // a damaged entry leaves no block behind
    throw;
  }
  // Stored only after conversion succeeded, so a damaged entry never sits in the cache.
  if (cacheIt) cache[index] = block;
  *data = block;
  return 1;
}

int DataFile::Contains(const char* entryName) const {
  return IsOpen() && entryName != nullptr && Lookup(entryName) != nullptr ? 1 : 0;
}

uint8_t* DataFile::GetPtr(const char* entryName) {
  uint8_t* data = nullptr;
  int32_t size = 0;
  Find(entryName, &data, &size, 1);
  return data;
}

void DataFile::OpenStream(DStream& stream, const char* entryName) {
  uint8_t* data = nullptr;
  int32_t size = 0;
  // Found with caching on, so the file keeps ownership of the block and the caller has nothing to
  // free.
  if (Find(entryName, &data, &size, 1)) stream.OpenMemory(data, size, 1);
}

uint8_t* DataFile::ConvertEntry(const DataFileEntry& entry, uint8_t* block) {
  // The last dot decides; a name without one is left as it is.
  const char* dot = strrchr(entry.name, '.');
  if (dot == nullptr) return block;
  for (const ConverterByExtension& converter : kConverters)
    if (strcasecmp(dot, converter.extension) == 0) converter.convert(block, entry.size, entry.name);
  return block;
}
