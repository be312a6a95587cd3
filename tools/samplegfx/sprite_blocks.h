// "spr1" sprite blocks as the sample's sprite data holds them: RGB555 frames, raw (with a key
// colour) or run-length (the key colour left as skips).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_support.h"

constexpr uint16_t kKey555 = 0x7C1F;

inline uint16_t Rgb555(int r, int g, int b) {
  return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// A "spr1" block of frames, each a frame word and its data words.
struct Frame {
  uint32_t word;
  std::vector<uint16_t> data;
};
inline std::string Sprite(uint32_t format, const std::vector<Frame>& frames) {
  Bytes out;
  out.data = "spr1";
  out.U32(format);
  out.U32(uint32_t(frames.size()));
  uint32_t offset = 12 + 8 * uint32_t(frames.size());
  for (const Frame& f : frames) {
    out.U32(offset);
    out.U32(f.word);
    offset += uint32_t(f.data.size() * 2);
  }
  for (const Frame& f : frames)
    for (uint16_t v : f.data) out.U16(v);
  return out.data;
}
inline uint32_t FrameWord(int w, int h, bool raw) {
  return uint32_t(w) | (raw ? 0x8000u : 0u) | (uint32_t(h) << 16);
}

// pixel(x, y, n) gives the frame's pixels (n: which frame of a set).
template <class Pixel>
Frame RawFrame(int w, int h, uint16_t key, bool opaque, Pixel pixel, int n) {
  Frame f{FrameWord(w, h, true), {key, uint16_t(opaque ? 1 : 0)}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.data.push_back(pixel(x, y, n));
  return f;
}

// Run-length rows of the pixels, the key colour left transparent.
template <class Pixel>
Frame RunLengthFrame(int w, int h, Pixel pixel, int n) {
  Frame f{FrameWord(w, h, false), {}};
  for (int y = 0; y < h; ++y) {
    std::vector<uint16_t> codes;
    for (int x = 0; x < w;) {
      uint16_t p = pixel(x, y, n);
      int run = 1;
      while (x + run < w && pixel(x + run, y, n) == p) ++run;
      if (p == kKey555) {
        codes.push_back(uint16_t(run));
      } else if (run >= 3) {
        codes.push_back(uint16_t(0x8000 | run));
        codes.push_back(p);
      } else {
        codes.push_back(uint16_t(0xC000 | run));
        for (int k = 0; k < run; ++k) codes.push_back(p);
      }
      x += run;
    }
    codes.push_back(0);
    f.data.push_back(uint16_t(codes.size() + 1));
    f.data.insert(f.data.end(), codes.begin(), codes.end());
  }
  return f;
}
