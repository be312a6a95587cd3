/*
 * Serialises pictures, depth streams, height maps and small text tables into byte strings, and can
 * lay a tiled picture out again for comparison. The block builders append to a string through
 * Put16 and Put32, while CutIntoTiles and DepthStreamCodes prepare their input.
 * WriteLocationSpriteData combines these into two data files on disk.
 */
#include "tests/support/background_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "main/bitmapengine/konwgraf/conversion_cache.h"

namespace {

// Shifting out the low byte first gives the same bytes on any host: 0x12345678 becomes 78 56 34
// 12.
void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t value) {
  out.push_back(char(value & 0xFF));
  out.push_back(char(value >> 8));
}

}  // namespace

// The picture must hold at least width x height values, and both tile sizes must be positive or
// the loops would not advance.
std::vector<PictureTile> CutIntoTiles(const std::vector<uint16_t>& picture, int32_t width,
                                      int32_t height, int32_t tileWidth, int32_t tileHeight) {
  std::vector<PictureTile> tiles;
  for (int32_t y = 0; y < height; y += tileHeight) {
    for (int32_t x = 0; x < width; x += tileWidth) {
      PictureTile tile;
      tile.x = x;
      tile.y = y;
      // Tiles at the right and bottom edges shrink to what is left: a width of 100 cut by 64 gives
      // tiles of 64 and 36.
      tile.width = std::min(tileWidth, width - x);
      tile.height = std::min(tileHeight, height - y);
      for (int32_t row = 0; row < tile.height; ++row)
        for (int32_t column = 0; column < tile.width; ++column)
          tile.pixels.push_back(picture[size_t(y + row) * width + size_t(x + column)]);
      tiles.push_back(std::move(tile));
    }
  }
  return tiles;
}

std::string TiledPictureBlock(const char* magic, uint32_t formatWord, int32_t width, int32_t height,
                              const std::vector<PictureTile>& tiles) {
  std::string out(magic, 4);
  Put32(out, formatWord);
  Put32(out, uint32_t(tiles.size()));
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  // Offsets count from the start of the block: 20 header bytes plus 20 for each record, so with
  // two tiles the first pixels lie at 60.
  uint32_t offset = 20 + 20 * uint32_t(tiles.size());
  for (const PictureTile& tile : tiles) {
    Put32(out, uint32_t(tile.x));
    Put32(out, uint32_t(tile.y));
    Put32(out, uint32_t(tile.width));
    Put32(out, uint32_t(tile.height));
    // An override changes only this record; the running offset and the pixels written below stay
    // as they were.
    Put32(out, tile.offsetOverride >= 0 ? uint32_t(tile.offsetOverride) : offset);
    offset += 2 * uint32_t(tile.pixels.size());
  }
  for (const PictureTile& tile : tiles)
    for (uint16_t pixel : tile.pixels) Put16(out, pixel);
  return out;
}

std::string CompressedDepthBlock(const std::vector<uint16_t>& codes) {
  std::string out("zcmp", 4);
  Put32(out, 0);
  Put32(out, 0);
  for (uint16_t code : codes) Put16(out, code);
  return out;
}

// The top bits select the kind of code: 0x8000 with a count and one value is a repeat, 0xC000 with
// a count is followed by that many literals, and a bare count is a skip. For example 5, 5, 5, 7
// becomes 0x8003, 5, 0xC001, 7, 0.
std::vector<uint16_t> DepthStreamCodes(const std::vector<uint16_t>& values, int32_t skip) {
  std::vector<uint16_t> codes;
  std::vector<uint16_t> literal;
  auto flush = [&] {
    // The count has 14 bits below the kind bits, so longer literal stretches are split. With
    // nothing pending, no code is written.
    for (size_t at = 0; at < literal.size(); at += 0x3FFF) {
      size_t n = std::min<size_t>(0x3FFF, literal.size() - at);
      codes.push_back(uint16_t(0xC000 | n));
      codes.insert(codes.end(), literal.begin() + long(at), literal.begin() + long(at + n));
    }
    literal.clear();
  };
  for (size_t i = 0; i < values.size();) {
    // Runs stop at 0x3FFF for the same reason; 0x4000 equal values give one full repeat and a
    // single literal.
    size_t run = 1;
    while (i + run < values.size() && values[i + run] == values[i] && run < 0x3FFF) ++run;
    // Tested before the run length, so even a single skip value becomes a skip. Pending literals
    // are flushed first to keep the values in order.
    if (skip >= 0 && values[i] == uint16_t(skip)) {
      flush();
      codes.push_back(uint16_t(std::min<size_t>(run, 0x7FFF)));
    } else if (run >= 3) {
      flush();
      codes.push_back(uint16_t(0x8000 | run));
      codes.push_back(values[i]);
    } else {
      // A repeat takes two codes, so runs of one or two save nothing and join the literals.
      literal.insert(literal.end(), values.begin() + long(i), values.begin() + long(i + run));
    }
    i += run;
  }
  flush();
  // Zero is free to mark the end because every run counts at least one value.
  codes.push_back(0);
  return codes;
}

