// graphics.library stand-in: copying an off-screen bitmap into a window (24-bit ones also
// scaled), the vertical-blank wait and the compositing probe.
#pragma once

#include <cstdint>

struct Window;
struct BitMap;

// BltBitMapRastPort with minterm 0xC0, clipped to the window; a GL back buffer is shown by
// swapping. A 24-bit bitmap is shown as it is: copied into a software window's surface, or on a
// GL window drawn as a texture into a frame of its own, black where the picture is not, and
// swapped.
void BltBitMapRastPort(BitMap* source, int32_t sourceX, int32_t sourceY, Window* window, int32_t x,
                       int32_t y, int32_t width, int32_t height);
// A whole 24-bit bitmap shown as BltBitMapRastPort shows it, its sides multiplied by the 16.16
// scale (nearest pixel), its top left corner at x, y.
void BltBitMapScaled(BitMap* source, Window* window, int32_t x, int32_t y, int32_t fixedScale);
// SetRast with pen 0: the window's inner area black, shown (on GL a black frame, swapped).
void ClearWindowArea(Window* window);
// Sleeps until the next vertical blank, timed at the display's refresh rate (vertical_blank.h).
void WaitTOF();
// CompositeTags from the bitmap onto itself; 0 on success. This platform composites nothing,
// so the answer is a failure and the callers take their plain paths.
int32_t CompositeTags(uint32_t op, BitMap* source, BitMap* destination, uint32_t flags);
