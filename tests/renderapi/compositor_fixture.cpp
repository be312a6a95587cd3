#include "tests/renderapi/compositor_fixture.h"

#include <algorithm>
#include <cstring>

#include "renderapi/render_amiga/gl_loader.h"

GLRecorder Recorded;

// The frame word holds the width in its low half, with 0x8000 marking raw pixels, and the height
// in its high half: 16 by 8 gives 0x00088010. Key and opaque flag precede the pixels. The pixel
// count is not compared with the size, so a frame can be made too short on purpose.
SpriteBlock& SpriteBlock::Raw(int32_t width, int32_t height, uint16_t key, bool opaque,
                              const std::vector<uint16_t>& pixels) {
  Frame frame{uint32_t(width) | 0x8000u | (uint32_t(height) << 16),
              {key, uint16_t(opaque ? 1 : 0)},
              false,
              0};
  frame.data.insert(frame.data.end(), pixels.begin(), pixels.end());
  frames_.push_back(frame);
  return *this;
}

// Each row starts with its length in words, counting that word itself and the closing zero if
// there is one: three codes give 5 with the terminator and 4 without.
SpriteBlock& SpriteBlock::RunLength(int32_t width, int32_t height,
                                    const std::vector<std::vector<uint16_t>>& rows,
                                    bool terminate) {
  Frame frame{uint32_t(width) | (uint32_t(height) << 16), {}, false, 0};
  for (const std::vector<uint16_t>& codes : rows) {
    frame.data.push_back(uint16_t(codes.size() + 1 + (terminate ? 1 : 0)));
    frame.data.insert(frame.data.end(), codes.begin(), codes.end());
    if (terminate) frame.data.push_back(0);
  }
  frames_.push_back(frame);
  return *this;
}

SpriteBlock& SpriteBlock::Words(uint32_t frameWord, const std::vector<uint16_t>& data) {
  frames_.push_back({frameWord, data, false, 0});
  return *this;
}

// Adds a table entry with the given offset and no data of its own, so it can point into another
// frame or outside the block. The offsets of later frames are not shifted by it.
SpriteBlock& SpriteBlock::Entry(uint32_t offset, uint32_t frameWord) {
  frames_.push_back({frameWord, {}, true, offset});
  return *this;
}

// Changes only the count written in the header; the table still has one entry per added frame, so
// the two can be made to disagree.
SpriteBlock& SpriteBlock::Count(int32_t count) {
  count_ = count;
  return *this;
}

// Twelve bytes of header, eight per table entry, two per data word. One raw 2 by 2 frame has six
// words and makes 12 + 8 + 12 = 32 bytes.
size_t SpriteBlock::DataBytes() const {
  size_t bytes = 12 + 8 * frames_.size();
  for (const Frame& frame : frames_) bytes += frame.data.size() * 2;
  return bytes;
}

std::unique_ptr<uint8_t[]> SpriteBlock::Build(size_t* size) const {
  *size = DataBytes();
  std::unique_ptr<uint8_t[]> block(new uint8_t[*size]);
  auto put32 = [&](size_t at, uint32_t v) { memcpy(block.get() + at, &v, 4); };
  memcpy(block.get(), "spr1", 4);
  put32(4, 0);
  put32(8, uint32_t(count_.value_or(int32_t(frames_.size()))));
  // Offsets count from the start of the block. With two frames the data begins at 28; if the first
  // has 12 bytes, the second starts at 40.
  size_t data = 12 + 8 * frames_.size();
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Frame& frame = frames_[i];
    put32(12 + 8 * i, frame.explicitOffset ? frame.offset : uint32_t(data));
    put32(16 + 8 * i, frame.word);
    if (!frame.data.empty()) memcpy(block.get() + data, frame.data.data(), frame.data.size() * 2);
    data += frame.data.size() * 2;
  }
  return block;
}

// Copies two bytes out of the byte array, which avoids an unaligned or wrongly typed read. It
// suits 16-bit pixel types only.
uint16_t RecordedImage::Pixel565(int32_t px, int32_t py) const {
  uint16_t value;
  memcpy(&value, At(px, py), 2);
  return value;
}

namespace {

// Undoes the zoom and maps device -1..1 to 0..640. At zoom 2, device -1 gives 160. The vertical
// version also flips, since device y grows upwards: 1 is row 0.
float ScreenX(float device, float zoom) { return device * 320.0f / zoom + 320.0f; }
float ScreenY(float device, float zoom) { return 240.0f - device * 240.0f / zoom; }

// The rectangle GL would read with the unpack state (row length, skips; rows whole pixels).
RecordedImage Capture(GLuint texture, int32_t x, int32_t y, int32_t width, int32_t height,
                      GLenum format, GLenum type, const void* pixels) {
  RecordedImage image{
      texture,           x, y, width, height, format, type, Recorded.rowLength, Recorded.skipPixels,
      Recorded.skipRows, {}};
  // Null pixels are valid for GL and only reserve storage; the upload is recorded with its size
  // but without pixels.
  if (pixels == nullptr) return image;
  const int32_t bpp = image.BytesPerPixel();
  // As in GL, a row length of 0 means that rows are as wide as the upload.
  const int32_t rowPixels = Recorded.rowLength > 0 ? Recorded.rowLength : width;
  size_t rowBytes = size_t(rowPixels) * bpp;
  const size_t align = size_t(std::max(Recorded.alignment, 1));
  // Rows start on a multiple of the alignment: three 16-bit pixels are 6 bytes, but with alignment
  // 4 the next row starts at 8. The lower bound of 1 avoids a division by zero.
  rowBytes = (rowBytes + align - 1) / align * align;
  const uint8_t* base = static_cast<const uint8_t*>(pixels);
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* from =
        base + size_t(Recorded.skipRows + row) * rowBytes + size_t(Recorded.skipPixels) * bpp;
    // Only the uploaded width is kept, so the stored rows are packed without padding. Being a
    // copy, they stay valid when the caller reuses its buffer.
    image.pixels.insert(image.pixels.end(), from, from + size_t(width) * bpp);
  }
  return image;
}

