// The compositor's life (start with each video start, release before the next) and the quad
// drawing that sprites, texts and the background share.
#include "renderapi/compositor.h"

#include "core/rdzen/state_reset.h"
#include "renderapi/compositor_internal.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"

namespace compositor {

// Holds the state shared by the sprite, text and background drawing, and brackets its lifetime.
// InitCompositor releases what an earlier start left, then creates the background ring and turns
// the text hook on only for the GL renderer. Quads are drawn between BeginCompositorQuads and
// EndCompositorQuads, which have to be paired because they push and pop render modes.
constinit CompositorState Compositor = {};

namespace {

// Program start: no slots, an empty cache and ring, zoom 1. GL names are only forgotten: they
// belong to a context that the platform reset closes.
void ResetCompositor() {
  InstallGLTextHook(false);
  ResetSpriteSlots();
  ResetTextCache();
  ResetBackgroundRing();
  Compositor.zoom = 1.0f;
}
const StateReset compositorReset(ResetLayer::kRender, ResetCompositor);

}  // namespace

// Doubles from 1, so n = 100 with limit 256 gives 128, and n of 1 or less gives 1. The limit must
// itself be a power of two: with 100, the doubling would step from 64 to 128.
int32_t PowerOfTwoAtLeast(int32_t n, int32_t limit) {
  int32_t p = 1;
  while (p < n && p < limit) p <<= 1;
  return p;
}

void ForgetBoundTexture() { RenderStates.boundTexture = -1; }

void SetTileTextureParameters() {
  GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureMinFilter, GLint(kGlNearest));
  GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureMagFilter, GLint(kGlNearest));
  GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureWrapS, GLint(kGlClamp));
  GLFunctionTable.glTexParameteri(kGlTexture2D, kGlTextureWrapT, GLint(kGlClamp));
}

void BeginCompositorQuads() {
  PushTextureMode();
  SetTextureMode(3);
  PushBlendMode();
  SetBlendMode(kBlendOpaque);
  PushDepthWrite();
  SetDepthWrite(0);
  PushDepthTest();
  SetDepthTest(0);
  GLFunctionTable.glEnable(kGlAlphaTest);
  // With 8-bit alpha, 25 (0.098) is dropped and 26 (0.102) is drawn.
  GLFunctionTable.glAlphaFunc(kGlGreater, 0.1f);
  GLFunctionTable.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void EndCompositorQuads() {
  // The alpha test was enabled without a push, so it is switched off outright; the modes pop in
  // reverse order.
  GLFunctionTable.glDisable(kGlAlphaTest);
  PopDepthTest();
  PopDepthWrite();
  PopBlendMode();
  PopTextureMode();
}

void DrawScreenQuad(GLuint name, float s0, float t0, float s1, float t1, float x0, float y0,
                    float x1, float y1, float zoom) {
  // Centring before scaling keeps the screen centre fixed: x = 480 gives 0.5, and zoom 2 makes it
  // 1.0.
  const float left = (x0 - 320.0f) / 320.0f * zoom, right = (x1 - 320.0f) / 320.0f * zoom;
  // Screen y grows downwards, so the sign is turned: y = 0 gives 1 at zoom 1.
  const float top = (240.0f - y0) / 240.0f * zoom, bottom = (240.0f - y1) / 240.0f * zoom;
  GLFunctionTable.glBindTexture(kGlTexture2D, name);
  GLFunctionTable.glBegin(kGlQuads);
  GLFunctionTable.glTexCoord2f(s0, t1);
  GLFunctionTable.glVertex2f(left, bottom);
  GLFunctionTable.glTexCoord2f(s1, t1);
  GLFunctionTable.glVertex2f(right, bottom);
  GLFunctionTable.glTexCoord2f(s1, t0);
  GLFunctionTable.glVertex2f(right, top);
  GLFunctionTable.glTexCoord2f(s0, t0);
  GLFunctionTable.glVertex2f(left, top);
  GLFunctionTable.glEnd();
}

}  // namespace compositor

using namespace compositor;

void InitCompositor() {
  ReleaseCompositor();
  // Releasing leaves the zoom alone, so each start sets it back.
  Compositor.zoom = 1.0f;
  if (!IsSoftwareRenderer()) CreateBackgroundRing();
  InstallGLTextHook(!IsSoftwareRenderer());
}

void ReleaseCompositor() {
  // The hook goes first, so it is already off when the text cache is freed.
  InstallGLTextHook(false);
  ReleaseSpriteSlotTextures();
  ReleaseTextCache();
  ReleaseBackgroundRing();
}

void SetBackgroundZoom(float zoom) { Compositor.zoom = zoom; }
int32_t CompositorNoOp(int32_t value) { return value; }
int32_t IsSoftwareRendererCompositor() { return IsSoftwareRenderer(); }
