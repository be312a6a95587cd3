// The background's drawn cells kept in a framebuffer object while the ring, scroll, zoom,
// viewport and matrices hold, and copied to the screen each frame: on llvmpipe a blit between
// matching formats is a copy of rows, where drawing the cells fills every pixel through the
// texturing code.
#include <algorithm>
#include <cstring>

#include "platform/minigl_procs.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"

namespace compositor {

namespace {

constexpr int32_t kCopyWidth = 640, kCopyHeight = 480;
constexpr GLenum kGlFramebuffer = 0x8D40;
constexpr GLenum kGlReadFramebuffer = 0x8CA8;
constexpr GLenum kGlColorAttachment0 = 0x8CE0;
constexpr GLenum kGlFramebufferComplete = 0x8CD5;
constexpr GLbitfield kGlColorBufferBit = 0x4000;
constexpr GLenum kGlScissorTest = 0x0C11;
constexpr GLenum kGlModelviewMatrix = 0x0BA6;
constexpr GLenum kGlProjectionMatrix = 0x0BA7;
constexpr GLenum kGlMatrixModeQuery = 0x0BA0;
constexpr GLenum kGlFrontFaceMode = 0x0B46;
constexpr GLenum kGlCw = 0x0900;
constexpr GLenum kGlCcw = 0x0901;
constexpr GLenum kGlProjection = 0x1701;

struct FramebufferFunctions {
  void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
  void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                          GLenum) = nullptr;
};

// What the cached picture was drawn under; a frame under anything else draws it again.
struct CacheKey {
  int32_t scrollX = 0, scrollY = 0;
  int32_t firstColumn = 0, firstRow = 0;
  float zoom = 0.0f;
  GLint viewport[4] = {};
  GLfloat modelview[16] = {};
  GLfloat projection[16] = {};
  GLint matrixMode = 0;
  bool operator==(const CacheKey&) const = default;
};

struct BackgroundCache {
  int32_t state = 0;                   // 0 not tried in this context, 1 usable, -1 unusable
  const GLContext* context = nullptr;  // the context the objects belong to
  FramebufferFunctions gl;
  GLuint framebuffer = 0, texture = 0;
  int32_t width = 0, height = 0;
  bool filled = false;
  CacheKey key;
};
constinit BackgroundCache cache;

template <typename Function>
bool Resolve(Function& pointer, const char* name) {
  pointer = reinterpret_cast<Function>(MiniGLProcAddress(name));
  return pointer != nullptr;
}

// The extension word is checked, not the entry points: a GL library hands out a pointer for any
// name. Setting the environment variable GL_ARB_framebuffer_object=0 turns the cache off.
bool LoadFramebufferFunctions() {
  const char* extensions =
      reinterpret_cast<const char*>(GLFunctionTable.glGetString(kGlExtensions));
  if (!HasGLExtension(extensions, "GL_ARB_framebuffer_object")) return false;
  FramebufferFunctions& gl = cache.gl;
  return Resolve(gl.genFramebuffers, "glGenFramebuffers") &&
         Resolve(gl.deleteFramebuffers, "glDeleteFramebuffers") &&
         Resolve(gl.bindFramebuffer, "glBindFramebuffer") &&
         Resolve(gl.framebufferTexture2D, "glFramebufferTexture2D") &&
         Resolve(gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
         Resolve(gl.blitFramebuffer, "glBlitFramebuffer");
}

// Objects of a context that has closed went with it; its entry points may be gone too.
void DeleteCacheObjects() {
  const bool live = cache.context != nullptr && cache.context == Display.context;
  if (live && cache.framebuffer != 0) cache.gl.deleteFramebuffers(1, &cache.framebuffer);
  if (live && cache.texture != 0) GLFunctionTable.glDeleteTextures(1, &cache.texture);
  cache.framebuffer = cache.texture = 0;
  cache.width = cache.height = 0;
  cache.filled = false;
}

// BGRA bytes: a window's 8-bit colour buffer has that order, and an unsized texture takes the
// format of its data, so the blit stays a plain copy.
bool CreateCacheObjects(int32_t width, int32_t height) {
  DeleteCacheObjects();
  ForgetBoundTexture();
  GLFunctionTable.glGenTextures(1, &cache.texture);
  GLFunctionTable.glBindTexture(kGlTexture2D, cache.texture);
  SetTileTextureParameters();
  GLFunctionTable.glTexImage2D(kGlTexture2D, 0, GLint(kGlRgba), width, height, 0, kGlBgra,
                               kGlUnsignedByte, nullptr);
  GLFunctionTable.glBindTexture(kGlTexture2D, 0);
  cache.gl.genFramebuffers(1, &cache.framebuffer);
  cache.gl.bindFramebuffer(kGlFramebuffer, cache.framebuffer);
  cache.gl.framebufferTexture2D(kGlFramebuffer, kGlColorAttachment0, kGlTexture2D, cache.texture,
                                0);
  const bool complete = cache.gl.checkFramebufferStatus(kGlFramebuffer) == kGlFramebufferComplete;
  cache.gl.bindFramebuffer(kGlFramebuffer, 0);
  if (!complete) {
    DeleteCacheObjects();
    return false;
  }
  cache.width = width;
  cache.height = height;
  return true;
}

bool Usable() {
  if (cache.context != Display.context) {
    DeleteCacheObjects();
    cache = BackgroundCache{};
    cache.context = Display.context;
  }
  if (cache.state == 0)
    cache.state = cache.context != nullptr && LoadFramebufferFunctions() ? 1 : -1;
  return cache.state == 1;
}

// A cell at column c starts at c x 128 - scroll; the ring's window and the background both
// have to reach past every screen edge.
bool CellsCoverScreen(const CacheKey& key) {
  const BackgroundPicture& p = Compositor.ring.picture;
  const int64_t left = std::max<int64_t>(0, int64_t(key.firstColumn) * kRingCell) - key.scrollX;
  const int64_t top = std::max<int64_t>(0, int64_t(key.firstRow) * kRingCell) - key.scrollY;
  const int64_t right =
      std::min<int64_t>(p.width, int64_t(key.firstColumn + kRingColumns) * kRingCell) - key.scrollX;
  const int64_t bottom =
      std::min<int64_t>(p.height, int64_t(key.firstRow + kRingRows) * kRingCell) - key.scrollY;
  return left <= 0 && top <= 0 && right >= kCopyWidth && bottom >= kCopyHeight;
}

// Only where a screen pixel is a background pixel: the quads' edges then lie between pixel
// centres and each centre samples the middle of a texel, so drawing upside down changes no
// pixel. Scaled views (a zoom, a larger window) draw the cells as before.
bool OneToOne(const CacheKey& key) {
  return key.zoom == 1.0f && key.viewport[2] == kCopyWidth && key.viewport[3] == kCopyHeight;
}

CacheKey CurrentKey(int32_t firstColumn, int32_t firstRow) {
  CacheKey key;
  key.scrollX = Compositor.ring.scrollX;
  key.scrollY = Compositor.ring.scrollY;
  key.firstColumn = firstColumn;
  key.firstRow = firstRow;
  key.zoom = Compositor.zoom;
  GLFunctionTable.glGetIntegerv(kGlViewport, key.viewport);
  GLFunctionTable.glGetFloatv(kGlModelviewMatrix, key.modelview);
  GLFunctionTable.glGetFloatv(kGlProjectionMatrix, key.projection);
  GLFunctionTable.glGetIntegerv(kGlMatrixModeQuery, &key.matrixMode);
  return key;
}

// The cells drawn into the framebuffer object as into the window, but upside down (the front
// face turned with them): the window's rows are stored from the top and the object's from the
// bottom, so a blit that turns them back is a copy of rows in the same order for llvmpipe.
void DrawCellsUpsideDown(const CacheKey& key) {
  const GLFunctionPointers& gl = GLFunctionTable;
  GLfloat flipped[16];
  memcpy(flipped, key.projection, sizeof flipped);
  for (int32_t column = 0; column < 4; ++column) flipped[column * 4 + 1] = -flipped[column * 4 + 1];
  GLint frontFace = 0;
  gl.glGetIntegerv(kGlFrontFaceMode, &frontFace);
  gl.glFrontFace(frontFace == GLint(kGlCcw) ? kGlCw : kGlCcw);
  gl.glMatrixMode(kGlProjection);
  gl.glPushMatrix();
  gl.glLoadMatrixf(flipped);
  gl.glViewport(0, 0, key.viewport[2], key.viewport[3]);
  DrawBackgroundCells(key.firstColumn, key.firstRow);
  gl.glViewport(key.viewport[0], key.viewport[1], key.viewport[2], key.viewport[3]);
  gl.glPopMatrix();
  gl.glMatrixMode(GLenum(key.matrixMode));
  gl.glFrontFace(GLenum(frontFace));
}

bool FillCache(const CacheKey& key) {
  const int32_t width = key.viewport[2], height = key.viewport[3];
  if ((cache.width != width || cache.height != height) && !CreateCacheObjects(width, height))
    return false;
  cache.gl.bindFramebuffer(kGlFramebuffer, cache.framebuffer);
  DrawCellsUpsideDown(key);
  cache.gl.bindFramebuffer(kGlFramebuffer, 0);
  cache.key = key;
  cache.filled = true;
  return true;
}

// The object's rows go to the window in the opposite order, which undoes the upside-down fill.
void BlitCache() {
  const GLint* v = cache.key.viewport;
  cache.gl.bindFramebuffer(kGlReadFramebuffer, cache.framebuffer);
  cache.gl.blitFramebuffer(0, 0, v[2], v[3], v[0], v[1] + v[3], v[0] + v[2], v[1],
                           kGlColorBufferBit, kGlNearest);
  cache.gl.bindFramebuffer(kGlReadFramebuffer, 0);
}

}  // namespace

bool DrawCachedBackground(int32_t firstColumn, int32_t firstRow) {
  if (!Usable()) return false;
  GLint scissor = 0;
  GLFunctionTable.glGetIntegerv(kGlScissorTest, &scissor);
  const CacheKey key = CurrentKey(firstColumn, firstRow);
  if (scissor != 0 || !OneToOne(key) || !CellsCoverScreen(key)) return false;
  if (!(cache.filled && key == cache.key) && !FillCache(key)) return false;
  BlitCache();
  return true;
}

void ForgetCachedBackground() { cache.filled = false; }

bool CachedBackgroundHeld() { return cache.filled; }

void ReleaseBackgroundCache() {
  if (cache.state == 1) DeleteCacheObjects();
  cache = BackgroundCache{};
}

void ResetBackgroundCache() { cache = BackgroundCache{}; }

}  // namespace compositor
