// The 3df texture file (the texture format of 3Dfx Glide): four text lines, then big-endian
// binary data, a colour table for the paletted formats followed by every level from the
// largest down. The reader takes bytes, so tests and fuzzers feed it buffers.
#pragma once

#include <cstdint>

class ByteReader;

enum TextureFormat3df : int32_t {
  kTextureFormatRgb332 = 0,
  kTextureFormatYiq = 1,
  kTextureFormatA8 = 2,
  kTextureFormatI8 = 3,
  kTextureFormatP8 = 5,
  kTextureFormatRgb565 = 10,
  kTextureFormatArgb4444 = 12,
};

// I and Q entries hold 9-bit two's-complement numbers (0..255 stand for themselves, 256..511
// for -256..-1); the three values of an entry are the red, green and blue offsets.
struct NccTable {
  uint8_t y[16];
  uint16_t i[4][3];
  uint16_t q[4][3];
};

struct Texture3dfHeader {
  int32_t width, height;  // texels of the largest level
  int32_t smallLevel;     // log2 of the smallest level's size, 0..8
  int32_t largeLevel;     // log2 of the largest level's size, 0..8
  int32_t aspect;         // log2 of width / height, -3..3
  int32_t format;         // TextureFormat3df
  // The NccTable (yiq) or 256 palette entries of red, green, blue, alpha (p8), else null.
  void* table;
  // All levels; 16-bit texels are held in the host's order.
  uint8_t* texels;
  int32_t texelBytes;
};

constexpr int32_t kTexturePaletteBytes = 1024;
constexpr const char kTexture3dfSource[] = "renderapi/3df";

// Bytes of one texel: 2 for rgb565 and argb4444, else 1.
int32_t Texture3dfTexelSize(int32_t format);
// Levels in the file: large level - small level + 1 (0 when that is below 1).
int32_t Texture3dfLevelCount(const Texture3dfHeader& header);
// Bytes of the colour table in the file: 80 for yiq, 1,024 for p8, else 0.
int32_t Texture3dfTableFileBytes(int32_t format);

// Reads the four header lines and fills every field but the two pointers. A wrong signature,
// an unknown format, a level or aspect line without two numbers, no levels, or an empty or
// outsized level fail through the assertion path (source "renderapi/3df"); a table and texels
// that the rest of the block cannot hold are the reader's short read (the stream's, for the
// upload's reader).
void Read3dfHeader(ByteReader& reader, Texture3dfHeader& header);
// Reads the colour table into header.table (the caller's NccTable or 1,024-byte palette) and
// header.texelBytes of texels into header.texels.
void Read3dfData(ByteReader& reader, Texture3dfHeader& header);
// The 256 palette entries (red, green, blue, 0) an NCC table stands for.
void ConvertYiqPalette(const NccTable& table, uint8_t palette[kTexturePaletteBytes]);