void Note(const char* name) { Recorded.calls.push_back(name); }

}  // namespace

// Taking the extreme of all four corners makes the edges independent of the order in which the
// vertices were sent.
float RecordedQuad::Left(float zoom) const { return ScreenX(*std::min_element(x, x + 4), zoom); }
float RecordedQuad::Right(float zoom) const { return ScreenX(*std::max_element(x, x + 4), zoom); }
float RecordedQuad::Top(float zoom) const { return ScreenY(*std::max_element(y, y + 4), zoom); }
float RecordedQuad::Bottom(float zoom) const { return ScreenY(*std::min_element(y, y + 4), zoom); }

void InstallGLRecorder() {
  Recorded = GLRecorder{};
  // Loading comes first so that it cannot overwrite the entries set below.
  LoadGLFunctions(kGLLoadReset);
  GLFunctionTable.glGenTextures = [](GLsizei n, GLuint* names) {
    Note("glGenTextures");
    for (GLsizei i = 0; i < n; ++i) names[i] = Recorded.nextName++;
  };
  GLFunctionTable.glDeleteTextures = [](GLsizei n, const GLuint* names) {
    Note("glDeleteTextures");
    // Zeros are left out because GL ignores name 0 when deleting.
    for (GLsizei i = 0; i < n; ++i)
      if (names[i] != 0) Recorded.deleted.push_back(names[i]);
  };
  GLFunctionTable.glBindTexture = [](GLenum, GLuint name) {
    Note("glBindTexture");
    Recorded.bound = name;
  };
  GLFunctionTable.glPixelStorei = [](GLenum parameter, GLint value) {
    Note("glPixelStorei");
    // These four unpack settings stay in force until changed, as in GL, and decide how later
    // uploads are read; other parameters are only noted as calls.
    if (parameter == 0x0CF2) Recorded.rowLength = value;
    if (parameter == 0x0CF4) Recorded.skipPixels = value;
    if (parameter == 0x0CF3) Recorded.skipRows = value;
    if (parameter == 0x0CF5) Recorded.alignment = value;
  };
  GLFunctionTable.glTexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum f,
                                    GLenum t, const void* p) {
    Note("glTexImage2D");
    Recorded.images.push_back(Capture(Recorded.bound, 0, 0, w, h, f, t, p));
  };
  GLFunctionTable.glTexSubImage2D = [](GLenum, GLint, GLint x, GLint y, GLsizei w, GLsizei h,
                                       GLenum f, GLenum t, const void* p) {
    Note("glTexSubImage2D");
    Recorded.subImages.push_back(Capture(Recorded.bound, x, y, w, h, f, t, p));
  };
  GLFunctionTable.glBegin = [](GLenum) {
    Note("glBegin");
    // The quad keeps the texture bound at this moment. Corners that are never sent stay zero.
    Recorded.current = RecordedQuad{Recorded.bound, {}, {}, {}, {}};
    Recorded.corner = 0;
  };
  GLFunctionTable.glTexCoord2f = [](GLfloat s, GLfloat t) {
    // Stored as current state, as in GL: it applies to each following vertex until the next call.
    // Neither this call nor glVertex2f is added to the call list.
    Recorded.s = s;
    Recorded.t = t;
  };
  GLFunctionTable.glVertex2f = [](GLfloat x, GLfloat y) {
    RecordedQuad& q = Recorded.current;
    // Only four corners fit; further vertices are counted but not stored.
    if (Recorded.corner < 4) {
      q.s[Recorded.corner] = Recorded.s;
      q.t[Recorded.corner] = Recorded.t;
      q.x[Recorded.corner] = x;
      q.y[Recorded.corner] = y;
    }
    ++Recorded.corner;
  };
  GLFunctionTable.glEnd = [] {
    Note("glEnd");
    Recorded.quads.push_back(Recorded.current);
  };
  GLFunctionTable.glEnable = [](GLenum) { Note("glEnable"); };
  GLFunctionTable.glDisable = [](GLenum) { Note("glDisable"); };
  GLFunctionTable.glAlphaFunc = [](GLenum, GLclampf) { Note("glAlphaFunc"); };
  GLFunctionTable.glColor4f = [](GLfloat, GLfloat, GLfloat, GLfloat) { Note("glColor4f"); };
  GLFunctionTable.glTexParameteri = [](GLenum, GLenum, GLint) { Note("glTexParameteri"); };
  GLFunctionTable.glDepthFunc = [](GLenum) { Note("glDepthFunc"); };
  GLFunctionTable.glDepthMask = [](GLboolean) { Note("glDepthMask"); };
  GLFunctionTable.glShadeModel = [](GLenum) { Note("glShadeModel"); };
  GLFunctionTable.glTexEnvi = [](GLenum, GLenum, GLint) { Note("glTexEnvi"); };
  GLFunctionTable.glBlendFunc = [](GLenum, GLenum) { Note("glBlendFunc"); };
  // The destination is left untouched, so the caller keeps whatever its buffer held; glGetIntegerv
  // below behaves the same way.
  GLFunctionTable.glReadPixels = [](GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) {
    Note("glReadPixels");
  };
  GLFunctionTable.glGetIntegerv = [](GLenum, GLint*) { Note("glGetIntegerv"); };
}
