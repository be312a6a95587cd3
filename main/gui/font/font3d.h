// The 3D fonts: glyph rectangles on a texture, drawn as coloured, scaled textured rectangles in
// the 3D passes; the interface's message font "3d_msg" (captions, floating texts) and the main
// menu's fonts. A font is two sets of files of the common data file, each a texture ".3df" and
// a ".fnt" of 256 records of four little-endian int32 (x, y, w, h on the texture): the primary
// "<name>_1", and the second of the language (LanguageNumber, when 2 or more), whose glyphs win.
#pragma once

#include <cstdint>

struct Font3DGlyph {
  int32_t x, y, w, h;  // texels; w <= 0: no glyph
  int32_t texture;     // the slot holding it, -1 none
};

constexpr int32_t kFont3DFileBytes = 256 * 4 * 4;

class Font3D {
 public:
  Font3D();
  // Missing glyph files are fatal failed assertions (the primary's names the file).
  void Load(const char* name, int32_t textureWidth, int32_t textureHeight, int32_t spacing);
  // Gives back the two textures; the caller deletes the object.
  void Free();
  // spacing + w; the blank: spacing + half the width of 'w'.
  float GlyphAdvance(int32_t character) const;
  float TextWidth(const char* text) const;
  // colour: a vertex colour word of the active back end (-1 white). With inPlace the glyph
  // grows about its own centre and the advance stays unscaled; without it the glyph and the
  // advance (truncated) scale from the left. y lies three quarters of a glyph below its top.
  float DrawGlyph(int32_t character, uint32_t colour, int32_t inPlace, float x, float y,
                  float scale);
  void DrawText(const char* text, uint32_t colour, int32_t inPlace, float x, float y, float scale);
  // Centred on centreX: the unscaled width with inPlace, else the scaled one.
  void DrawTextCentered(const char* text, uint32_t colour, int32_t inPlace, float centreX, float y,
                        float scale);

  int32_t textureWidth = 0, textureHeight = 0;
  int32_t primaryTexture = -1, secondTexture = -1;
  int32_t spacing = 0;
  Font3DGlyph glyphs[256];
};

// The primary or second ("second" 1) file names of a font for a language, ".3df" or ".fnt".
void Font3DFileName(char* out, int32_t capacity, const char* name, int32_t language, int32_t second,
                    const char* extension);

// Tests see the texts a 3D font draws: while a hook is installed, DrawText and
// DrawTextCentered hand it their arguments instead of drawing.
using Font3DTextHook = void (*)(const Font3D& font, const char* text, uint32_t colour,
                                int32_t inPlace, float x, float y, float scale, bool centred);
void SetFont3DTextHook(Font3DTextHook hook);
