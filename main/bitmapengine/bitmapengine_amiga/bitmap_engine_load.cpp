// Loading a background from the location's sprite data file: height map, colour picture (tiles,
// or a JPEG decoded whole) and depth picture (tiles, or a compressed stream unpacked whole).
// Every picture is checked against its entry before anything reads it.
#include <bit>
#include <cstdio>
#include <cstring>

#include "core/gr2d/jpeg.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/other/datafile_amiga/data_converters.h"
#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/compositor.h"

namespace {

// Tiled pictures are in the host's order once the data-file layer read them; the height map and
// the compressed depth stream stay little-endian.
constexpr ByteOrder kBlockOrder =
    std::endian::native == std::endian::big ? ByteOrder::kBig : ByteOrder::kLittle;
// The height map's width and height are at bytes 4 and 8, the table of 256 four-byte offsets
// follows at 12, and the cells start at 12 + 1024 = 1036.
constexpr size_t kHeightTableOffset = 12;
constexpr size_t kHeightCellsOffset = 1036;
// Format, tile count, width and height take bytes 4 to 19; the tile records follow directly.
constexpr size_t kTiledHeaderBytes = 20;
constexpr size_t kDepthStreamOffset = 12;
// Depth stream codes: 0 ends the stream, 1..0x7FFF skips that many values, 0x8000..0xBFFF repeats
// the next value, and 0xC000..0xFFFF is followed by that many values of its own. The last two
// kinds hold their count in the low 14 bits, at most 16383.
constexpr uint16_t kFirstRepeatCode = 0x8000;
constexpr uint16_t kFirstLiteralCode = 0xC000;
constexpr uint16_t kRunLengthMask = 0x3FFF;
// Sizes are kept well inside 32-bit arithmetic (scroll, zoom and cell sums).
constexpr int32_t kLargestSide = 16384;
constexpr char kEngineSource[] = "main/bitmapengine/bitmapengine_amiga";
constexpr int kStreamAssertLine = 529;

// A null block means the entry was not found; the name is filled in either way, for use in
// messages.
struct FoundEntry {
  uint8_t* block = nullptr;
  size_t size = 0;
  char name[kDataFileNameLimit + 1] = {};
};

// The entry as a block the engine owns: a block the data file keeps in its cache is copied, so
// the engine never frees what the file will free.
FoundEntry FindOwned(const char* format, const char* backgroundName) {
  FoundEntry found;
  snprintf(found.name, sizeof found.name, format, backgroundName);
  DataFile& file = LocationSpriteDataFile;
  uint8_t* data = nullptr;
  int32_t size = 0;
  if (!file.Find(found.name, &data, &size, 0)) return found;
  bool cached = false;
  // A block belongs to the file if its pointer is in the cache table. Otherwise it passes to the
  // engine, which frees it with Sterta::Free.
  for (int32_t i = 0; i < file.entryCount && !cached; ++i) cached = file.cache[i] == data;
  found.size = size_t(size);
  found.block = data;
  if (cached) {
    found.block = static_cast<uint8_t*>(Sterta::Alloc(found.size + 4));
    memcpy(found.block, data, found.size);
  }
  return found;
}

[[noreturn]] void Damaged(const FoundEntry& entry, const char* what) {
  RaiseError("Damaged background picture %s: %s", entry.name, what);
}

// A tiled picture ("bkg1", "zbuf"): its header and every tile inside the block, each tile's
// pixels at an even offset.
struct TiledPicture {
  int32_t format, tileCount, width, height;
};

TiledPicture CheckTiles(const FoundEntry& entry) {
  ByteReader reader(entry.block, entry.size);
  reader.Named(nullptr, entry.name);
  TiledPicture picture{};
  picture.format = reader.Seek(4).Field<int32_t>(kBlockOrder);
  uint32_t tiles = reader.Field<uint32_t>(kBlockOrder);
  picture.width = reader.Field<int32_t>(kBlockOrder);
  picture.height = reader.Field<int32_t>(kBlockOrder);
  // This value is what CopyPicture takes as the mark of a whole picture, so a tiled block carrying
  // it would be copied from its header on as plain pixels.
  if (picture.format == kWholePictureFormat) Damaged(entry, "its format word is 1111");
  if (picture.width < 0 || picture.height < 0 || picture.width > kLargestSide ||
      picture.height > kLargestSide)
    Damaged(entry, "its size is out of range");
  // Has to come before the loop, which copies the records out without a check of its own.
  reader.NeedItems(tiles, sizeof(BackgroundTile));
  picture.tileCount = int32_t(tiles);
  for (uint32_t n = 0; n < tiles; ++n) {
    BackgroundTile tile;
    memcpy(&tile, entry.block + kTiledHeaderBytes + size_t(n) * sizeof tile, sizeof tile);
    // The product counts only once the side checks below have passed; it is then at most 16384 *
    // 16384 * 2 = 536870912.
    uint64_t bytes = uint64_t(uint32_t(tile.width)) * uint64_t(uint32_t(tile.height)) * 2;
    // The offset is compared with the size before the subtraction, which is unsigned and would
    // wrap. In a block of 1000 bytes, an 8x8 tile at offset 900 needs 128 bytes where 100 are
    // left, and is refused.
    if (tile.width < 0 || tile.height < 0 || tile.width > kLargestSide ||
        tile.height > kLargestSide || (tile.offset & 1) != 0 || tile.offset > entry.size ||
        bytes > entry.size - tile.offset)
      Damaged(entry, "a tile lies outside its block");
  }
  return picture;
}

}  // namespace

