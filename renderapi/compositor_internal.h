// The compositor's one state record and the pieces its files share: the quad drawing, the
// tile texture set-up and the GL values the engine's GL header does not carry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/gr2d/kanwa/kanwa.h"
#include "renderapi/background_picture.h"
#include "renderapi/compositor.h"
#include "renderapi/render_amiga/gl_types.h"

namespace compositor {

constexpr GLenum kGlQuads = 0x0007;
constexpr GLenum kGlGreater = 0x0204;
constexpr GLenum kGlFront = 0x0404;
constexpr GLenum kGlBack = 0x0405;
constexpr GLenum kGlAlphaTest = 0x0BC0;
constexpr GLenum kGlViewport = 0x0BA2;
constexpr GLenum kGlDrawBuffer = 0x0C01;
constexpr GLenum kGlReadBuffer = 0x0C02;
constexpr GLenum kGlUnpackRowLength = 0x0CF2;
constexpr GLenum kGlUnpackSkipRows = 0x0CF3;
constexpr GLenum kGlUnpackSkipPixels = 0x0CF4;
constexpr GLenum kGlUnpackAlignment = 0x0CF5;
constexpr GLenum kGlPackRowLength = 0x0D02;
constexpr GLenum kGlPackAlignment = 0x0D05;
constexpr GLenum kGlRgb = 0x1907;
constexpr GLenum kGlUnsignedShort565 = 0x8363;
constexpr GLenum kGlTextureMagFilter = 0x2800;
constexpr GLenum kGlTextureMinFilter = 0x2801;
constexpr GLenum kGlTextureWrapS = 0x2802;
constexpr GLenum kGlTextureWrapT = 0x2803;
constexpr GLenum kGlClamp = 0x2900;

// 5- and 6-bit channel levels expanded to 8 bits (i x 255 / 31 and i x 255 / 63).
struct ExpansionTables {
  uint8_t five[32];
  uint8_t six[64];
};
constexpr ExpansionTables MakeExpansionTables() {
  ExpansionTables t{};
  for (int i = 0; i < 32; ++i) t.five[i] = uint8_t(i * 255 / 31);
  for (int i = 0; i < 64; ++i) t.six[i] = uint8_t(i * 255 / 63);
  return t;
}
inline constexpr ExpansionTables kExpand = MakeExpansionTables();

// An RGB565 pixel as R, G, B, A bytes in memory (what GL_RGBA / GL_UNSIGNED_BYTE reads).
inline void ExpandPixel(uint16_t pixel, uint8_t* rgba) {
  rgba[0] = kExpand.five[pixel >> 11];
  rgba[1] = kExpand.six[(pixel >> 5) & 63];
  rgba[2] = kExpand.five[pixel & 31];
  rgba[3] = 255;
}

struct SpriteSlot {
  int32_t frameCount = 0;
  const uint8_t* header = nullptr;      // the "spr1" block; frame offsets count from it
  const uint8_t* frameTable = nullptr;  // header + 12: per frame a data offset and a frame word
  size_t blockBytes = 0;                // frame data is read only inside the block
  GLuint* textures = nullptr;           // kTexturesPerFrame names per frame; null = free slot
  uint8_t* ownedBlock = nullptr;        // slots made from a canvas: the block they hold; else null
  bool warned = false;                  // a frame of this slot was refused and said so once
};

constexpr uint32_t kNoTextColour = 0xFF00FF00u;

struct TextCacheEntry {
  GLuint textures[8] = {};  // tiles of 256x256, 4 across and 2 down
  const KanwaFont* font = nullptr;
  uint32_t hash = 0;
  uint32_t stamp = 0;
  uint32_t colour = kNoTextColour;        // RGB565; the initial value matches no colour
  int32_t areaWidth = 0, areaHeight = 0;  // text size + 1, cut to the canvas
  int32_t textureWidth = 0, textureHeight = 0;
  uint8_t shadow = 0;
  char* text = nullptr;  // the text itself (heap), compared on every lookup
  size_t textLength = 0;
};

constexpr int32_t kRingCell = 128;
constexpr int32_t kRingColumns = 6;
constexpr int32_t kRingRows = 5;
constexpr int32_t kRingTextures = kRingColumns * kRingRows;
constexpr size_t kRingScratchBytes = 33800;

struct BackgroundRing {
  GLuint textures[kRingTextures] = {};
  // The uploaded window: its first cell column and row, and the same in background pixels;
  // -1 and -1000 when nothing is held, so the next draw uploads every visible cell.
  int32_t heldColumn = -1, heldRow = -1;
  int32_t heldX = -1000, heldY = -1000;
  uint16_t* scratch = nullptr;  // one 128x128 cell, rows 256 bytes apart (heap)
  BackgroundPicture picture;
  bool hasPicture = false;
  int32_t scrollX = 0, scrollY = 0;
  bool Holding() const { return heldX != -1000; }
};

struct CompositorState {
  SpriteSlot slots[kSpriteSlotCount];
  TextCacheEntry textCache[kTextCacheEntries];
  uint32_t textStamp = 0;
  uint32_t* textCanvasBlock = nullptr;  // kTextCanvasWidth x kTextCanvasHeight pixels (heap)
  Kanwa textCanvas = {};
  BackgroundRing ring;
  float zoom = 1.0f;
};
extern CompositorState Compositor;

// The compositor binds textures of its own, so the texture slot bound last must be bound again
// by the next BindTexture. Unlike BindTexture(-1) this leaves GL_TEXTURE_2D as it is: the
// textured mode the draw sets next needs it on, and switching it off and on for every sprite
// costs Mesa a change of fragment program each time.
void ForgetBoundTexture();
// Nearest filtering and clamping for the texture bound now.
void SetTileTextureParameters();
// The sprite states (textured smooth mode, opaque blend, no depth write or test, alpha test
// above 0.1, white) pushed and set, and popped again.
void BeginCompositorQuads();
void EndCompositorQuads();
// One GL_QUADS of texture `name` over the screen rectangle (x0, y0)-(x1, y1); `zoom` scales
// about the screen centre.
void DrawScreenQuad(GLuint name, float s0, float t0, float s1, float t1, float x0, float y0,
                    float x1, float y1, float zoom);

// The smallest power of two not below n (n >= 1), and at most `limit`.
int32_t PowerOfTwoAtLeast(int32_t n, int32_t limit);

// Per-file parts of the reset and release.
void ReleaseSpriteSlotTextures();
void ResetSpriteSlots();
void ReleaseTextCache();
void ResetTextCache();
void InstallGLTextHook(bool on);
void CreateBackgroundRing();
void ReleaseBackgroundRing();
void ResetBackgroundRing();

// The visible cells of the ring as screen quads, at the scroll and zoom set now.
void DrawBackgroundCells(int32_t firstColumn, int32_t firstRow);
// The cells through the framebuffer-object copy (drawn into it again when anything they are drawn
// under changed); false when the driver has no framebuffer objects or the cells leave part of the
// screen uncovered, and the caller draws them itself.
bool DrawCachedBackground(int32_t firstColumn, int32_t firstRow);
void ForgetCachedBackground();
// Whether the last background came from the copy (for the tests).
bool CachedBackgroundHeld();
void ReleaseBackgroundCache();
void ResetBackgroundCache();

}  // namespace compositor
