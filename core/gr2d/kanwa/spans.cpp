#include "core/gr2d/kanwa/spans.h"

#include <algorithm>
#include <cstring>

void FillSpan8(uint8_t* to, int32_t count, uint32_t value) {
  if (count > 0) memset(to, int(value & 0xFF), size_t(count));
}

namespace {

// Eight pixels at a time. The compiler does not vectorise these loops on its own at -O2;
// vector types keep the code portable where intrinsics would not be. Loads and stores go
// through memcpy, so rows need no alignment.
using Pixels8 = uint16_t __attribute__((vector_size(16)));
constexpr int32_t kLanes = 8;

Pixels8 Load8(const uint16_t* p) {
  Pixels8 v;
  memcpy(&v, p, sizeof v);
  return v;
}

void Store8(uint16_t* p, Pixels8 v) { memcpy(p, &v, sizeof v); }

}  // namespace

void FillSpan16(uint16_t* to, int32_t count, uint32_t value) {
  const uint16_t v = uint16_t(value);
  if ((v >> 8) == (v & 0xFF)) {
    if (count > 0) memset(to, v & 0xFF, size_t(count) * 2);
    return;
  }
  const Pixels8 fill = Pixels8{} + v;
  int32_t i = 0;
  for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
    Store8(to + i, fill);
    Store8(to + i + kLanes, fill);
    Store8(to + i + 2 * kLanes, fill);
    Store8(to + i + 3 * kLanes, fill);
  }
  for (; i + kLanes <= count; i += kLanes) Store8(to + i, fill);
  for (; i < count; ++i) to[i] = v;
}

void CopySpan16(uint16_t* to, const uint16_t* from, int32_t count) {
  if (count > 0) memmove(to, from, size_t(count) * 2);
}

namespace {

// Keyed rows of at least eight pixels end with one vector that overlaps the last full one:
// pixels written twice get the same value, since a key pixel keeps what is there.
void KeyedRow(uint16_t* to, const uint16_t* from, int32_t count, Pixels8 keys) {
  int32_t i = 0;
  auto step = [&](int32_t at) {
    const Pixels8 s = Load8(from + at);
    const Pixels8 isKey = Pixels8(s == keys);  // all ones where the source is the key
    Store8(to + at, (Load8(to + at) & isKey) | (s & ~isKey));
  };
  for (; i + kLanes <= count; i += kLanes) step(i);
  if (i < count) step(count - kLanes);
}

void ShortKeyedRow(uint16_t* to, const uint16_t* from, int32_t count, uint16_t key) {
  for (int32_t i = 0; i < count; ++i)
    if (from[i] != key) to[i] = from[i];
}

}  // namespace

void CopySpanKeyed16(uint16_t* to, const uint16_t* from, int32_t count, uint32_t key) {
  // A key that no 16-bit pixel can equal (such as -1) skips nothing.
  if (key > 0xFFFF) return CopySpan16(to, from, count);
  if (count < kLanes) return ShortKeyedRow(to, from, count, uint16_t(key));
  KeyedRow(to, from, count, Pixels8{} + uint16_t(key));
}

void CopyRect16(uint16_t* to, int64_t toStride, const uint16_t* from, int64_t fromStride,
                int32_t count, int32_t rows) {
  if (count <= 0) return;
  for (int32_t r = 0; r < rows; ++r, to += toStride, from += fromStride)
    memcpy(to, from, size_t(count) * 2);
}

void CopyRectKeyed16(uint16_t* to, int64_t toStride, const uint16_t* from, int64_t fromStride,
                     int32_t count, int32_t rows, uint32_t key) {
  if (key > 0xFFFF) return CopyRect16(to, toStride, from, fromStride, count, rows);
  const uint16_t k = uint16_t(key);
  const Pixels8 keys = Pixels8{} + k;
  for (int32_t r = 0; r < rows; ++r, to += toStride, from += fromStride) {
    if (count < kLanes)
      ShortKeyedRow(to, from, count, k);
    else
      KeyedRow(to, from, count, keys);
  }
}

void MaskSpan16(uint16_t* to, const uint8_t* mask, int32_t count, int32_t key, uint32_t colour) {
  const uint16_t c = uint16_t(colour);
  for (int32_t i = 0; i < count; ++i)
    if (int32_t(mask[i]) != key) to[i] = c;
}

void MaskSpan32(uint32_t* to, const uint8_t* mask, int32_t count, int32_t key, uint32_t colour) {
  for (int32_t i = 0; i < count; ++i)
    if (int32_t(mask[i]) != key) to[i] = colour;
}

void RemapSpan16(uint16_t* pixels, int32_t count, const uint16_t* table) {
  for (int32_t i = 0; i < count; ++i) pixels[i] = table[pixels[i]];
}

namespace {

// The part of run [start, start + n) inside the visible window, as an offset into the run
// and a count.
struct Visible {
  int32_t skip, count;
};

Visible Overlap(int32_t start, int32_t n, int32_t first, int32_t last) {
  int32_t from = std::max(start, first), to = std::min(start + n, last);
  return {from - start, to > from ? to - from : 0};
}

}  // namespace

int32_t RunLengthSpan16(uint16_t* to, const uint16_t* codes, int32_t codeCount, int32_t firstColumn,
                        int32_t columnCount) {
  const int32_t last = firstColumn + columnCount;
  int32_t column = 0, i = 0;
  while (i < codeCount) {
    const uint32_t code = codes[i++];
    if (code == 0) break;
    const int32_t n = int32_t(code & 0x3FFF);
    if (code < 0x8000) {
      column += int32_t(code);
      continue;
    }
    const bool literal = code >= 0xC000;
    const int32_t words = literal ? n : 1;
    if (words > codeCount - i) break;  // a run cut off by the data's end draws nothing
    Visible v = Overlap(column, n, firstColumn, last);
    uint16_t* out = to + (column + v.skip - firstColumn);
    if (v.count > 0) {
      if (literal)
        CopySpan16(out, codes + i + v.skip, v.count);
      else
        FillSpan16(out, v.count, codes[i]);
    }
    i += words;
    column += n;
  }
  return i;
}
