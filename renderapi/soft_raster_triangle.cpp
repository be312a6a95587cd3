// Triangle walking and the span fillers. One template holds the whole family; each named filler
// is one instantiation, so the inner loops carry no mode tests.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/gr2d/kanwa/spans.h"
#include "renderapi/soft_raster_state.h"

namespace {

// Draws triangles into 16-bit colour and depth buffers, or into a byte mask. A draw call picks a
// span filler from the state, checks the vertices against the target, clamps their depth, shade
// and texel values, and then steps two edges down the rows, handing each row to the filler. The
// checks must come first, because neither the walker nor the fillers clip. The source kind decides
// a pixel's colour: a texel with intensity, a texel with one transparent index, or intensity alone
// through the ramp.
enum class Source { kShaded, kKeyed, kFlat };

// The longest span the intensity accumulator can count.
constexpr int32_t kMaxSpan = 1024;

// One edge of the walk in 16.16 fixed point; z is unsigned because 65535 << 16 needs 32 bits.
struct Edge {
  int32_t x;
  uint32_t z;
  int32_t u, v, i;
  int32_t dx;
  uint32_t dz;
  int32_t du, dv, di;

  // A falling depth has its dz stored modulo 2^32, so the unsigned addition wraps to the right
  // smaller value.
  void Step() {
    x += dx;
    z += dz;
    u += du;
    v += dv;
    i += di;
  }
};

// Truncating division; the 32-bit form is much cheaper and gives the same quotient.
int64_t Divide(int64_t value, int32_t by) {
  // The comparison holds exactly when the value fits in 32 bits. The divisor must not be zero;
  // callers pass positive row or pixel counts.
  if (value == static_cast<int32_t>(value)) return static_cast<int32_t>(value) / by;
  return value / by;
}

int32_t Slope(int64_t delta, int32_t rows) {
  // A delta of 10 over 4 rows gives 655360 / 4 = 163840, which is 2.5 in 16.16.
  return static_cast<int32_t>(Divide(delta * 65536, rows));
}

Edge MakeEdge(const RasterVertex& from, const RasterVertex& to, int32_t level) {
  // Must be positive, since every slope divides by it; WalkTriangle skips parts without height.
  int32_t rows = to.y - from.y;
  Edge e;
  // The added half makes x >> 16 round to the nearest pixel: from 0 with a slope of 2.5, the next
  // row lands on 3.
  e.x = from.x * 65536 + 32768;
  e.dx = Slope(int64_t{to.x} - from.x, rows);
  e.z = static_cast<uint32_t>(from.z) << 16;
  e.dz = static_cast<uint32_t>(Divide((int64_t{to.z} - from.z) * 65536, rows));
  // Texel coordinates are reduced to the level before they are scaled, so 100 at level 2 walks
  // from 25.
  e.u = (from.u >> level) * 65536;
  e.du = Slope(int64_t{to.u >> level} - (from.u >> level), rows);
  e.v = (from.v >> level) * 65536;
  e.dv = Slope(int64_t{to.v >> level} - (from.v >> level), rows);
  e.i = from.intensity * 65536;
  e.di = Slope(int64_t{to.intensity} - from.intensity, rows);
  return e;
}

// Everything a span filler reads, fixed for one triangle.
struct SpanSetup {
  uint8_t* colourBase;
  // May be null for the fillers that neither test nor write depth.
  uint8_t* depthBase;
  int32_t pitch;
  const uint8_t* texels;  // at the chosen level
  int32_t rowShift;       // log2 of the level's width
  const uint32_t* table;  // shade table, or the ramp for flat spans
  int32_t key;
  const ScreenDoorPattern* pattern;
  AdditiveBlend additive;
};

template <Source kSource, bool kDepthTest, bool kDepthWrite, bool kDoor, bool kAdd>
void Span(const SpanSetup& s, const Edge& a, const Edge& b, int32_t y) {
  const Edge* left = &a;
  const Edge* right = &b;
  int32_t xa = a.x >> 16, xb = b.x >> 16;
  // The long edge can lie on either side, so the edges are put in order here for each row.
  if (xb < xa) {
    std::swap(left, right);
    std::swap(xa, xb);
  }
  // The right end is left out, so triangles sharing an edge do not draw its pixels twice. A
  // positive count also keeps the divisions below defined.
  int32_t count = xb - xa;
  if (count <= 0) return;
  size_t rowOffset = static_cast<size_t>(y) * static_cast<size_t>(s.pitch);
  uint16_t* colour = reinterpret_cast<uint16_t*>(s.colourBase + rowOffset) + xa;
  uint16_t* depth = kDepthTest || kDepthWrite
                        ? reinterpret_cast<uint16_t*>(s.depthBase + rowOffset) + xa
                        : nullptr;
  uint32_t z = left->z;
  // The difference of two unsigned 32-bit depths can need 33 bits, hence the 64-bit subtraction.
  uint32_t dz = static_cast<uint32_t>(
      Divide(static_cast<int64_t>(right->z) - static_cast<int64_t>(left->z), count));
  int32_t u = left->u, v = left->v;
  // Truncation keeps every stepped coordinate between its two edge values, so clamped vertices
  // keep the texel fetch in range without a mask.
  int32_t du = (right->u - u) / count, dv = (right->v - v) / count;
  // Intensity in 16.16 shifted left by 11 plus the rounding half; each step also carries one
  // unit in from the pixel counter of the original accumulator, kept for identical shading.
  uint32_t shade = (static_cast<uint32_t>(left->i) << 11) + (1u << 26) + (count - 1);
  // Adding 2047 lowers the counter in the low 11 bits by one and carries into bit 11. A count of 3
  // starts it at 2; the steps give 2049, leaving 1, and then 4096, leaving 0, with a carry each
  // time.
  uint32_t dShade = (static_cast<uint32_t>((right->i - left->i) / count) << 11) + 2047;
  uint32_t patternWord = kDoor ? s.pattern->rows[y & 7] : 0;
  // The steps sit in the loop header so that a pixel skipped by continue still advances them all.
  for (int32_t n = 0; n < count; ++n, z += dz, u += du, v += dv, shade += dShade) {
    // The top bit stands for x & 31 = 0. Pattern bits follow screen position, so the holes of
    // adjoining triangles line up.
    if constexpr (kDoor) {
      if ((patternWord & (0x80000000u >> ((xa + n) & 31))) == 0) continue;
    }
    // Rounds to nearest; even 65535 << 16 plus the half still fits in 32 bits.
    uint32_t depthHere = (z + 32768) >> 16;
    if constexpr (kDepthTest) {
      // Smaller depths win and equal ones pass, so a later triangle at the same depth draws over
      // an earlier one.
      if (depthHere > depth[n]) continue;
    }
    uint32_t word;
    if constexpr (kSource == Source::kFlat) {
      word = s.table[shade >> 27];
    } else {
      // With a row shift of 6, v 3 and u 5 read texel 3 x 64 + 5 = 197.
      uint32_t texel = s.texels[((v >> 16) << s.rowShift) + (u >> 16)];
      if constexpr (kSource == Source::kKeyed) {
        if (static_cast<int32_t>(texel) == s.key) continue;
        word = s.table[texel];
      } else {
        // The shift leaves the level in bits 8 and up: level 7 adds 1792 = 7 x 256, matching the
        // rows BuildShadeTable writes.
        word = s.table[texel + ((shade >> 19) & 0x1F00)];
      }
    }
    // Reached only after the pattern and depth tests, so skipped pixels keep their old depth.
    if constexpr (kDepthWrite) depth[n] = static_cast<uint16_t>(depthHere);
    if constexpr (kAdd) {
      colour[n] = s.additive.Apply(colour[n], word);
    } else {
      colour[n] = static_cast<uint16_t>(word);
    }
  }
}

using SpanFiller = void (*)(const SpanSetup&, const Edge&, const Edge&, int32_t);

// After the source, the flags are depth test, depth write, screen door and additive blend.
constexpr SpanFiller SpanTexZW = &Span<Source::kShaded, true, true, false, false>;
constexpr SpanFiller SpanTexZ = &Span<Source::kShaded, true, false, false, false>;
constexpr SpanFiller SpanTex = &Span<Source::kShaded, false, false, false, false>;
constexpr SpanFiller SpanTexZWDoor = &Span<Source::kShaded, true, true, true, false>;
constexpr SpanFiller SpanTexZDoor = &Span<Source::kShaded, true, false, true, false>;
constexpr SpanFiller SpanKeyZ = &Span<Source::kKeyed, true, false, false, false>;
constexpr SpanFiller SpanKeyZDoor = &Span<Source::kKeyed, true, false, true, false>;
constexpr SpanFiller SpanAddKeyZ = &Span<Source::kKeyed, true, false, false, true>;
constexpr SpanFiller SpanAddKey = &Span<Source::kKeyed, false, false, false, true>;
constexpr SpanFiller SpanFlatZ = &Span<Source::kFlat, true, false, false, false>;
constexpr SpanFiller SpanFlatZDoor = &Span<Source::kFlat, true, false, true, false>;

// Orders by y (stable for ties) and walks the upper part, then the lower one with the long edge
// continued. The bottom row is never drawn.
template <typename RowFn>
void WalkTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  int32_t level, RowFn row) {
  const RasterVertex* top = &a;
  const RasterVertex* mid = &b;
  const RasterVertex* bot = &c;
  if (mid->y < top->y) std::swap(top, mid);
  if (bot->y < mid->y) std::swap(mid, bot);
  if (mid->y < top->y) std::swap(top, mid);
  // A triangle without height would make the long edge divide by zero rows.
  if (top->y == bot->y) return;
  Edge longEdge = MakeEdge(*top, *bot, level);
  // Each part stops before its last row: for y 2, 5 and 9 the upper part draws 2 to 4 and the
  // lower 5 to 8. A flat top skips this part, as its short edge has no rows.
  if (mid->y > top->y) {
    Edge shortEdge = MakeEdge(*top, *mid, level);
    for (int32_t y = top->y; y < mid->y; ++y, longEdge.Step(), shortEdge.Step())
      row(longEdge, shortEdge, y);
  }
  if (bot->y > mid->y) {
    Edge shortEdge = MakeEdge(*mid, *bot, level);
    for (int32_t y = mid->y; y < bot->y; ++y, longEdge.Step(), shortEdge.Step())
      row(longEdge, shortEdge, y);
  }
}

