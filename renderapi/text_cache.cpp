// Texts on the GL path: rendered once into a 32-bit canvas, uploaded as up to 4x2 tiles and
// kept among the last 16 drawn (text, font, colour and shadow must all match).
#include <algorithm>
#include <cstring>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/sterta.h"
#include "renderapi/compositor.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"

namespace compositor {

namespace {

constexpr int32_t kTextTilesAcross = 4;
constexpr int32_t kTextTileCount = 8;
constexpr size_t kTextCanvasBytes = size_t(kTextCanvasWidth) * kTextCanvasHeight * 4;
// The shadow is this grey as the screen would show it.
constexpr uint16_t kShadowGrey = ((10 >> 3) << 11) | ((10 >> 2) << 5) | (10 >> 3);

// The ELF symbol-table (PJW) hash of the text's bytes.
uint32_t HashText(const char* text) {
  uint32_t hash = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    hash = (hash << 4) + *p;
    const uint32_t high = hash & 0xF0000000u;
    if (high != 0) hash ^= high >> 24;
    hash &= ~high;
  }
  return hash;
}

// 4 bytes a pixel laid out so that memory holds R, G, B, A on this little-endian host, as the
// GL_RGBA / GL_UNSIGNED_BYTE upload reads it; named colours are opaque.
KanwaPixelFormat MakeTextCanvasFormat() {
  KanwaPixelFormat format{};
  format.SetLayout(4, 0, 8, 8, 8, 16, 8, 24, 8);
  format.alphaByte = 255;
  format.Prepare();
  return format;
}

uint32_t CanvasColour(const KanwaPixelFormat& format, uint16_t rgb565) {
  uint8_t rgba[4];
  ExpandPixel(rgb565, rgba);
  return format.MapRgb(rgba[0], rgba[1], rgba[2], 255);
}

void TextHook(const KanwaFont* font, int32_t x, int32_t y, const char* text, uint32_t colour) {
  DrawTextGL(font, x, y, text, colour, 0);
}

// Tile 0 exists whenever the entry was uploaded.
void DeleteEntryTextures(TextCacheEntry& entry) {
  if (entry.textures[0] == 0) return;
  GLFunctionTable.glDeleteTextures(kTextTileCount, entry.textures);
  memset(entry.textures, 0, sizeof entry.textures);
}

bool Matches(const TextCacheEntry& entry, uint32_t hash, const KanwaFont* font, uint16_t colour,
             uint8_t shadow, const char* text, size_t length) {
  return entry.text != nullptr && entry.hash == hash && entry.font == font &&
         entry.colour == colour && entry.shadow == shadow && entry.textLength == length &&
         memcmp(entry.text, text, length) == 0;
}

// The least recently drawn entry (the first of equal stamps).
TextCacheEntry& OldestEntry() {
  TextCacheEntry* oldest = &Compositor.textCache[0];
  for (TextCacheEntry& entry : Compositor.textCache)
    if (entry.stamp < oldest->stamp) oldest = &entry;
  return *oldest;
}

void UploadTextTiles(TextCacheEntry& entry) {
  const int32_t tileWidth = std::min(entry.textureWidth, kSpriteTileSide);
  const int32_t tileHeight = std::min(entry.textureHeight, kSpriteTileSide);
  GLFunctionTable.glPixelStorei(kGlUnpackAlignment, 4);
  GLFunctionTable.glPixelStorei(kGlUnpackRowLength, entry.textureWidth);
  for (int32_t i = 0; i * kSpriteTileSide < entry.areaHeight; ++i) {
    for (int32_t j = 0; j * kSpriteTileSide < entry.areaWidth; ++j) {
      GLuint& name = entry.textures[i * kTextTilesAcross + j];
      GLFunctionTable.glGenTextures(1, &name);
      GLFunctionTable.glBindTexture(kGlTexture2D, name);
      SetTileTextureParameters();
      GLFunctionTable.glPixelStorei(kGlUnpackSkipPixels, kSpriteTileSide * j);
      GLFunctionTable.glPixelStorei(kGlUnpackSkipRows, kSpriteTileSide * i);
      GLFunctionTable.glTexImage2D(kGlTexture2D, 0, GLint(kGlRgba), tileWidth, tileHeight, 0,
                                   kGlRgba, kGlUnsignedByte, Compositor.textCanvasBlock);
    }
  }
  GLFunctionTable.glPixelStorei(kGlUnpackRowLength, 0);
  GLFunctionTable.glPixelStorei(kGlUnpackSkipPixels, 0);
  GLFunctionTable.glPixelStorei(kGlUnpackSkipRows, 0);
}

// Renders the text into the canvas (the shadow first, one pixel right and down) and uploads
// it. Measured with the spacing it is drawn with; what passes the canvas is cut off.
void RenderEntry(TextCacheEntry& entry, const KanwaFont* font, const char* text) {
  if (Compositor.textCanvasBlock == nullptr)
    Compositor.textCanvasBlock = static_cast<uint32_t*>(Sterta::Alloc(kTextCanvasBytes));
  static const KanwaPixelFormat format = MakeTextCanvasFormat();
  Kanwa& canvas = Compositor.textCanvas;
  canvas.Reset();
  canvas.charSpacing = -1;
  const int32_t width = canvas.TextWidth(font, text);
  const int32_t height = canvas.TextHeight(font, text);
  entry.areaWidth = int32_t(std::min<int64_t>(int64_t(width) + 1, kTextCanvasWidth));
  entry.areaHeight = int32_t(std::min<int64_t>(int64_t(height) + 1, kTextCanvasHeight));
  entry.textureWidth = PowerOfTwoAtLeast(entry.areaWidth, kTextCanvasWidth);
  entry.textureHeight = PowerOfTwoAtLeast(entry.areaHeight, kTextCanvasHeight);
  canvas.Attach(Compositor.textCanvasBlock, entry.textureWidth, entry.textureHeight,
                entry.textureWidth * 4, format);
  memset(Compositor.textCanvasBlock, 0, size_t(entry.textureWidth) * entry.textureHeight * 4);
  if (entry.shadow != 0) {
    canvas.textColour = CanvasColour(format, kShadowGrey);
    canvas.tagSwitch = 2;
    canvas.DrawText(font, 1, 1, text);
  }
  canvas.textColour = CanvasColour(format, uint16_t(entry.colour));
  canvas.tagSwitch = 1;
  canvas.DrawText(font, 0, 0, text);
  UploadTextTiles(entry);
}

// One quad per tile of the text's area, one pixel up and left of (x, y), without the zoom.
void DrawEntry(const TextCacheEntry& entry, int32_t x, int32_t y) {
  const float tileWidth = float(std::min(entry.textureWidth, kSpriteTileSide));
  const float tileHeight = float(std::min(entry.textureHeight, kSpriteTileSide));
  BeginCompositorQuads();
  for (int32_t i = 0; i * kSpriteTileSide < entry.areaHeight; ++i) {
    for (int32_t j = 0; j * kSpriteTileSide < entry.areaWidth; ++j) {
      const int32_t coveredWidth =
          std::min(entry.areaWidth, kSpriteTileSide * (j + 1)) - kSpriteTileSide * j;
      const int32_t coveredHeight =
          std::min(entry.areaHeight, kSpriteTileSide * (i + 1)) - kSpriteTileSide * i;
      const float x0 = float(int64_t(x) + kSpriteTileSide * j - 1);
      const float y0 = float(int64_t(y) + kSpriteTileSide * i - 1);
      DrawScreenQuad(entry.textures[i * kTextTilesAcross + j], 0.0f, 0.0f,
                     float(coveredWidth) / tileWidth, float(coveredHeight) / tileHeight, x0, y0,
                     x0 + float(coveredWidth), y0 + float(coveredHeight), 1.0f);
    }
  }
  EndCompositorQuads();
}

}  // namespace

