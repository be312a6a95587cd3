// Fixtures of the compositor tests: "spr1" blocks built in code, a GL table that records what
// the compositor uploads and draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderapi/render_amiga/gl_types.h"

// A "spr1" block: header, frame table, then each frame's data in the order added.
class SpriteBlock {
 public:
  // width x height RGB565 pixels, row by row.
  SpriteBlock& Raw(int32_t width, int32_t height, uint16_t key, bool opaque,
                   const std::vector<uint16_t>& pixels);
  // Each row is its codes (the row length word is put in front, and a 0 after the codes unless
  // `terminate` is false).
  SpriteBlock& RunLength(int32_t width, int32_t height,
                         const std::vector<std::vector<uint16_t>>& rows, bool terminate = true);
  // A frame of the given frame word and data words as they stand.
  SpriteBlock& Words(uint32_t frameWord, const std::vector<uint16_t>& data);
  // A frame entry whose offset and frame word are given as they stand.
  SpriteBlock& Entry(uint32_t offset, uint32_t frameWord);
  // Overrides the stored frame count.
  SpriteBlock& Count(int32_t count);
  // The block in a heap array of exactly its size, so reading past it is caught by ASan.
  std::unique_ptr<uint8_t[]> Build(size_t* size) const;
  size_t DataBytes() const;

 private:
  struct Frame {
    uint32_t word;
    std::vector<uint16_t> data;
    bool explicitOffset;
    uint32_t offset;
  };
  std::vector<Frame> frames_;
  std::optional<int32_t> count_;
};

// A block and its size, kept alive for the slot.
struct BuiltBlock {
  size_t size = 0;  // before the bytes: Build fills it
  std::unique_ptr<uint8_t[]> bytes;
  explicit BuiltBlock(const SpriteBlock& block) : bytes(block.Build(&size)) {}
};

struct RecordedImage {
  GLuint texture;
  int32_t x, y;  // sub-image offset (0 for a whole image)
  int32_t width, height;
  GLenum format, type;
  int32_t rowLength, skipPixels, skipRows;
  std::vector<uint8_t> pixels;  // the rectangle GL reads, rows packed; empty for no data
  int32_t BytesPerPixel() const { return type == 0x1401 ? 4 : 2; }
  const uint8_t* At(int32_t px, int32_t py) const {
    return &pixels[(size_t(py) * width + px) * BytesPerPixel()];
  }
  uint16_t Pixel565(int32_t px, int32_t py) const;
};

// Corners in screen pixels (the device coordinates mapped back with the zoom given to Screen).
struct RecordedQuad {
  GLuint texture;
  float s[4], t[4], x[4], y[4];  // device coordinates as sent
  float Left(float zoom = 1) const;
  float Right(float zoom = 1) const;
  float Top(float zoom = 1) const;
  float Bottom(float zoom = 1) const;
};

struct GLRecorder {
  std::vector<RecordedImage> images;     // glTexImage2D
  std::vector<RecordedImage> subImages;  // glTexSubImage2D
  std::vector<RecordedQuad> quads;
  std::vector<GLuint> deleted;
  std::vector<std::string> calls;  // every recorded call's name, in order
  GLuint nextName = 1;
  GLuint bound = 0;
  int32_t rowLength = 0, skipPixels = 0, skipRows = 0, alignment = 4;
  // The quad being built between glBegin and glEnd.
  RecordedQuad current{};
  int32_t corner = 0;
  float s = 0, t = 0;
};
extern GLRecorder Recorded;

// Every GL pointer to its no-op, the compositor's calls to the recorder, and a fresh recorder.
void InstallGLRecorder();
