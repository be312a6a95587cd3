#include "renderapi/3df/texture_3df.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"

namespace {

// The source lines the assertion texts name.
constexpr int kSignatureLine = 17;
constexpr int kFormatLine = 28;
constexpr int kLevelLine = 32;
constexpr int kAspectLine = 59;

constexpr char kWrongFileFormat[] = "Wrong file format";
constexpr size_t kHeaderLineKept = 39;
// No file holds a level this wide; the bound keeps the size arithmetic far from overflow.
constexpr int32_t kMaxLevelSide = 32768;

struct FormatName {
  const char* name;
  int32_t format;
};
// Compared by their first characters, in this order: the first match wins.
constexpr FormatName kFormatNames[] = {
    {"yiq", kTextureFormatYiq},
    {"rgb565", kTextureFormatRgb565},
    {"i8", kTextureFormatI8},
    {"p8", kTextureFormatP8},
    {"rgb332", kTextureFormatRgb332},
    {"a8", kTextureFormatA8},
    {"argb4444", kTextureFormatArgb4444},
};

[[noreturn]] void Fail(const char* text, int line) { RaiseAssert(text, kTexture3dfSource, line); }

// One line up to its LF (moved past); at most 39 characters are kept, a CR before the LF is
// dropped, the rest of the line is skipped.
void ReadHeaderLine(ByteReader& reader, char line[kHeaderLineKept + 1]) {
  line[0] = '\0';
  if (reader.AtEnd()) return;
  const uint8_t* start = reader.Here();
  const void* lf = memchr(start, '\n', reader.remaining());
  size_t length =
      lf != nullptr ? size_t(static_cast<const uint8_t*>(lf) - start) : reader.remaining();
  reader.Skip(lf != nullptr ? length + 1 : length);
  if (lf != nullptr && length > 0 && start[length - 1] == '\r') --length;
  length = std::min(length, kHeaderLineKept);
  memcpy(line, start, length);
  line[length] = '\0';
}

// 1, 2, 4 ... 256 give 0..8; any other size leaves the field 0.
int32_t LevelOfSize(int32_t size) {
  for (int32_t level = 0; level <= 8; ++level)
    if (size == (1 << level)) return level;
  return 0;
}

int32_t FormatOfLine(const char* line) {
  for (const FormatName& entry : kFormatNames)
    if (strncmp(line, entry.name, strlen(entry.name)) == 0) return entry.format;
  Fail("Unsupported texture format", kFormatLine);
}

// Width and height from the largest size and the aspect pair; other pairs give a square.
void ApplyAspect(int32_t largest, int32_t w, int32_t h, Texture3dfHeader& header) {
  header.width = header.height = largest;
  header.aspect = 0;
  for (int32_t shift = 1; shift <= 3; ++shift) {
    int32_t ratio = 1 << shift;
    if (w == 1 && h == ratio) {
      header.width = largest / ratio;
      header.aspect = -shift;
    } else if (w == ratio && h == 1) {
      header.height = largest / ratio;
      header.aspect = shift;
    }
  }
}

int64_t TexelBytesOfLevels(const Texture3dfHeader& header) {
  int64_t width = header.width, height = header.height, total = 0;
  for (int32_t level = 0; level < Texture3dfLevelCount(header); ++level) {
    total += width * height;
    width = std::max<int64_t>(width / 2, 1);
    height = std::max<int64_t>(height / 2, 1);
  }
  return total * Texture3dfTexelSize(header.format);
}

// A word with bit 15 set keeps its low byte as a negative 9-bit value.
uint16_t NccWord(ByteReader& reader) {
  uint16_t word = reader.U16BE();
  return (word & 0x8000) != 0 ? uint16_t((word & 0xFF) + 256) : word;
}

int32_t NineBit(uint16_t value) { return int32_t((value & 0x1FF) ^ 0x100) - 0x100; }

uint8_t Clamped(int32_t value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

int32_t Texture3dfTexelSize(int32_t format) {
  return format == kTextureFormatRgb565 || format == kTextureFormatArgb4444 ? 2 : 1;
}

int32_t Texture3dfLevelCount(const Texture3dfHeader& header) {
  return std::max(header.largeLevel - header.smallLevel + 1, 0);
}

int32_t Texture3dfTableFileBytes(int32_t format) {
  if (format == kTextureFormatYiq) return 80;
  return format == kTextureFormatP8 ? kTexturePaletteBytes : 0;
}

void Read3dfHeader(ByteReader& reader, Texture3dfHeader& header) {
  header = {};
  char line[kHeaderLineKept + 1];
  ReadHeaderLine(reader, line);
  if (strncmp(line, "3df ", 4) != 0) Fail(kWrongFileFormat, kSignatureLine);

  ReadHeaderLine(reader, line);
  header.format = FormatOfLine(line);

  ReadHeaderLine(reader, line);
  int32_t smallest = 0, largest = 0;
  if (sscanf(line, "lod range: %d %d", &smallest, &largest) < 2) Fail(kWrongFileFormat, kLevelLine);
  header.smallLevel = LevelOfSize(smallest);
  header.largeLevel = LevelOfSize(largest);
  // No levels would leave nothing to draw and nothing behind the texel pointer.
  if (Texture3dfLevelCount(header) < 1) Fail(kWrongFileFormat, kLevelLine);

  ReadHeaderLine(reader, line);
  int32_t w = 0, h = 0;
  if (sscanf(line, "aspect ratio: %d %d", &w, &h) < 2) Fail(kWrongFileFormat, kAspectLine);
  ApplyAspect(largest, w, h, header);
  // An empty or outsized level, or data past the end of the file, is a damaged header.
  if (header.width <= 0 || header.height <= 0 || header.width > kMaxLevelSide ||
      header.height > kMaxLevelSide)
    Fail(kWrongFileFormat, kAspectLine);
  int64_t texelBytes = TexelBytesOfLevels(header);
  // A file cut inside its table or texels is a short read, found before anything is allocated.
  reader.Need(uint64_t(Texture3dfTableFileBytes(header.format)) + uint64_t(texelBytes));
  header.texelBytes = int32_t(texelBytes);
}

void Read3dfData(ByteReader& reader, Texture3dfHeader& header) {
  if (header.format == kTextureFormatYiq && header.table != nullptr) {
    NccTable& ncc = *static_cast<NccTable*>(header.table);
    for (uint8_t& y : ncc.y) y = uint8_t(reader.U16BE() & 0xFF);
    for (auto& entry : ncc.i)
      for (uint16_t& value : entry) value = NccWord(reader);
    for (auto& entry : ncc.q)
      for (uint16_t& value : entry) value = NccWord(reader);
  } else if (header.format == kTextureFormatP8 && header.table != nullptr) {
    uint8_t* palette = static_cast<uint8_t*>(header.table);
    const uint8_t* entries = reader.Bytes(kTexturePaletteBytes);
    // Alpha, red, green, blue in the file; red, green, blue, alpha in memory.
    for (int32_t i = 0; i < 256; ++i) {
      const uint8_t* in = entries + i * 4;
      uint8_t* out = palette + i * 4;
      out[0] = in[1];
      out[1] = in[2];
      out[2] = in[3];
      out[3] = in[0];
    }
  } else {
    reader.Skip(uint64_t(Texture3dfTableFileBytes(header.format)));
  }
  if (header.texels == nullptr || header.texelBytes <= 0) return;
  if (Texture3dfTexelSize(header.format) == 1) {
    reader.Copy(header.texels, uint64_t(header.texelBytes));
    return;
  }
  int32_t count = header.texelBytes / 2;
  reader.NeedItems(uint64_t(count), 2);
  for (int32_t i = 0; i < count; ++i) {
    uint16_t texel = reader.U16BE();
    memcpy(header.texels + size_t(i) * 2, &texel, 2);
  }
}

void ConvertYiqPalette(const NccTable& table, uint8_t palette[kTexturePaletteBytes]) {
  for (int32_t index = 0; index < 256; ++index) {
    int32_t y = table.y[index >> 4];
    const uint16_t* a = table.i[(index >> 2) & 3];
    const uint16_t* b = table.q[index & 3];
    uint8_t* out = palette + index * 4;
    for (int32_t channel = 0; channel < 3; ++channel)
      out[channel] = Clamped(y + NineBit(a[channel]) + NineBit(b[channel]));
    out[3] = 0;
  }
}