void ReleaseTextCache() {
  for (TextCacheEntry& entry : Compositor.textCache) {
    DeleteEntryTextures(entry);
    Sterta::Free(entry.text);
    entry = TextCacheEntry{};
  }
  Compositor.textStamp = 0;
  Sterta::Free(Compositor.textCanvasBlock);
  Compositor.textCanvasBlock = nullptr;
}

void ResetTextCache() {
  for (TextCacheEntry& entry : Compositor.textCache) {
    Sterta::Free(entry.text);
    entry = TextCacheEntry{};
  }
  Compositor.textStamp = 0;
  Sterta::Free(Compositor.textCanvasBlock);
  Compositor.textCanvasBlock = nullptr;
  Compositor.textCanvas = Kanwa{};
}

void InstallGLTextHook(bool on) { KanwaGlTextHook = on ? TextHook : nullptr; }

}  // namespace compositor

using namespace compositor;

void DrawTextGL(const KanwaFont* font, int32_t x, int32_t y, const char* text, uint32_t colour,
                int32_t shadow) {
  if (IsSoftwareRenderer() || text == nullptr || text[0] == 0) return;
  if (font == nullptr) font = BuiltinFont();
  ForgetBoundTexture();
  const uint16_t colour565 = uint16_t(colour);
  const uint8_t shadowFlag = shadow != 0 ? 1 : 0;
  const uint32_t hash = HashText(text);
  const size_t length = strlen(text);
  TextCacheEntry* entry = nullptr;
  for (TextCacheEntry& candidate : Compositor.textCache)
    if (Matches(candidate, hash, font, colour565, shadowFlag, text, length)) entry = &candidate;
  const uint32_t stamp = ++Compositor.textStamp;
  if (entry == nullptr) {
    entry = &OldestEntry();
    DeleteEntryTextures(*entry);
    Sterta::Free(entry->text);
    entry->text = static_cast<char*>(Sterta::Alloc(length + 1));
    memcpy(entry->text, text, length + 1);
    entry->textLength = length;
    entry->font = font;
    entry->hash = hash;
    entry->colour = colour565;
    entry->shadow = shadowFlag;
    RenderEntry(*entry, font, text);
  }
  entry->stamp = stamp;
  DrawEntry(*entry, x, y);
}
