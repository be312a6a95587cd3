// Fixtures of the sprite tests: views over pictures held by the test, a reference decoding of
// frames, and blocks kept alive for the sprites attached to them.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "main/bitmapengine/sprite.h"
#include "tests/support/sprite_writer.h"

constexpr int32_t kTransparent = -1;

// A picture of width x height RGB565 pixels with a view over it (the whole picture as clip).
struct TestPicture {
  TestPicture(int32_t w, int32_t h, uint16_t fill = 0)
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  SpriteView View() {
    SpriteView view;
    view.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    view.pitch = width * 2;
    view.clipRight = width - 1;
    view.clipBottom = height - 1;
    return view;
  }
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
  int32_t width, height;
  std::vector<uint16_t> pixels;
};

// Frame `frame` of a block as width x height values: the pixel drawn there, or kTransparent.
// Decoded independently of the engine, from the block's little-endian words.
std::vector<int32_t> ReferenceFrame(const std::string& block, int32_t frame, int32_t* width,
                                    int32_t* height);

// What drawing that frame with its top-left at (x, y) into `before` must give, inside `clip`
// (left, top, right, bottom inclusive).
std::vector<uint16_t> ExpectedPicture(const TestPicture& before, const std::string& block,
                                      int32_t frame, int32_t x, int32_t y, const int32_t clip[4]);

// Sprites over blocks that live as long as the fixture.
class SpriteBlocks {
 public:
  // A sprite attached to an exactly sized copy of the block.
  Sprite& Attach(const std::string& bytes, const char* name = "test.spr");

 private:
  std::list<std::vector<uint8_t>> blocks_;
  std::list<Sprite> sprites_;
};
