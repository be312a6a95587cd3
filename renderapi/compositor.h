// The GL 2D compositor: on the GL path sprite frames, texts and the background are textures
// drawn as screen-aligned quads; on the software path nothing here draws (the sprite, text and
// background code writes the frame buffer itself), but sprites still take their slots.
#pragma once

#include <cstddef>
#include <cstdint>

struct Kanwa;
struct KanwaFont;

constexpr int32_t kSpriteSlotCount = 5000;
// A frame is covered by up to 4x4 tiles of 256x256; larger frames are cut to 1024x1024.
constexpr int32_t kSpriteTileSide = 256;
constexpr int32_t kSpriteTilesAcross = 4;
constexpr int32_t kSpriteFrameMaxSide = kSpriteTileSide * kSpriteTilesAcross;
constexpr int32_t kTexturesPerFrame = kSpriteTilesAcross * kSpriteTilesAcross;
// Texts are rendered into a canvas of this size; larger texts are cut to it.
constexpr int32_t kTextCanvasWidth = 1024;
constexpr int32_t kTextCanvasHeight = 512;
constexpr int32_t kTextCacheEntries = 16;

// A part of a frame, in frame pixels.
struct SpriteSourceRect {
  int32_t x, y, width, height;
};

// Called by the video start, after ReleaseCompositor; installs the canvas's GL text path on
// the GL renderer.
void InitCompositor();
// Drops every GL texture made here and the text canvas; the slots survive, and their frames are
// uploaded again on their next draw.
void ReleaseCompositor();

// A slot for a "spr1" block of blockBytes bytes (frame data is read only inside it); -1 with
// "ERROR: ran out of sprite slots!\n" on standard error when all are taken.
int32_t AllocSpriteSlot(const void* spriteHeader, size_t blockBytes);
// Indices outside 0..4999 (-1 included) are ignored.
void FreeSpriteSlot(int32_t index);
void DropSpriteSlotTextures(int32_t index);
// A slot of one opaque frame holding a copy of the canvas's RGB565 pixels (cut to
// 1024x1024), so it can be uploaded again after ReleaseCompositor; -1 when no slot is free or
// the canvas is not 16-bit.
int32_t CreateSpriteSlotFromPixels(const Kanwa* canvas);
// Draws a frame with its top-left at screen (x, y); a source rectangle draws only that part of
// the frame, its top-left at (x, y). Nothing on the software renderer, for an unknown slot or
// frame, or for a frame whose data does not fit its block.
void DrawSpriteFrame(int32_t slot, int32_t x, int32_t y, int32_t frame,
                     const SpriteSourceRect* source);

// Draws a text (colour RGB565, optionally with a drop shadow) from the text cache, rendering it
// when it is not among the last 16 drawn. Nothing on the software renderer.
void DrawTextGL(const KanwaFont* font, int32_t x, int32_t y, const char* text, uint32_t colour,
                int32_t shadow);

// Draws the visible 640x480 part of the current background (renderapi/background_picture.h)
// through the ring of 30 cell textures. Nothing on the software renderer.
void DrawBackgroundGL();
// The next background draw uploads every visible cell.
void ResetBackgroundDrawCache();
// Sprites and background are scaled by the zoom about the screen centre; texts are not.
void SetBackgroundZoom(float zoom);
int32_t CompositorNoOp(int32_t value);
int32_t IsSoftwareRendererCompositor();

// Copies the GL picture of the current frame (what the next present shows) into a 640x480
// RGB565 buffer of 1,280 bytes a row, top row first, scaled when the display has another size.
// Nothing on the software renderer.
void GrabScreen(uint16_t* destination);
