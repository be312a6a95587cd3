// Sprite slots: each ties a "spr1" block's frames to GL textures, converted and uploaded on a
// frame's first draw in tiles of at most 256x256, and drawn as one quad per tile.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/log.h"
#include "core/rdzen/sterta.h"
#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"

namespace compositor {

namespace {

constexpr size_t kSpriteHeaderBytes = 12;
constexpr size_t kFrameEntryBytes = 8;
constexpr size_t kRawFrameHeaderBytes = 4;  // key word, opaque word
constexpr uint32_t kRawFrameBit = 0x8000;
constexpr uint16_t kLiteralRun = 0xC000;
constexpr uint16_t kRepeatRun = 0x8000;
constexpr uint16_t kRunLengthMask = 0x3FFF;

// The block is in native order (the data-file layer converted it).
uint16_t Native16(const uint8_t* p) {
  uint16_t value;
  memcpy(&value, p, sizeof value);
  return value;
}
uint32_t Native32(const uint8_t* p) {
  uint32_t value;
  memcpy(&value, p, sizeof value);
  return value;
}
void StoreNative16(uint8_t* p, uint16_t value) { memcpy(p, &value, sizeof value); }
void StoreNative32(uint8_t* p, uint32_t value) { memcpy(p, &value, sizeof value); }

// A frame as its block describes it, and the part of it that is drawn (cut to 1024x1024).
struct FrameLayout {
  const uint8_t* data;  // the frame data
  size_t bytes;         // from the data to the end of the block
  int32_t width, height;
  int32_t drawnWidth, drawnHeight;
  int32_t bufferWidth, bufferHeight;  // powers of two covering the drawn part
  int32_t tileWidth, tileHeight;      // texture size of each tile
  bool raw;
};

enum class FrameFit { kFits, kEmpty, kOutside };

// Where the frame's data starts and what of it is drawn; a frame with a zero side draws nothing.
FrameFit LocateFrame(const SpriteSlot& slot, int32_t frame, FrameLayout* out) {
  const uint8_t* entry = slot.frameTable + size_t(frame) * kFrameEntryBytes;
  const uint32_t offset = Native32(entry);
  const uint32_t word = Native32(entry + 4);
  FrameLayout f = {};
  f.width = int32_t(word & 0x7FFF);
  f.height = int32_t(word >> 16);
  f.raw = (word & kRawFrameBit) != 0;
  if (f.width == 0 || f.height == 0) return FrameFit::kEmpty;
  if (offset >= slot.blockBytes) return FrameFit::kOutside;
  f.data = slot.header + offset;
  f.bytes = slot.blockBytes - offset;
  f.drawnWidth = std::min(f.width, kSpriteFrameMaxSide);
  f.drawnHeight = std::min(f.height, kSpriteFrameMaxSide);
  f.bufferWidth = PowerOfTwoAtLeast(f.drawnWidth, kSpriteFrameMaxSide);
  f.bufferHeight = PowerOfTwoAtLeast(f.drawnHeight, kSpriteFrameMaxSide);
  f.tileWidth = std::min(f.bufferWidth, kSpriteTileSide);
  f.tileHeight = std::min(f.bufferHeight, kSpriteTileSide);
  *out = f;
  return FrameFit::kFits;
}

// A frame converted for upload: RGB565 for opaque raw frames, else R, G, B, A bytes with alpha
// 0 where the frame is transparent. Buffer rows are bufferWidth pixels; unused pixels are 0.
struct ConvertedFrame {
  uint8_t* pixels = nullptr;
  bool rgba = false;
  ~ConvertedFrame() { Sterta::Free(pixels); }
};

void AllocateBuffer(const FrameLayout& f, bool rgba, ConvertedFrame* out) {
  const size_t bytes = size_t(f.bufferWidth) * size_t(f.bufferHeight) * (rgba ? 4 : 2);
  out->pixels = static_cast<uint8_t*>(Sterta::Alloc(bytes));
  memset(out->pixels, 0, bytes);
  out->rgba = rgba;
}

bool ConvertRawFrame(const FrameLayout& f, ConvertedFrame* out) {
  // Rows are `width` pixels apart in the block; only the drawn part is read.
  const uint64_t pixelsRead = uint64_t(f.drawnHeight - 1) * uint64_t(f.width) + f.drawnWidth;
  if (f.bytes < kRawFrameHeaderBytes || (f.bytes - kRawFrameHeaderBytes) / 2 < pixelsRead)
    return false;
  const uint16_t key = Native16(f.data);
  const bool opaque = Native16(f.data + 2) != 0;
  AllocateBuffer(f, !opaque, out);
  const uint8_t* source = f.data + kRawFrameHeaderBytes;
  for (int32_t row = 0; row < f.drawnHeight; ++row) {
    const uint8_t* from = source + size_t(row) * size_t(f.width) * 2;
    if (opaque) {
      memcpy(out->pixels + size_t(row) * size_t(f.bufferWidth) * 2, from, size_t(f.drawnWidth) * 2);
      continue;
    }
    uint8_t* to = out->pixels + size_t(row) * size_t(f.bufferWidth) * 4;
    for (int32_t column = 0; column < f.drawnWidth; ++column) {
      const uint16_t pixel = Native16(from + size_t(column) * 2);
      if (pixel != key) ExpandPixel(pixel, to + size_t(column) * 4);
    }
  }
  return true;
}

// Decodes run-length rows inside the block; a row whose length or runs reach past the block
// or past its own length refuses the frame.
bool ConvertRunLengthFrame(const FrameLayout& f, ConvertedFrame* out) {
  AllocateBuffer(f, true, out);
  size_t rowStart = 0;
  for (int32_t row = 0; row < f.drawnHeight; ++row) {
    if (f.bytes - rowStart < 2) return false;
    const size_t rowWords = Native16(f.data + rowStart);
    if (rowWords == 0 || rowWords * 2 > f.bytes - rowStart) return false;
    const size_t rowEnd = rowStart + rowWords * 2;
    uint8_t* to = out->pixels + size_t(row) * size_t(f.bufferWidth) * 4;
    int64_t column = 0;
    size_t at = rowStart + 2;
    while (at + 2 <= rowEnd) {
      const uint16_t code = Native16(f.data + at);
      at += 2;
      if (code == 0) break;
      const int64_t count = code & kRunLengthMask;
      if (code >= kLiteralRun) {
        if (uint64_t(count) * 2 > rowEnd - at) return false;
        for (int64_t k = 0; k < count; ++k, ++column)
          if (column < f.drawnWidth)
            ExpandPixel(Native16(f.data + at + size_t(k) * 2), to + size_t(column) * 4);
        at += size_t(count) * 2;
      } else if (code >= kRepeatRun) {
        if (rowEnd - at < 2) return false;
        const uint16_t pixel = Native16(f.data + at);
        at += 2;
        const int64_t last = std::min<int64_t>(column + count, f.drawnWidth);
        for (int64_t c = column; c < last; ++c) ExpandPixel(pixel, to + size_t(c) * 4);
        column += count;
      } else {
        column += code;
      }
    }
    rowStart = rowEnd;
  }
  return true;
}

void UploadTiles(GLuint* names, const FrameLayout& f, const ConvertedFrame& frame) {
  const GLenum format = frame.rgba ? kGlRgba : kGlRgb;
  const GLenum type = frame.rgba ? kGlUnsignedByte : kGlUnsignedShort565;
  const int32_t across = (f.drawnWidth + kSpriteTileSide - 1) / kSpriteTileSide;
  const int32_t down = (f.drawnHeight + kSpriteTileSide - 1) / kSpriteTileSide;
  // Rows of a 1-pixel RGB565 tile are 2 bytes: no row padding may be assumed.
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 1);
  GLFunctionTable.glPixelStorei(kGlUnpackRowLength, f.bufferWidth);
  for (int32_t r = 0; r < down; ++r) {
    for (int32_t c = 0; c < across; ++c) {
      GLuint& name = names[r * kSpriteTilesAcross + c];
      GLFunctionTable.glGenTextures(1, &name);
      GLFunctionTable.glBindTexture(kGlTexture2D, name);
      SetTileTextureParameters();
      GLFunctionTable.glPixelStorei(kGlUnpackSkipPixels, kSpriteTileSide * c);
      GLFunctionTable.glPixelStorei(kGlUnpackSkipRows, kSpriteTileSide * r);
      GLFunctionTable.glTexImage2D(kGlTexture2D, 0, GLint(format), f.tileWidth, f.tileHeight, 0,
                                   format, type, frame.pixels);
    }
  }
  GLFunctionTable.glPixelStorei(kGlUnpackRowLength, 0);
  GLFunctionTable.glPixelStorei(kGlUnpackSkipPixels, 0);
  GLFunctionTable.glPixelStorei(kGlUnpackSkipRows, 0);
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 4);
}

