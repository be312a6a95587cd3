// The game's 3D font: short texts drawn over the 3D scene (captions, timers) by game objects in
// their after-3D drawing, in screen pixels. The font object belongs to the interface; until the
// interface loads its ".fnt" font, the stand-in (font3d_standin.cpp) draws with the built-in
// bitmap font at its one size, and tests may record the calls instead.
#pragma once

#include <cstdint>

class Font3D {
 public:
  // colour 0xAARRGGBB (-1 opaque white); flags is passed as 0 by every caller. (x, y) is the
  // top left of the text.
  static void DrawText(Font3D* font, const char* text, int32_t x, int32_t y, uint32_t colour,
                       int32_t flags, float scale);
  // As DrawText with the text centred on x.
  static void DrawTextCentered(int32_t x, int32_t y, float scale, Font3D* font, const char* text,
                               uint32_t colour, int32_t flags);
};

// The interface's font object (null until the interface has one; the calls accept null).
extern Font3D* GameFont3D;

// One recorded call; centred tells DrawTextCentered from DrawText.
struct Font3DCall {
  const char* text;
  int32_t x, y;
  uint32_t colour;
  float scale;
  bool centred;
};
// Tests: while set, every call is handed here and nothing is drawn. Null (and the state reset)
// draws again.
using Font3DRecorder = void (*)(const Font3DCall& call);
void SetFont3DRecorder(Font3DRecorder recorder);
