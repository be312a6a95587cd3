// ColourTable: a heap block mapping every pixel value of a 1- or 2-byte format to another.
#pragma once

#include <cstdint>

#include "core/gr2d/kanwa/pixel_format.h"

// A 32-bit word with the block's own size, then 256 bytes or 65,536 16-bit entries.
struct ColourTable {
  uint32_t size;

  uint8_t* Entries8() { return reinterpret_cast<uint8_t*>(this) + sizeof(uint32_t); }
  uint16_t* Entries16() { return reinterpret_cast<uint16_t*>(Entries8()); }
  const uint16_t* Entries16() const {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(this) +
                                             sizeof(uint32_t));
  }
};

// 260 for 1-byte formats, 0x20004 for 2-byte formats, else 0 (no table).
int32_t ColourTableSize(const KanwaPixelFormat& format);

// Every value v maps to the value whose channel levels are clamp(level(v) * mul + add).
// A null table is allocated on Sterta; formats of 3 or 4 bytes return the argument unchanged.
ColourTable* MakeColourTable(const KanwaPixelFormat& format, ColourTable* table, double mul,
                             double add);
ColourTable* MakeColourTableRgb(const KanwaPixelFormat& format, ColourTable* table, double mulR,
                                double addR, double mulG, double addG, double mulB, double addB);
// "mulR addR,mulG addG,mulB addB"; exactly two numbers apply to all three channels.
ColourTable* ParseColourTable(const KanwaPixelFormat& format, const char* text, ColourTable* table);