// Squares are enough, since lengths are only compared with each other.
uint32_t SquaredLength(const RasterVertex& p, const RasterVertex& q) {
  uint32_t dx = static_cast<uint32_t>(std::abs(p.x - q.x));
  uint32_t dy = static_cast<uint32_t>(std::abs(p.y - q.y));
  return dx * dx + dy * dy;
}

struct LevelChoice {
  int32_t level = 0;
  size_t offset = 0;
};

// Smallest level whose texel length along the longest screen edge is not above the edge.
LevelChoice ChooseLevel(const SoftwareTexture& t, const RasterVertex& a, const RasterVertex& b,
                        const RasterVertex& c) {
  LevelChoice choice;
  if (t.levelCount <= 1) return choice;
  const RasterVertex* p = &a;
  const RasterVertex* q = &b;
  uint32_t screen = SquaredLength(a, b);
  // p and q follow the longest edge, so the texel length below is measured along that same edge.
  if (uint32_t ac = SquaredLength(a, c); ac > screen) screen = ac, q = &c;
  if (uint32_t bc = SquaredLength(b, c); bc > screen) screen = bc, p = &b, q = &c;
  uint32_t du = static_cast<uint32_t>(std::abs(p->u - q->u));
  uint32_t dv = static_cast<uint32_t>(std::abs(p->v - q->v));
  uint32_t texels = du * du + dv * dv;
  size_t width = size_t{1} << t.log2Width, height = size_t{1} << t.log2Height;
  // The quotient is 0 while the texel length exceeds the screen length. For 200 texels over 50
  // pixels, 40000 and then 10000 exceed 2500, and level 2 stops at 2500 / 2500 = 1. The zero test
  // guards the division.
  for (int32_t n = 1; n < t.levelCount && texels != 0 && screen / texels == 0; ++n) {
    // Levels lie one after another, largest first, so level 2 of a 256 x 256 texture starts at
    // 65536 + 16384 = 81920.
    choice.offset += width * height;
    ++choice.level;
    du /= 2;
    dv /= 2;
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    texels = du * du + dv * dv;
  }
  return choice;
}

