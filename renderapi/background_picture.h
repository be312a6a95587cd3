// What the GL compositor reads of the current background: its size, its scroll and its colour
// picture, either one whole image or tiles. The background engine (a higher library) fills it
// when it loads a background and moves the scroll as it scrolls; the compositor keeps a copy of
// the record, not of the pixels, which stay the engine's and must live until the next call.
#pragma once

#include <cstddef>
#include <cstdint>

// One tile of a tiled background (the file's 20-byte record): its place and size in
// background pixels, and where its width x height RGB565 pixels start, counted from the
// tile base.
struct BackgroundTile {
  int32_t x, y, width, height;
  uint32_t offset;
};
static_assert(sizeof(BackgroundTile) == 20);

struct BackgroundPicture {
  int32_t width = 0, height = 0;  // background size in pixels
  // A whole-image background: width x height RGB565 pixels, rows `wholeImagePitch` bytes apart.
  const uint16_t* wholeImage = nullptr;
  int32_t wholeImagePitch = 0;
  // A tiled background (used when wholeImage is null). Tile pixels are read only inside the
  // tileBaseBytes bytes from tileBase.
  const BackgroundTile* tiles = nullptr;
  int32_t tileCount = 0;
  const uint8_t* tileBase = nullptr;
  size_t tileBaseBytes = 0;
};

// A new picture (null: none); the ring forgets what it holds. The scroll goes back to (0, 0).
void SetBackgroundPicture(const BackgroundPicture* picture);
// The background position shown at the screen's top-left at zoom 1.
void SetBackgroundScroll(int32_t x, int32_t y);