// With count 6, the codes 3, 0x8002 5, 0xC001 7, 0 leave values 0..2 alone, write 5 into 3 and 4,
// and 7 into 5. The stream may end before count is reached.
void UnpackDepthStream(const uint8_t* codes, size_t codeBytes, uint16_t* out, size_t count,
                       const uint16_t* table, const char* entryName) {
  ByteReader reader(codes, codeBytes);
  reader.Named(nullptr, entryName);
  size_t at = 0;
  // The value from the stream is the index, so the table needs an entry for every 16-bit value
  // that can occur, up to 65536.
  auto map = [table](uint16_t value) { return table != nullptr ? table[value] : value; };
  for (;;) {
    uint16_t code = reader.U16LE();
    if (code == 0) return;
    size_t n = code >= kFirstRepeatCode ? size_t(code & kRunLengthMask) : size_t(code);
    // at never exceeds count, so the subtraction cannot wrap; checking here covers all three kinds
    // of run, skips included.
    if (n > count - at)
      RaiseError("Damaged depth picture %s: its stream reaches past its %zu values", entryName,
                 count);
    if (code >= kFirstLiteralCode) {
      reader.NeedItems(n, 2);
      for (size_t i = 0; i < n; ++i) out[at++] = map(reader.U16LE());
    } else if (code >= kFirstRepeatCode) {
      // The repeated value is read and mapped once, and it is consumed even when the run length is
      // 0.
      uint16_t value = map(reader.U16LE());
      for (size_t i = 0; i < n; ++i) out[at++] = value;
    } else {
      at += n;
    }
  }
}

int BitmapEngine::LoadBackground(const char* backgroundName) {
  if (backgroundName == nullptr) backgroundName = "";
  if (strcmp(name, backgroundName) == 0) return 1;
  // Checked before anything is released, so a name that is too long leaves the current background
  // in place.
  if (strlen(backgroundName) >= size_t(kBackgroundNameSize))
    RaiseError("Background name longer than %d characters: %.100s", kBackgroundNameSize - 1,
               backgroundName);
  ReleasePictures();
  snprintf(name, sizeof name, "%s", backgroundName);
  try {
    // The colour picture has to come before the depth picture, whose compressed form has no size
    // of its own here and is unpacked to backgroundWidth * backgroundHeight values.
    LoadHeightMap();
    LoadColourPicture();
    LoadDepthPicture();
  } catch (const Exception&) {
    ReleasePictures();  // nothing half-loaded stays, and the same name loads again next time
    name[0] = '\0';
    throw;
  }
  scrollX = scrollY = 0;
  // The compositor gets the picture after all three loads have succeeded, so it never holds
  // pointers into blocks that the catch above releases.
  PublishPicture();
  ResetBackgroundDrawCache();
  return 1;
}

