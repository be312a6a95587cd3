/*
 * Builds tables that give, for each possible 1- or 2-byte pixel value, the value after a linear
 * change of its red, green and blue. The makers turn numbers or text into three channel
 * transforms; FillTable then runs every value through MapValue, which splits it into levels,
 * applies the transforms and packs the result in the same format. A null table is allocated,
 * otherwise the caller's memory is filled.
 */
#include "core/gr2d/kanwa/colour_table.h"

#include <cstdio>

#include "core/rdzen/sterta.h"

namespace {

struct ChannelTransform {
  double mul, add;

  uint32_t Apply(uint32_t level) const {
    // With mul 1.5 and add 10, level 100 gives 160 and level 200 gives 310, held to 255; fractions
    // are cut off.
    double v = double(level) * mul + add;
    if (v >= 255.0) return 255;
    if (!(v > 0.0)) return 0;  // also a NaN from a malformed colour text
    return uint32_t(int(v));
  }
};

uint32_t MapValue(const KanwaPixelFormat& f, uint32_t v, const ChannelTransform t[3]) {
  uint32_t r, g, b;
  if (f.palette) {
    const uint8_t* e = f.palette + 4 * (v & 0xFF);
    r = e[0];
    g = e[1];
    b = e[2];
  } else {
    r = f.red.Level(v);
    g = f.green.Level(v);
    b = f.blue.Level(v);
  }
  // Alpha is not transformed: it comes from the pixel, or from the format's fixed byte when there
  // is no alpha mask.
  uint32_t a = f.alpha.mask ? f.alpha.Level(v) : f.alphaByte;
  return f.MapRgb(int(t[0].Apply(r)), int(t[1].Apply(g)), int(t[2].Apply(b)), int(a));
}

ColourTable* FillTable(const KanwaPixelFormat& f, ColourTable* table, const ChannelTransform t[3]) {
  int32_t size = ColourTableSize(f);
  if (size == 0) return table;
  if (!table) table = static_cast<ColourTable*>(Sterta::Alloc(size_t(size)));
  table->size = uint32_t(size);
  if (f.bytesPerPixel == 1) {
    uint8_t* entries = table->Entries8();
    for (uint32_t v = 0; v < 256; ++v) entries[v] = uint8_t(MapValue(f, v, t));
  } else {
    uint16_t* entries = table->Entries16();
    for (uint32_t v = 0; v < 65536; ++v) entries[v] = uint16_t(MapValue(f, v, t));
  }
  return table;
}

}  // namespace

int32_t ColourTableSize(const KanwaPixelFormat& format) {
  // A 4-byte size field and 256 entries of one byte; 2-byte pixels need 4 + 65536 * 2 = 0x20004.
  if (format.bytesPerPixel == 1) return 260;
  if (format.bytesPerPixel == 2) return 0x20004;
  return 0;
}

ColourTable* MakeColourTable(const KanwaPixelFormat& format, ColourTable* table, double mul,
                             double add) {
  const ChannelTransform t[3] = {{mul, add}, {mul, add}, {mul, add}};
  return FillTable(format, table, t);
}

ColourTable* MakeColourTableRgb(const KanwaPixelFormat& format, ColourTable* table, double mulR,
                                double addR, double mulG, double addG, double mulB, double addB) {
  const ChannelTransform t[3] = {{mulR, addR}, {mulG, addG}, {mulB, addB}};
  return FillTable(format, table, t);
}

ColourTable* ParseColourTable(const KanwaPixelFormat& format, const char* text,
                              ColourTable* table) {
  double n[6] = {1.0, 0.0, 1.0, 0.0, 1.0, 0.0};
  int read = sscanf(text, "%lf %lf,%lf %lf,%lf %lf", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
  // Exactly two numbers serve all three channels; otherwise values the text does not reach keep
  // their defaults of 1 and 0.
  if (read == 2) return MakeColourTable(format, table, n[0], n[1]);
  return MakeColourTableRgb(format, table, n[0], n[1], n[2], n[3], n[4], n[5]);
}
