// A screen quad of one colour over the whole screen, drawn as a clear of the colour buffer
// where GL would give it the same pixels: llvmpipe fills a quad through its fragment code
// (about 1 ms at 640x480 on one core) and clears in a tenth of that.
#include "renderapi/screen_quad_clear.h"

#include <initializer_list>

#include "platform/minigl_procs.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"

namespace {

constexpr GLenum kGlCullFace = 0x0B44;
constexpr GLenum kGlLighting = 0x0B50;
constexpr GLenum kGlFog = 0x0B60;
constexpr GLenum kGlStencilTest = 0x0B90;
constexpr GLenum kGlAlphaTest = 0x0BC0;
constexpr GLenum kGlScissorTest = 0x0C11;
constexpr GLenum kGlColorLogicOp = 0x0BF2;
constexpr GLenum kGlViewport = 0x0BA2;
constexpr GLenum kGlColorClearValue = 0x0C22;
constexpr GLenum kGlPolygonModeQuery = 0x0B40;
constexpr GLenum kGlModelviewMatrix = 0x0BA6;
constexpr GLenum kGlProjectionMatrix = 0x0BA7;
constexpr GLbitfield kGlColorBufferBit = 0x4000;

using ScissorFunction = void (*)(GLint, GLint, GLsizei, GLsizei);

bool Enabled(GLenum capability) {
  GLint on = 0;
  GLFunctionTable.glGetIntegerv(capability, &on);
  return on != 0;
}

bool Identity(GLenum matrix) {
  GLfloat m[16];
  GLFunctionTable.glGetFloatv(matrix, m);
  for (int32_t i = 0; i < 16; ++i)
    if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
  return true;
}

// Nothing between the quad's colour and the pixel: no texture, lighting, fog, blending, tests
// that could drop fragments, culling (the quad winds clockwise), logic op or line mode, and
// matrices that put the quad exactly over the viewport.
bool ColourReachesPixelsUnchanged() {
  for (GLenum capability : {kGlTexture2D, kGlLighting, kGlFog, kGlBlend, kGlAlphaTest,
                            kGlStencilTest, kGlCullFace, kGlColorLogicOp, kGlScissorTest})
    if (Enabled(capability)) return false;
  GLint polygonMode[2] = {};
  GLFunctionTable.glGetIntegerv(kGlPolygonModeQuery, polygonMode);
  return polygonMode[0] == GLint(kGlFill) && polygonMode[1] == GLint(kGlFill) &&
         Identity(kGlModelviewMatrix) && Identity(kGlProjectionMatrix);
}

}  // namespace

bool ClearForScreenQuad(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b,
                        float a) {
  if (x != 0 || y != 0 || w != kScreenWidth || h != kScreenHeight) return false;
  if (!ColourReachesPixelsUnchanged()) return false;
  const auto scissor = reinterpret_cast<ScissorFunction>(MiniGLProcAddress("glScissor"));
  if (scissor == nullptr) return false;
  const GLFunctionPointers& gl = GLFunctionTable;
  // A clear ignores the viewport; the quad covers the viewport only.
  GLint viewport[4] = {};
  GLfloat clearColour[4] = {};
  gl.glGetIntegerv(kGlViewport, viewport);
  gl.glGetFloatv(kGlColorClearValue, clearColour);
  scissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  gl.glEnable(kGlScissorTest);
  gl.glClearColor(r, g, b, a);
  gl.glClear(kGlColorBufferBit);
  gl.glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  gl.glDisable(kGlScissorTest);
  return true;
}