void WarnOnce(SpriteSlot& slot, int32_t index, int32_t frame) {
  if (!slot.warned)
    KernelWarning("Sprite slot %d: frame %d does not fit its %zu-byte block", index, frame,
                  slot.blockBytes);
  slot.warned = true;
}

// The frame converted and uploaded, or false (said once per slot) when it does not fit its block.
bool ConvertAndUpload(SpriteSlot& slot, int32_t index, int32_t frame) {
  FrameLayout f;
  const FrameFit fit = LocateFrame(slot, frame, &f);
  ConvertedFrame converted;
  if (fit == FrameFit::kEmpty) return false;
  if (fit == FrameFit::kOutside ||
      !(f.raw ? ConvertRawFrame(f, &converted) : ConvertRunLengthFrame(f, &converted))) {
    WarnOnce(slot, index, frame);
    return false;
  }
  UploadTiles(slot.textures + size_t(frame) * kTexturesPerFrame, f, converted);
  return true;
}

SpriteSlot* UsedSlot(int32_t index) {
  if (uint32_t(index) >= uint32_t(kSpriteSlotCount)) return nullptr;
  SpriteSlot& slot = Compositor.slots[index];
  return slot.textures != nullptr ? &slot : nullptr;
}

size_t NameCount(const SpriteSlot& slot) {
  return size_t(std::max(slot.frameCount, 1)) * kTexturesPerFrame;
}

