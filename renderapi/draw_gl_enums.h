// The GL enum values the drawing primitives send, beyond those of gl_types.h. Kept in their own
// namespace so that a value another file names the same way never collides.
#pragma once

#include "renderapi/render_amiga/gl_types.h"

namespace draw_gl {

constexpr GLenum kLines = 0x0001;
constexpr GLenum kTriangles = 0x0004;
constexpr GLenum kQuads = 0x0007;
constexpr GLenum kAlphaTest = 0x0BC0;
constexpr GLenum kDither = 0x0BD0;
constexpr GLenum kUnsignedShort = 0x1403;
constexpr GLenum kFloat = 0x1406;
constexpr GLenum kRgb = 0x1907;
constexpr GLenum kTextureMagFilter = 0x2800;
constexpr GLenum kTextureMinFilter = 0x2801;
constexpr GLenum kTextureWrapS = 0x2802;
constexpr GLenum kTextureWrapT = 0x2803;
constexpr GLenum kClamp = 0x2900;
constexpr GLenum kVertexArray = 0x8074;
constexpr GLenum kColorArray = 0x8076;
constexpr GLenum kTextureCoordArray = 0x8078;
constexpr GLbitfield kDepthBufferBit = 0x0100;
constexpr GLbitfield kAllAttribBits = 0x000FFFFF;
constexpr GLbitfield kClientPixelStoreBit = 0x0001;

}  // namespace draw_gl