void BitmapEngine::LoadHeightMap() {
  FoundEntry entry = FindOwned("Background\\%s.KRZ", name);
  // The height map is optional: without one, FloorHeightAt returns the point's own height.
  if (entry.block == nullptr) return;
  // The member takes the block before the checks, so that the ReleasePictures call in
  // LoadBackground frees it if one of them raises.
  heightMap = entry.block;
  ByteReader reader(entry.block, entry.size);
  reader.Named(nullptr, entry.name);
  int32_t width = reader.Seek(4).I32LE();
  int32_t height = reader.I32LE();
  if (width < 0 || height < 0 || width > kLargestSide || height > kLargestSide)
    Damaged(entry, "its height map size is out of range");
  // One byte per cell, width * height of them; the fields that FloorHeightAt reads are set after
  // this has passed.
  reader.Seek(kHeightCellsOffset).NeedItems(uint64_t(width), uint64_t(height));
  heightMapWidth = width;
  heightMapHeight = height;
  heightTable = entry.block + kHeightTableOffset;
  heightCells = entry.block + kHeightCellsOffset;
}

void BitmapEngine::LoadColourPicture() {
  FoundEntry entry = FindOwned("Background\\%s.BKG", name);
  if (entry.block == nullptr) return LoadJpegFallback();
  colourBlock = entry.block;
  colourBlockSize = entry.size;
  // The size is tested first, so that memcmp does not read past a block shorter than four bytes.
  if (entry.size < 4 || memcmp(entry.block, "bkg1", 4) != 0) Damaged(entry, "no \"bkg1\" mark");
  TiledPicture picture = CheckTiles(entry);
  colourFormat = picture.format;
  colourTileCount = picture.tileCount;
  colourTiles = reinterpret_cast<const BackgroundTile*>(entry.block + kTiledHeaderBytes);
  // Tile offsets count from the start of the block, header included, which is also how CheckTiles
  // measures them.
  colourBase = entry.block;
  backgroundWidth = picture.width;
  backgroundHeight = picture.height;
}

void BitmapEngine::LoadJpegFallback() {
  char entryName[kDataFileNameLimit + 1];
  snprintf(entryName, sizeof entryName, "Background\\%s.JPG", name);
  LocationSpriteDataFile.OpenStream(BackgroundStream, entryName);
  // Reached when there is no .BKG entry, so a background with neither picture ends here.
  if (BackgroundStream.kodw != kStreamOk)
    RaiseAssert("strBkg.kodw == 0", kEngineSource, kStreamAssertLine);
  int32_t width = 0, height = 0;
  if (!JpegReadSize(BackgroundStream, width, height)) {
    // The stream is shared with sprite loading, so it is closed before the error leaves.
    BackgroundStream.Close();
    RaiseError("Background picture %s is not a JPEG picture that can be read", entryName);
  }
  size_t bytes = size_t(width) * size_t(height) * 2;
  colourBlock = static_cast<uint8_t*>(Sterta::Alloc(bytes));
  memset(colourBlock, 0, bytes);  // a picture that stops decoding part-way shows black below
  colourBlockSize = bytes;
  colourFormat = kWholePictureFormat;
  backgroundWidth = width;
  backgroundHeight = height;
  Kanwa canvas;
  canvas.Reset();
  // The decoder writes straight into colourBlock, in the screen's pixel format. The pitch of width
  // * 2 leaves no padding, as CopyTile and PublishPicture expect.
  canvas.Attach(colourBlock, width, height, width * 2, ScreenPixelFormat);
  JpegLoadIntoKanwa(BackgroundStream, canvas);
  BackgroundStream.Close();
}