// Only frames that were uploaded have names, so nothing reaches GL for a slot never drawn.
void DropNames(SpriteSlot& slot) {
  for (size_t first = 0; first < NameCount(slot); first += kTexturesPerFrame) {
    GLuint* names = slot.textures + first;
    if (names[0] == 0) continue;
    GLFunctionTable.glDeleteTextures(kTexturesPerFrame, names);
    memset(names, 0, kTexturesPerFrame * sizeof(GLuint));
  }
}

void FreeSlotBlocks(SpriteSlot& slot) {
  Sterta::Free(slot.textures);
  Sterta::Free(slot.ownedBlock);
  slot = SpriteSlot{};
}

// The first free slot given its frames; -1 and the message when none is free.
int32_t TakeSlot(const uint8_t* header, size_t blockBytes, int32_t frameCount) {
  for (int32_t index = 0; index < kSpriteSlotCount; ++index) {
    SpriteSlot& slot = Compositor.slots[index];
    if (slot.textures != nullptr) continue;
    slot = SpriteSlot{};
    slot.frameCount = frameCount;
    slot.header = header;
    slot.frameTable = header != nullptr ? header + kSpriteHeaderBytes : nullptr;
    slot.blockBytes = blockBytes;
    const size_t bytes = NameCount(slot) * sizeof(GLuint);
    slot.textures = static_cast<GLuint*>(Sterta::Alloc(bytes));
    memset(slot.textures, 0, bytes);
    return index;
  }
  fputs("ERROR: ran out of sprite slots!\n", stderr);
  return -1;
}

// One quad per tile. A source rectangle keeps, of each tile, the part inside it, placed so that
// the rectangle's top-left lands at (x, y); a frame of one tile draws as the rectangle alone.
void DrawTiles(const FrameLayout& f, const GLuint* names, int32_t x, int32_t y,
               const SpriteSourceRect* source) {
  const float tileWidth = float(f.tileWidth), tileHeight = float(f.tileHeight);
  const int64_t originX = source != nullptr ? int64_t(x) - source->x : x;
  const int64_t originY = source != nullptr ? int64_t(y) - source->y : y;
  for (int32_t r = 0; r * kSpriteTileSide < f.drawnHeight; ++r) {
    for (int32_t c = 0; c * kSpriteTileSide < f.drawnWidth; ++c) {
      // The tile's part of the frame, in frame pixels.
      int64_t left = kSpriteTileSide * c, top = kSpriteTileSide * r;
      const int64_t tileLeft = left, tileTop = top;
      int64_t right = std::min(f.drawnWidth, kSpriteTileSide * (c + 1));
      int64_t bottom = std::min(f.drawnHeight, kSpriteTileSide * (r + 1));
      if (source != nullptr) {
        left = std::max<int64_t>(left, source->x);
        top = std::max<int64_t>(top, source->y);
        right = std::min(right, int64_t(source->x) + source->width);
        bottom = std::min(bottom, int64_t(source->y) + source->height);
        if (right <= left || bottom <= top) continue;
      }
      DrawScreenQuad(names[r * kSpriteTilesAcross + c], float(left - tileLeft) / tileWidth,
                     float(top - tileTop) / tileHeight, float(right - tileLeft) / tileWidth,
                     float(bottom - tileTop) / tileHeight, float(originX + left),
                     float(originY + top), float(originX + right), float(originY + bottom),
                     Compositor.zoom);
    }
  }
}

}  // namespace