bool TriangleFits(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (!VerticesInside(a, b, c, Raster.width, Raster.height)) return false;
  // No span can be wider than the triangle, so this one test bounds the pixel counter in Span.
  int32_t low = std::min({a.x, b.x, c.x}), high = std::max({a.x, b.x, c.x});
  return high - low <= kMaxSpan;
}

bool TextureUsable(const SoftwareTexture& t) {
  // Must pass before the sizes are used as shift counts or the pointers are read.
  return t.log2Width >= 0 && t.log2Width < 16 && t.log2Height >= 0 && t.log2Height < 16 &&
         t.levelCount >= 1 && t.colourTable != nullptr && t.texels != nullptr;
}

// The vertex words the walkers may trust: depth, shade and texels inside their ranges.
RasterVertex Tame(const RasterVertex& v, int32_t widthMask, int32_t heightMask) {
  // Positions are copied unchanged because TriangleFits has already checked them. Texel
  // coordinates clamp rather than wrap, so 300 with a mask of 255 becomes 255.
  RasterVertex t = v;
  t.z = std::clamp(v.z, 0, 65535);
  t.intensity = std::clamp(v.intensity, 0, kShadeLevels - 1);
  t.u = std::clamp(v.u, 0, widthMask);
  t.v = std::clamp(v.v, 0, heightMask);
  return t;
}

