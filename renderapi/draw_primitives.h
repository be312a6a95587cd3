// The drawing surface of the render interface: the triangle batch and its flushes, the screen
// rectangles, the background's depth in the GL depth buffer and the render side of the
// projected shadows. Each has its own header; this one gathers them for their callers.
#pragma once

#include "renderapi/background_depth.h"
#include "renderapi/screen_rects.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/triangle_batch.h"
