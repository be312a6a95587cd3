// KanwaFont: 256 glyph images, one per byte value of 8-bit text, loaded from "CZC1" files.
#pragma once

#include <cstdint>

#include "core/gr2d/kanwa/kanwa_image.h"

class DStream;

// The largest glyph side a loaded font may have: no canvas of the game comes near it (the
// screen is 640x480), and it keeps every glyph rectangle far inside 32-bit coordinates.
constexpr int32_t kMaxGlyphSide = 4096;

struct KanwaFont {
  KanwaImage* glyphs[256];  // null: the character has no glyph
  uint8_t* data;            // all glyph records of a loaded font (Sterta); null when built in

  void Init();
  void Free();
  int32_t GlyphWidth(uint8_t character) const;
  // Height of the space glyph, else of the first glyph; 0 without glyphs.
  int32_t LineHeight() const;
  int32_t FirstGlyphHeight() const;
  // Replaces the font with a "CZC1" file read from the stream. Every glyph record must lie
  // inside the file's glyph block and measure at most kMaxGlyphSide each way; a font that
  // breaks this is a fatal error.
  void LoadCzc1(DStream& stream);
};

// The 6x8 mask font built into the program (ink 15, key 0); static data, never freed.
KanwaFont* BuiltinFont();
