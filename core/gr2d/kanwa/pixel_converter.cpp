/*
 * Repacks pixels one at a time by way of 8-bit levels: each source pixel is split into red, green,
 * blue and alpha, which are then placed into the destination's layout. Set must run before
 * Convert, which relies on the masks and shifts prepared there.
 */
#include "core/gr2d/kanwa/pixel_converter.h"

#include "core/gr2d/kanwa/pixel_access.h"

void PixelConverter::Set(const KanwaPixelFormat& destinationFormat,
                         const KanwaPixelFormat& sourceFormat) {
  destination = destinationFormat;
  source = sourceFormat;
  destination.Prepare();
  source.Prepare();
}

void PixelConverter::Convert(void* to, const void* from, int32_t count) const {
  const uint8_t* in = static_cast<const uint8_t*>(from);
  uint8_t* out = static_cast<uint8_t*>(to);
  const KanwaPixelFormat& d = destination;
  const KanwaPixelFormat& s = source;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t r, g, b, a;
    if (s.palette) {
      const uint8_t* e = s.palette + 4 * uint32_t(*in++);
      r = e[0];
      g = e[1];
      b = e[2];
      a = 0;
    } else {
      // A source of unknown size reads 0 and does not move.
      const uint32_t v = LoadPixel(in, s.bytesPerPixel);
      if (PixelSizeKnown(s.bytesPerPixel)) in += s.bytesPerPixel;
      r = s.red.Level(v);
      g = s.green.Level(v);
      b = s.blue.Level(v);
      a = s.alpha.Level(v);
    }
    // From RGB565 to 8-bit channels, red 31 arrives as 248, not 255, since the missing low bits
    // stay zero.
    uint32_t packed =
        d.orMask | d.red.Place(r) | d.green.Place(g) | d.blue.Place(b) | d.alpha.Place(a);
    if (PixelSizeKnown(d.bytesPerPixel)) {
      StorePixel(out, d.bytesPerPixel, packed);
      out += d.bytesPerPixel;
    }
  }
}
