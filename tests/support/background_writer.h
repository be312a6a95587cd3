// Background pictures built in code, little-endian as the data files hold them: tiled colour
// ("bkg1") and depth ("zbuf") pictures, compressed depth streams, height maps, camera ".cfg"
// texts and language tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_file_writer.h"

struct PictureTile {
  int32_t x = 0, y = 0, width = 0, height = 0;
  std::vector<uint16_t> pixels;  // width x height, row by row
  int64_t offsetOverride = -1;   // a pixel offset other than where the pixels are written
};

// Tiles cut from a whole picture (width x height values) in tiles of tileWidth x tileHeight.
std::vector<PictureTile> CutIntoTiles(const std::vector<uint16_t>& picture, int32_t width,
                                      int32_t height, int32_t tileWidth, int32_t tileHeight);

// Magic, format word, tile count, size, the tile records, then every tile's pixels.
std::string TiledPictureBlock(const char* magic, uint32_t formatWord, int32_t width, int32_t height,
                              const std::vector<PictureTile>& tiles);
inline std::string BackgroundBlock(uint32_t formatWord, int32_t width, int32_t height,
                                   const std::vector<PictureTile>& tiles) {
  return TiledPictureBlock("bkg1", formatWord, width, height, tiles);
}
inline std::string TiledDepthBlock(int32_t width, int32_t height,
                                   const std::vector<PictureTile>& tiles) {
  return TiledPictureBlock("zbuf", 0, width, height, tiles);
}

// A compressed depth picture: 12 header bytes, then the codes as they stand.
std::string CompressedDepthBlock(const std::vector<uint16_t>& codes);
// Codes describing the values: three or more equal values a repeat, others literals; `skip`
// values (when given, -1 for none) become skips; a 0 code at the end.
std::vector<uint16_t> DepthStreamCodes(const std::vector<uint16_t>& values, int32_t skip = -1);

// Width and height in cells, 256 table values, then the cells.
std::string HeightMapBlock(int32_t width, int32_t height, const std::array<int32_t, 256>& table,
                           const std::vector<uint8_t>& cells);

// "key value" lines ended by CR LF, as camera ".cfg" entries are read.
std::string CameraConfig(const std::vector<std::pair<std::string, std::string>>& values);
// "id=text" lines ended by CR LF, as "string.tab" holds them.
std::string LanguageTableText(const std::vector<std::pair<int32_t, std::string>>& texts);

// A width x height picture whose pixel (x, y) is pixel(x, y).
std::vector<uint16_t> PictureOf(int32_t width, int32_t height,
                                const std::function<uint16_t(int32_t, int32_t)>& pixel);

// Writes, below the current folder, the sprite data of the location NAME, dat/NAME/sprite.dat,
// and the common sprite data, dat/common/sprite.dat, as the conversion reads them. The
// location's holds the pixel format record, its background NAME (width x height RGB555 pixels
// in square tiles of `tile`, the raw depth compressed, an empty height map of half its size, a
// camera 8000 units from its target (tl 2000), an empty depth table) and `more`; the common
// one its format record and `common`.
void WriteLocationSpriteData(const std::string& name, const std::vector<uint16_t>& pixels,
                             const std::vector<uint16_t>& depth, int32_t width, int32_t height,
                             int32_t tile, const std::vector<DataFileFixtureEntry>& more = {},
                             const std::vector<DataFileFixtureEntry>& common = {});

// The whole picture of a tiled block (what the tiles cover; `fill` elsewhere), for checks.
std::vector<uint16_t> PictureOfTiles(const std::vector<PictureTile>& tiles, int32_t width,
                                     int32_t height, uint16_t fill);