// The cells start at byte 1036: 12 header bytes plus 256 words of four. Their number is not
// checked against width x height.
std::string HeightMapBlock(int32_t width, int32_t height, const std::array<int32_t, 256>& table,
                           const std::vector<uint8_t>& cells) {
  std::string out("krz1", 4);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  for (int32_t value : table) Put32(out, uint32_t(value));
  out.append(reinterpret_cast<const char*>(cells.data()), cells.size());
  return out;
}

std::string CameraConfig(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  for (const auto& [key, value] : values) out += key + " " + value + "\r\n";
  return out;
}

std::string LanguageTableText(const std::vector<std::pair<int32_t, std::string>>& texts) {
  std::string out;
  for (const auto& [id, text] : texts) out += std::to_string(id) + "=" + text + "\r\n";
  return out;
}

std::vector<uint16_t> PictureOfTiles(const std::vector<PictureTile>& tiles, int32_t width,
                                     int32_t height, uint16_t fill) {
  std::vector<uint16_t> picture(size_t(width) * size_t(height), fill);
  for (const PictureTile& tile : tiles)
    for (int32_t row = 0; row < tile.height; ++row)
      for (int32_t column = 0; column < tile.width; ++column) {
        int32_t x = tile.x + column, y = tile.y + row;
        // Parts of a tile outside the picture are dropped. Where tiles overlap, the later one
        // wins.
        if (x >= 0 && y >= 0 && x < width && y < height)
          picture[size_t(y) * width + x] = tile.pixels[size_t(row) * tile.width + column];
      }
  return picture;
}

std::vector<uint16_t> PictureOf(int32_t width, int32_t height,
                                const std::function<uint16_t(int32_t, int32_t)>& pixel) {
  std::vector<uint16_t> picture(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      picture[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
  return picture;
}

void WriteLocationSpriteData(const std::string& name, const std::vector<uint16_t>& pixels,
                             const std::vector<uint16_t>& depth, int32_t width, int32_t height,
                             int32_t tile, const std::vector<DataFileFixtureEntry>& more,
                             const std::vector<DataFileFixtureEntry>& common) {
  // The same zero-filled record goes into both files.
  const DataFileFixtureEntry formatRecord = {"1.bin", std::string(kFormatRecordBytes, '\0')};
  const std::string picture = "background\\" + name;
  std::vector<DataFileFixtureEntry> location = {
      formatRecord,
      {picture + ".bkg",
       BackgroundBlock(1, width, height, CutIntoTiles(pixels, width, height, tile, tile))},
      {picture + ".zbf", CompressedDepthBlock(DepthStreamCodes(depth))},
      {picture + ".krz", HeightMapBlock(width / 2, height / 2, {},
                                        std::vector<uint8_t>(size_t(width / 2) * (height / 2)))},
      {picture + ".cfg", CameraConfig({{"tl", "2000"}, {"vy", "8000"}})},
      {picture + ".bin", std::string(kDepthTableBytes, '\0')}};
  // Extra entries follow the built ones; none of those is replaced here, even if a name repeats.
  location.insert(location.end(), more.begin(), more.end());
  std::vector<DataFileFixtureEntry> shared = {formatRecord};
  shared.insert(shared.end(), common.begin(), common.end());
  // Both folders are made before the files are written into them; folders that already exist are
  // left as they are.
  std::filesystem::create_directories("dat/" + name);
  std::filesystem::create_directories("dat/common");
  WriteFixtureFile("dat/" + name + "/sprite.dat", DataFileImage(location));
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage(shared));
}
