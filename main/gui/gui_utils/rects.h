// Rectangle tests and sprite frames placed in rectangles. Rectangles are left, top, right,
// bottom with their edges inside; halves are truncated towards zero.
#pragma once

#include <cstdint>

#include "core/ozz_amiga/port.h"

class Sprite;

int32_t PointInRect(const PortRect& rect, int32_t x, int32_t y);
// Where a w x h picture lies centred in the rectangle.
void CentreInRect(const PortRect& rect, int32_t w, int32_t h, int32_t* x, int32_t* y);
// The frame centred in the rectangle (a frame the sprite lacks: as one of size 0). Nothing for
// a null sprite.
void DrawFrameCentredInRect(const PortRect& rect, const Sprite* sprite, int32_t frame);
void DrawShadowCentredInRect(const PortRect& rect, const Sprite* sprite, int32_t frame);
// The frame centred on (x, y); a frame the sprite lacks goes to (x, y).
void DrawFrameCentredAt(const Sprite* sprite, int32_t x, int32_t y, int32_t frame);