void BitmapEngine::LoadDepthPicture() {
  FoundEntry entry = FindOwned("Background\\%s.ZBF", name);
  if (entry.block == nullptr)
    RaiseError("Background %s has no depth picture (%s)", name, entry.name);
  if (IsTiledDepthPicture(entry.block, entry.size)) {
    // A tiled picture stays in its block, which the engine now owns, so a failed check needs no
    // cleanup here.
    depthBlock = entry.block;
    depthBlockSize = entry.size;
    TiledPicture picture = CheckTiles(entry);
    depthFormat = picture.format;
    depthTileCount = picture.tileCount;
    depthTiles = reinterpret_cast<const BackgroundTile*>(entry.block + kTiledHeaderBytes);
    depthBase = entry.block;
    return;
  }
  // A 640x480 background needs 307200 values; the block has room for one more, which is filled
  // with the far depth too.
  size_t count = size_t(backgroundWidth) * size_t(backgroundHeight);
  try {
    // Without this test, the size minus 12 below would wrap to a huge stream length.
    if (entry.size < kDepthStreamOffset) Damaged(entry, "shorter than its header");
    depthBlockSize = (count + 1) * 2;
    auto* values = static_cast<uint16_t*>(Sterta::Alloc(depthBlockSize));
    depthBlock = reinterpret_cast<uint8_t*>(values);
    // Values the stream skips are far, not whatever the block held.
    for (size_t i = 0; i <= count; ++i) values[i] = kBackgroundFarDepth;
    UnpackDepthStream(entry.block + kDepthStreamOffset, entry.size - kDepthStreamOffset, values,
                      count, DepthTable(), entry.name);
  } catch (const Exception&) {
    // The packed block is held by this local alone, so it is freed here on failure and below on
    // success. The unpacked values belong to depthBlock, which LoadBackground's catch releases.
    Sterta::Free(entry.block);
    throw;
  }
  Sterta::Free(entry.block);
  depthFormat = kWholePictureFormat;
  depthBase = depthBlock;
}

// The compositor draws the colour picture on the GL renderer; it keeps the record, the pixels
// stay here until the next load.
void BitmapEngine::PublishPicture() {
  BackgroundPicture picture;
  picture.width = backgroundWidth;
  picture.height = backgroundHeight;
  // Exactly one form is filled in, whole image or tiles; the other keeps the record's defaults.
  if (colourFormat == kWholePictureFormat) {
    picture.wholeImage = reinterpret_cast<const uint16_t*>(colourBlock);
    picture.wholeImagePitch = backgroundWidth * 2;
  } else {
    picture.tiles = colourTiles;
    picture.tileCount = colourTileCount;
    picture.tileBase = colourBase;
    picture.tileBaseBytes = colourBlockSize;
  }
  SetBackgroundPicture(colourBlock != nullptr ? &picture : nullptr);
}

// Also runs on an engine that has loaded nothing, and a second time after a failed load, so the
// pointers have to be null whenever they own no block. The name is left alone: LoadBackground and
// Free set it themselves.
void BitmapEngine::ReleasePictures() {
  // Has to come before the frees, since the compositor's record points into colourBlock.
  SetBackgroundPicture(nullptr);
  Sterta::Free(heightMap);
  Sterta::Free(colourBlock);
  Sterta::Free(depthBlock);
  heightMap = colourBlock = depthBlock = nullptr;
  heightMapWidth = heightMapHeight = 0;
  heightTable = heightCells = nullptr;
  colourBlockSize = depthBlockSize = 0;
  colourFormat = colourTileCount = depthFormat = depthTileCount = 0;
  colourTiles = depthTiles = nullptr;
  colourBase = depthBase = nullptr;
  backgroundWidth = backgroundHeight = 0;
}