void ReleaseSpriteSlotTextures() {
  for (SpriteSlot& slot : Compositor.slots)
    if (slot.textures != nullptr) DropNames(slot);
}

void ResetSpriteSlots() {
  for (SpriteSlot& slot : Compositor.slots) FreeSlotBlocks(slot);
}

}  // namespace compositor

using namespace compositor;

int32_t AllocSpriteSlot(const void* spriteHeader, size_t blockBytes) {
  const uint8_t* header = static_cast<const uint8_t*>(spriteHeader);
  int32_t frameCount = 0;
  if (header != nullptr && blockBytes >= kSpriteHeaderBytes) {
    // Only frames whose table entry lies inside the block exist.
    const int64_t stored = int32_t(Native32(header + 8));
    const int64_t fitting = int64_t((blockBytes - kSpriteHeaderBytes) / kFrameEntryBytes);
    frameCount = int32_t(std::clamp<int64_t>(stored, 0, std::min<int64_t>(fitting, INT32_MAX)));
  }
  return TakeSlot(header, blockBytes, frameCount);
}

void FreeSpriteSlot(int32_t index) {
  SpriteSlot* slot = UsedSlot(index);
  if (slot == nullptr) return;
  DropNames(*slot);
  FreeSlotBlocks(*slot);
}

void DropSpriteSlotTextures(int32_t index) {
  SpriteSlot* slot = UsedSlot(index);
  if (slot != nullptr) DropNames(*slot);
}

// The slot holds its own "spr1" block: header, one frame entry and a raw opaque frame with a
// copy of the pixels, so that the frame uploads again like any other after a release.
int32_t CreateSpriteSlotFromPixels(const Kanwa* canvas) {
  if (canvas == nullptr || canvas->pixels == nullptr || canvas->format.bytesPerPixel != 2 ||
      canvas->width <= 0 || canvas->height <= 0)
    return -1;
  const int32_t width = std::min(canvas->width, kSpriteFrameMaxSide);
  const int32_t height = std::min(canvas->height, kSpriteFrameMaxSide);
  const size_t frameOffset = kSpriteHeaderBytes + kFrameEntryBytes;
  const size_t blockBytes = frameOffset + kRawFrameHeaderBytes + size_t(width) * size_t(height) * 2;
  uint8_t* block = static_cast<uint8_t*>(Sterta::Alloc(blockBytes));
  memset(block, 0, frameOffset + kRawFrameHeaderBytes);
  StoreNative32(block + 8, 1);
  StoreNative32(block + 12, uint32_t(frameOffset));
  StoreNative32(block + 16, uint32_t(width) | kRawFrameBit | (uint32_t(height) << 16));
  StoreNative16(block + frameOffset + 2, 1);  // opaque
  uint8_t* pixels = block + frameOffset + kRawFrameHeaderBytes;
  for (int32_t row = 0; row < height; ++row)
    memcpy(pixels + size_t(row) * size_t(width) * 2, canvas->Row(row), size_t(width) * 2);
  const int32_t index = TakeSlot(block, blockBytes, 1);
  if (index < 0) {
    Sterta::Free(block);
    return -1;
  }
  SpriteSlot& slot = Compositor.slots[index];
  slot.ownedBlock = block;
  if (!IsSoftwareRenderer()) {
    ForgetBoundTexture();
    ConvertAndUpload(slot, index, 0);
  }
  return index;
}

void DrawSpriteFrame(int32_t slotIndex, int32_t x, int32_t y, int32_t frame,
                     const SpriteSourceRect* source) {
  if (IsSoftwareRenderer()) return;
  SpriteSlot* slot = UsedSlot(slotIndex);
  if (slot == nullptr || frame < 0 || frame >= slot->frameCount) return;
  ForgetBoundTexture();
  GLuint* names = slot->textures + size_t(frame) * kTexturesPerFrame;
  if (names[0] == 0 && !ConvertAndUpload(*slot, slotIndex, frame)) return;
  FrameLayout f;
  if (LocateFrame(*slot, frame, &f) != FrameFit::kFits) return;
  BeginCompositorQuads();
  DrawTiles(f, names, x, y, source);
  EndCompositorQuads();
}
