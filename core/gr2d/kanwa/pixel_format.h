// KanwaPixelFormat: how a pixel of 1-4 bytes holds red, green, blue and alpha, or a palette index.
#pragma once

#include <cstdint>

// One colour channel. derivedShift = shift + bits - 8, kept as a magnitude with
// kRightShiftFlag set when the result was negative (the level is then shifted right).
struct KanwaChannel {
  int32_t shift = 0;
  int32_t bits = 0;
  uint32_t derivedShift = 0;
  uint32_t mask = 0;

  static constexpr uint32_t kRightShiftFlag = 0x80000000u;

  // Places an 8-bit level into the channel's bits of a pixel.
  uint32_t Place(uint32_t level) const;
  // The channel's bits of a pixel as an 8-bit level (a 5-bit 31 gives 248).
  uint32_t Level(uint32_t pixel) const;
};

enum KanwaNamedColour : int {
  kColourBlack,
  kColourBlue,
  kColourGreen,
  kColourCyan,
  kColourRed,
  kColourMagenta,
  kColourBrown,
  kColourLGray,
  kColourDGray,
  kColourLBlue,
  kColourLGreen,
  kColourLCyan,
  kColourLRed,
  kColourLMagenta,
  kColourYellow,
  kColourWhite,
  kColourGray1,
  kColourGray2,
  kColourGray3,
  kColourGray4,
  kNamedColourCount
};

struct NamedColourLevels {
  const char* name;
  uint8_t r, g, b;
};
// The 20 named colours in index order; their names are also the text colour tags.
extern const NamedColourLevels kNamedColourTable[kNamedColourCount];

struct KanwaPixelFormat {
  int32_t bytesPerPixel;
  uint32_t orMask;
  // 256 entries of red, green, blue, reserved; null for direct colour. Not owned.
  uint8_t* palette;
  KanwaChannel red, green, blue, alpha;
  uint32_t alphaByte;
  uint32_t namedColours[kNamedColourCount];

  void Clear();
  void ComputeShifts();
  // ComputeShifts, then the named colours with alpha alphaByte.
  void Prepare();
  // Clears and describes a direct-colour layout (shift and bits per channel), then prepares it.
  void SetLayout(int32_t bytes, int32_t redShift, int32_t redBits, int32_t greenShift,
                 int32_t greenBits, int32_t blueShift, int32_t blueBits, int32_t alphaShift = 0,
                 int32_t alphaBits = 0);
  uint32_t MapRgb(int r, int g, int b, int a) const;
  // "r,g,b[,a]"; fewer than three numbers give white.
  uint32_t ParseColour(const char* text) const;
};

// RGB565, the display's format; cleared before main, prepared by the render system.
extern constinit KanwaPixelFormat ScreenPixelFormat;
