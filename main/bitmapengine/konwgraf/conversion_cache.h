// The graphics conversion cache: a sprite data file is copied into a cache file and the copy is
// converted in place, colours into the screen's pixel format and raw depths through the
// location's depth table. Two entries of the cache record what it was converted for ("1.bin",
// the pixel format; "<camera>.bin", the depth table), so a later run converts only when the
// source, the screen format or the camera changed. The common sprite data has its own cache
// file; a location's goes into one of seven files reused least recently used first.
#pragma once

#include <cstddef>
#include <cstdint>

class DataFile;
class DStream;
struct KanwaPixelFormat;

constexpr int32_t kFormatRecordBytes = 160;
constexpr int32_t kDepthTableEntries = 65536;
constexpr int32_t kDepthTableBytes = kDepthTableEntries * 2;
constexpr int32_t kLocationCacheCount = 7;
// A location cache file holds its location's name in its last kCacheNameTailBytes bytes.
constexpr int32_t kCacheNameTailBytes = 300;
constexpr int32_t kCacheNameBytes = 260;
constexpr int32_t kCopyChunkBytes = 131072;
// How often an unopenable source is tried before the conversion gives up.
constexpr int32_t kSourceOpenAttempts = 10;

// Loading-screen flags: the conversion clears LoadingShow while it works and waits while
// LoadingDrawing is set (a loading-screen task would set it; none runs on this platform).
extern uint8_t LoadingShow;
extern uint8_t LoadingDrawing;
extern uint8_t LoadingStopRequest;

// The data files opened on the common and the location cache, read by sprites and backgrounds.
extern DataFile CommonSpriteDataFile;
extern DataFile LocationSpriteDataFile;

// The current location's depth table (65,536 renderer depths, 0 to 32,000).
const uint16_t* DepthTable();
// Fills `table` from a camera's ".cfg" text (null: no camera entry). A camera that gives no
// usable table is fatal with "DirectX initialization failure. Please restart your computer.".
void BuildCameraDepthTable(const char* cfgText, int32_t cfgLength, uint16_t* table);

// The 160-byte record of a pixel format as "1.bin" holds it (native 32-bit words, palette 0).
void WriteFormatRecord(const KanwaPixelFormat& format, uint8_t* record);

// Prepares the cache from the source and leaves `dataFile` open read-only on it; 1, or 0 when
// no cache could be made (a message is logged).
int ConvertGraphics(DataFile& dataFile, const char* cachePath, const char* sourcePath,
                    const char* sourceDirectory, const char* cameraName);
// The same for a location: the cache is one of "dat\r1.dat" to "dat\r7.dat" (created when
// missing), found by the name it holds, else the least recently used one that is large enough.
int ConvertLocationGraphics(DataFile& dataFile, const char* cacheName, const char* sourcePath,
                            const char* sourceDirectory, const char* cameraName);
// Development mode only: makes "dat\r1.dat" to "dat\r3.dat" when "dat\r1.dat" is missing.
void CreateGraphicsCacheFiles();
// 1 when the whole source was copied over the destination (which is cut to the source's size).
int CopyFile(const char* destinationPath, const char* sourcePath);
// 0 at the first stream error (or when either stream is in error already), else 1.
int CopyStreamBytes(DStream& destination, DStream& source, int32_t count);

// The common sprite data after a display change; false when that fails.
bool ConvertCommonSpriteData(const char* cachePath, const char* sourcePath,
                             const char* sourceDirectory);

// What the conversions of the run have done, for the tests' "second run converts nothing".
struct GraphicsCacheActivity {
  int32_t copies = 0;            // source copied over a cache
  int32_t pixelConversions = 0;  // caches whose colours were converted
  int32_t depthConversions = 0;  // caches whose depth values were remapped
};
const GraphicsCacheActivity& CacheActivity();
// The seven location cache files, least recently used first (indices 0 to 6 of r1 to r7).
void LocationCacheOrder(int32_t order[kLocationCacheCount]);