// The filler DrawRasterTriangle uses for the current state, or null when nothing is drawn.
SpanFiller ChooseFiller(const SoftwareTexture* t, bool solid) {
  bool test = Raster.depthTest != 0, write = Raster.depthWrite != 0;
  if (t == nullptr) {
    // Untextured triangles draw only when depth is tested and not written.
    if (!test || write) return nullptr;
    return solid ? SpanFlatZ : SpanFlatZDoor;
  }
  if (t->keyIndex == kKeyHidden) return nullptr;
  if (t->keyIndex < 0) {
    if (write) return test ? (solid ? SpanTexZW : SpanTexZWDoor) : nullptr;
    if (test) return solid ? SpanTexZ : SpanTexZDoor;
    return solid ? SpanTex : nullptr;
  }
  if (write) return nullptr;
  // Keyed textures draw whatever their level count (a single level draws at level 0).
  if (test) {
    // Additive blending ignores the screen-door pattern; any level but the empty one draws every
    // pixel.
    if (Raster.blendCode == kRasterBlendAdditive) return SpanAddKeyZ;
    if (Raster.blendCode == kRasterBlendScreen) return nullptr;
    return solid ? SpanKeyZ : SpanKeyZDoor;
  }
  return Raster.blendCode == kRasterBlendAdditive ? SpanAddKey : nullptr;
}

// These two fillers touch no depth, so they can run without a depth buffer.
bool NeedsDepth(SpanFiller filler) { return filler != SpanTex && filler != SpanAddKey; }

SpanSetup BaseSetup(const ScreenDoorPattern* pattern) {
  SpanSetup s{};
  s.colourBase = reinterpret_cast<uint8_t*>(Raster.colourBuffer);
  s.depthBase = reinterpret_cast<uint8_t*>(Raster.depthBuffer);
  s.pitch = Raster.pitch;
  s.pattern = pattern;
  // The ramp serves the flat fillers; a textured draw replaces it with the texture's own table.
  s.table = Raster.ramp.entries;
  s.additive = BlendFromColour(Raster.blendColour);
  return s;
}

