// graphics.library stand-in: copying an off-screen bitmap into a window, the vertical-blank
// wait and the compositing probe.
#pragma once

#include <cstdint>

struct Window;
struct BitMap;

// BltBitMapRastPort with minterm 0xC0; a GL back buffer is shown by swapping.
void BltBitMapRastPort(BitMap* source, int32_t sourceX, int32_t sourceY, Window* window, int32_t x,
                       int32_t y, int32_t width, int32_t height);
// Sleeps until the next vertical blank, timed at the display's refresh rate (vertical_blank.h).
void WaitTOF();
// CompositeTags from the bitmap onto itself; 0 on success. This platform composites nothing,
// so the answer is a failure and the callers take their plain paths.
int32_t CompositeTags(uint32_t op, BitMap* source, BitMap* destination, uint32_t flags);
