// Sprites: the 2D frames of one "spr1" block, raw (16-bit pixels, opaque or colour-keyed) or
// run-length (rows of skip, literal and repeat runs). On the GL renderer frames are drawn through
// the sprite's compositor slot; on the software renderer they are written into the background
// engine's current view.
//
// "spr1" block (native order): "spr1", pixel format word (1 = RGB555, else RGB565), frame count
// N, then N x {offset of the frame data from the block start, frame word: bits 0-14 width,
// bit 15 raw, bits 16-31 height}. Raw frame: key word, opaque word, width x height pixels.
// Run-length frame: per row a length word (in words, itself included), then codes: 0 ends the
// row, 0xC000 + n a literal of n pixels, 0x8000 + n one pixel drawn n times, 1-0x7FFF a skip.
//
// A block is checked whole when a sprite takes it: the frame table, every frame's data and every
// run-length row lie inside the block, and every run inside its row. A damaged block is refused
// with a message naming the sprite, so drawing never reads outside it. The cache's in-place
// conversions of sprite blocks are in konwgraf/picture_conversion.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "main/bitmapengine/bitmap_engine.h"
#include "renderapi/compositor.h"

constexpr int32_t kSpriteHeaderBytes = 12;
constexpr int32_t kSpriteFrameEntryBytes = 8;
constexpr uint32_t kSpriteRawFrameBit = 0x8000;

// What software drawing writes into: a 16-bit buffer, its inclusive clip rectangle (which lies
// inside the buffer; 480 rows for bottom-up writes), the scroll of background positions and the
// optional horizontal limits of the screen rows 0 to rowLimitCount - 1.
struct SpriteView {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
  int32_t scrollX = 0, scrollY = 0;
  const BackgroundRowLimit* rowLimits = nullptr;
  int32_t rowLimitCount = 0;
};
// The background engine's current view.
SpriteView EngineSpriteView();

// How a frame is written into a view.
struct SpriteBlit {
  const SpriteSourceRect* source = nullptr;  // raw frames only: the part of the frame drawn
  bool rowLimits = false;                    // raw frames obey the view's row limits
  bool bottomUp = false;                     // screen row y goes to view row 479 - y
};

// One frame as its block describes it.
struct SpriteFrame {
  const uint8_t* data = nullptr;  // the frame's data in the block
  size_t bytes = 0;               // from the data to the block's end
  int32_t width = 0, height = 0;
  bool raw = false;
};

class Sprite {
 public:
  Sprite() = default;
  ~Sprite() { Free(); }
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Releases the compositor slot and an owned block; the sprite is empty again.
  void Free();
  // Frees what was held, then draws from the block (not owned, which must outlive the
  // sprite's use) and takes a compositor slot for it. A damaged block raises, naming the
  // sprite, and leaves the sprite empty.
  void Attach(const uint8_t* block, size_t blockBytes, const char* name = nullptr);
  // As Attach, and the sprite owns the heap block (Sterta) from now on, also when it raises.
  void Adopt(uint8_t* block, size_t blockBytes, const char* name = nullptr);
  // Reads the whole file into an owned block, used as stored (no byte-order or pixel
  // conversion); a missing file is fatal through the stream's report.
  void LoadFile(const char* fileName);

  // A frame with its top-left at screen (x, y); the source rectangle is honoured for raw frames
  // only. Nothing for a frame outside 0 .. frameCount - 1 or a position right of or below the
  // view's clip.
  void Draw(int32_t x, int32_t y, int32_t frame, const SpriteSourceRect* source = nullptr) const;
  // The same at a background position (the view's scroll is subtracted); raw frames obey the
  // view's row limits on the software renderer.
  void DrawScrolled(int32_t x, int32_t y, int32_t frame) const;
  // As DrawScrolled on the software renderer; on GL the frame is written into the view (the
  // depth image) with rows bottom-up. Used for depth patches.
  void DrawIntoBackground(int32_t x, int32_t y, int32_t frame) const;
  // A soft drop shadow under a run-length frame, software renderer only; raw frames get none.
  void DrawShadow(int32_t x, int32_t y, int32_t frame) const;

  // Software drawing into a given view, the part every path above shares.
  void Blit(const SpriteView& view, int32_t x, int32_t y, int32_t frame,
            const SpriteBlit& how = {}) const;
  void BlitShadow(const SpriteView& view, int32_t x, int32_t y, int32_t frame) const;

  // The frame's layout; false for a frame outside 0 .. frameCount - 1.
  bool Frame(int32_t frame, SpriteFrame* out) const;
  int32_t FrameWidth(int32_t frame) const;
  int32_t FrameHeight(int32_t frame) const;

  uint8_t* data = nullptr;  // the owned block, or null when it belongs to a data file
  int32_t format = 0;       // the block's pixel-format word
  int32_t frameCount = 0;
  const uint8_t* frames = nullptr;  // the frame table (header + 12)
  const uint8_t* header = nullptr;  // the block
  int32_t slot = -1;                // compositor slot, -1 for none
  size_t blockBytes = 0;
};

// What the sprite list frees a sprite with.
inline void FreeResourceContents(Sprite& sprite) { sprite.Free(); }

// Checks a "spr1" block as Attach does; raises naming the sprite (or entry) when it is damaged.
void CheckSpriteBlock(const uint8_t* block, size_t blockBytes, const char* name);