void Rasterise(SpanFiller filler, const SpanSetup& setup, const RasterVertex& a,
               const RasterVertex& b, const RasterVertex& c, int32_t level) {
  WalkTriangle(a, b, c, level, [&](const Edge& longEdge, const Edge& shortEdge, int32_t y) {
    filler(setup, longEdge, shortEdge, y);
  });
}

void DrawFlat(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
              SpanFiller filler, const ScreenDoorPattern* pattern) {
  // Both flat fillers test depth, so both buffers are required.
  if (Raster.colourBuffer == nullptr || Raster.depthBuffer == nullptr || !TriangleFits(a, b, c)) {
    RejectPrimitive();
    return;
  }
  Rasterise(filler, BaseSetup(pattern), Tame(a, 0, 0), Tame(b, 0, 0), Tame(c, 0, 0), 0);
}

}  // namespace

void DrawRasterTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const ScreenDoorPattern* pattern = CurrentPattern();
  // Returns before any check, so an invisible triangle never counts as rejected.
  if (pattern == EmptyPattern()) return;
  const SoftwareTexture* t = Raster.texture;
  if (t != nullptr && !TextureUsable(*t)) {
    RejectPrimitive();
    return;
  }
  SpanFiller filler = ChooseFiller(t, pattern == SolidPattern());
  // A state that draws nothing is not a rejection either; the count covers unusable textures,
  // missing buffers and triangles that do not fit.
  if (filler == nullptr) return;
  if (t == nullptr) return DrawFlat(a, b, c, filler, pattern);
  if (Raster.colourBuffer == nullptr || (NeedsDepth(filler) && Raster.depthBuffer == nullptr) ||
      !TriangleFits(a, b, c)) {
    RejectPrimitive();
    return;
  }
  int32_t widthMask = (1 << t->log2Width) - 1, heightMask = (1 << t->log2Height) - 1;
  RasterVertex ta = Tame(a, widthMask, heightMask), tb = Tame(b, widthMask, heightMask),
               tc = Tame(c, widthMask, heightMask);
  // Uses the clamped coordinates, so the choice matches the texels that will be walked.
  LevelChoice choice = ChooseLevel(*t, ta, tb, tc);
  SpanSetup setup = BaseSetup(pattern);
  setup.texels = t->texels + choice.offset;
  // Level widths stop at 1, so the shift stops at 0: log2Width 3 at level 5 gives 0.
  setup.rowShift = std::max(t->log2Width - choice.level, 0);
  setup.table = t->colourTable;
  setup.key = t->keyIndex;
  Rasterise(filler, setup, ta, tb, tc, choice.level);
}

// Ignores the bound texture and the depth switches: depth is always tested and never written.
void DrawFlatTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const ScreenDoorPattern* pattern = CurrentPattern();
  if (pattern == EmptyPattern()) return;
  bool solid = pattern == SolidPattern();
  DrawFlat(a, b, c, solid ? SpanFlatZ : SpanFlatZDoor, pattern);
}

void FillMaskTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      uint8_t* mask, int32_t pitch, int32_t height) {
  // A negative height means a square mask, as high as its pitch.
  if (height < 0) height = pitch;
  if (mask == nullptr || pitch <= 0 || !VerticesInside(a, b, c, pitch, height)) {
    RejectPrimitive();
    return;
  }
  WalkTriangle(Tame(a, 0, 0), Tame(b, 0, 0), Tame(c, 0, 0), 0,
               [&](const Edge& e0, const Edge& e1, int32_t y) {
                 // Uses the same rounding and open right end as Span, and the minimum and absolute
                 // difference accept the edges in either order.
                 int32_t x0 = e0.x >> 16, x1 = e1.x >> 16;
                 FillSpan8(mask + static_cast<size_t>(y) * pitch + std::min(x0, x1),
                           std::abs(x1 - x0), 1);
               });
}
