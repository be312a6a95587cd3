// Kanwa: a 2D canvas over pixels that somebody else owns, with origin, clip and text state.
#pragma once

#include <cstdint>

#include "core/gr2d/kanwa/colour_table.h"
#include "core/gr2d/kanwa/kanwa_image.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/log.h"

struct KanwaFont;

struct Kanwa {
  int32_t width, height;
  int32_t pitch;             // bytes from one row to the next
  int32_t originX, originY;  // added to every coordinate a drawing operation gets
  // Inclusive, in surface coordinates; right < left or bottom < top is empty.
  int32_t clipLeft, clipTop, clipRight, clipBottom;
  uint8_t* pixels;  // row 0; not owned
  KanwaPixelFormat format;
  uint32_t textColour;
  int32_t charSpacing;
  int32_t lineSpacing;
  int32_t glyphMode;  // non-zero: glyphs are masks in textColour; 0: colour-keyed images
  int32_t tagSwitch;  // 0 tags are text, 1 tags set the colour, 2+ tags are dropped
  KanwaFont* font;    // not owned

  // Set-up and pixel access (canvas.cpp).
  void Reset();
  // Keeps spacing, glyph mode, tag switch and font, so Reset comes first.
  void Attach(void* pixelMemory, int32_t w, int32_t h, int32_t rowPitch,
              const KanwaPixelFormat& pixelFormat);
  void SetClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  bool ClipEmpty() const { return clipRight < clipLeft || clipBottom < clipTop; }
  uint32_t GetPixel(int32_t x, int32_t y) const;
  void PutPixel(int32_t x, int32_t y, uint32_t value);
  uint8_t* Row(int32_t y) const { return pixels + int64_t(y) * pitch; }

  // Rectangles and images (blit.cpp). Operations whose span is missing for the canvas's
  // pixel size draw nothing.
  void Clear(uint32_t value);
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value);
  void RemapRect(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table);
  // The image block must hold KanwaImage::BlockBytes(w, h, bytesPerPixel) bytes.
  void GetImage(int32_t x, int32_t y, int32_t w, int32_t h, KanwaImage* image) const;
  void PutImage(int32_t x, int32_t y, const KanwaImage* image);
  void PutImageKeyed(int32_t x, int32_t y, const KanwaImage* image);
  void PutImageMask(int32_t x, int32_t y, const KanwaImage* image, uint32_t colour);
  // Source coordinates are surface coordinates of the source canvas.
  void CopyRegion(int32_t x, int32_t y, const Kanwa& source, int32_t sx, int32_t sy, int32_t w,
                  int32_t h);

  // line.cpp
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

  // Text (text.cpp).
  void DrawText(const KanwaFont* textFont, int32_t x, int32_t y, const char* text);
  // At most 1022 characters; drawn with the canvas's font and textColour.
  void Printf(int32_t x, int32_t y, const char* fmt, ...) QUARNEL_PRINTF(4, 5);
  int32_t TextWidth(const KanwaFont* textFont, const char* text) const;
  int32_t TextHeight(const KanwaFont* textFont, const char* text) const;
};

// The GL renderer's text path; while set, Kanwa::Printf hands its text here (with the origin
// added) instead of drawing into the canvas. Null on the software renderer.
using KanwaTextHook = void (*)(const KanwaFont* font, int32_t x, int32_t y, const char* text,
                               uint32_t colour);
extern constinit KanwaTextHook KanwaGlTextHook;
