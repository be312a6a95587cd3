// Screen rectangles on both back ends.
#include "renderapi/screen_rects.h"

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/screen_quad_clear.h"
#include "renderapi/soft_raster.h"
#include "renderapi/soft_raster_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

// Draws screen rectangles through either GL or the software rasteriser, with IsSoftwareRenderer
// choosing the path. Textured rectangles and plain quads are cut to the screen first, because the
// rasteriser rejects a primitive that reaches outside its target instead of clipping it. On GL the
// tinted and darkened forms set up blending, draw through DrawScreenQuad and then restore the
// blend mode; in software a colour table or a stipple pattern does that work. The texture and the
// software blend code come from the current render state, so they must be set before the call.
struct ScreenRect {
  int32_t x, y, w, h;
  float s0, t0, s1, t1;
};

// One axis: the part inside 0..limit, with the texture coordinates a (at the low edge) and b
// cut in proportion. The extent is tested before every division.
bool ClipAxis(int32_t& p, int32_t& size, float& a, float& b, int32_t limit) {
  if (size <= 0) return false;
  if (p < 0) {
    // With p = -10, size = 40 and a..b = 0..1, a becomes 0.25, p 0 and size 30. The 64-bit
    // negation and sums keep extreme positions from overflowing.
    a += float(-int64_t{p}) * (b - a) / float(size);
    int64_t inside = int64_t{size} + p;
    if (inside <= 0) return false;
    size = int32_t(inside);
    p = 0;
  }
  if (int64_t{p} + size > limit) {
    // Uses the a and size already cut at the low edge, which keep the same slope. With p = 600,
    // size = 80, limit = 640 and a..b = 0..1, 40 pixels stick out, so b becomes 0.5 and size 40.
    b += float(int64_t{p} + size - limit) * (a - b) / float(size);
    int64_t inside = int64_t{limit} - p;
    if (inside <= 0) return false;
    size = int32_t(inside);
  }
  return true;
}

// A false return can leave the rectangle partly cut, so callers must drop it then.
bool ClipToScreen(ScreenRect& r) {
  return ClipAxis(r.x, r.w, r.s0, r.s1, kScreenWidth) &&
         ClipAxis(r.y, r.h, r.t0, r.t1, kScreenHeight);
}

// Pixels of the 640 x 480 screen to normalised device coordinates.
float DeviceX(int32_t x) { return float(x - 320) * 0.003125f; }
// The factor is 1/240 and y is flipped: row 0 maps to 1 and row 480 to about -1.
float DeviceY(int32_t y) { return float(240 - y) * 0.004166667f; }

// NaN is the one value unequal to itself; it becomes 0 here, since RasterCoordinate would turn it
// into a value that gets the whole primitive rejected.
int32_t Truncate(float value) { return value == value ? RasterCoordinate(value) : 0; }

void DrawTexturedRectGL(const ScreenRect& r, uint32_t colour, float depth) {
  const GLFunctionPointers& gl = GLFunctionTable;
  // The secondary colour is lasting GL state, and one left by an earlier draw could be added to
  // the texels.
  if (GLExtensionFlags.secondaryColor) gl.glSecondaryColor3ubEXT(0, 0, 0);
  ColourBytes c = UnpackGLColour(colour);
  gl.glColor4ub(c.red, c.green, c.blue, c.alpha);
  gl.glBegin(draw_gl::kQuads);
  const int32_t xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
  const int32_t ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
  const float ss[4] = {r.s0, r.s1, r.s1, r.s0};
  const float ts[4] = {r.t0, r.t0, r.t1, r.t1};
  for (int32_t k = 0; k < 4; ++k) {
    gl.glTexCoord2f(ss[k], ts[k]);
    gl.glVertex3f(DeviceX(xs[k]), DeviceY(ys[k]), depth);
  }
  gl.glEnd();
}

// Two triangles with texel words from the bound texture's masks and one shade at every corner.
void DrawRectTriangles(const ScreenRect& r, int32_t z, int32_t intensity) {
  // The AND wraps coordinates outside 0..1. With a mask of 255, s = 1 gives texel 255, and s = 1.5
  // gives 382, which wraps to 126.
  auto u = [](float s) { return Truncate(float(Raster.widthMask) * s) & Raster.widthMask; };
  auto v = [](float t) { return Truncate(float(Raster.heightMask) * t) & Raster.heightMask; };
  RasterVertex corners[4] = {
      {r.x, r.y, z, u(r.s0), v(r.t0), intensity},
      {r.x + r.w, r.y, z, u(r.s1), v(r.t0), intensity},
      {r.x + r.w, r.y + r.h, z, u(r.s1), v(r.t1), intensity},
      {r.x, r.y + r.h, z, u(r.s0), v(r.t1), intensity},
  };
  // Both triangles share the diagonal from corner 0 to corner 2, so together they cover the
  // rectangle.
  DrawRasterTriangle(corners[0], corners[1], corners[2]);
  DrawRasterTriangle(corners[0], corners[2], corners[3]);
}

// The keyed texture of the bound slot, flat. Its corner texels are the edges of the walk, so
// coordinates 0 to 1 cover the whole texture.
void DrawKeyedRect(const ScreenRect& r, const ColourBytes& c, int32_t z, int32_t code) {
  const TextureSlot* slot = TextureSlotAt(RenderStates.boundTexture);
  // A negative key index marks a shaded or hidden texture, for which nothing is drawn here.
  if (slot == nullptr || slot->software.keyIndex < 0 || slot->software.texels == nullptr) return;
  const SoftwareTexture& t = slot->software;
  float width = float(1 << t.log2Width), height = float(1 << t.log2Height);
  const KanwaPixelFormat& f = ScreenPixelFormat;
  DrawRasterRect(r.x, r.y, r.x + r.w, r.y + r.h, Truncate(r.s0 * width), Truncate(r.t0 * height),
                 Truncate(r.s1 * width), Truncate(r.t1 * height), t.texels, t.colourTable,
                 t.log2Width, t.log2Height, t.keyIndex, c.red, c.green, c.blue, f.red.mask,
                 f.green.mask, f.blue.mask, z, code);
}

void DrawTexturedRectSW(const ScreenRect& r, uint32_t colour, float depth) {
  if (!BindRasterToScreen()) return;
  ColourBytes c = UnpackSoftwareColour(colour);
  int32_t z = Truncate(depth * 32000.0f);
  int32_t code = GetSoftwareBlendCode();
  // These cases bypass the triangles, so the shade and pattern settings below do not apply to
  // them.
  if (depth == 0.0f || code == kRasterBlendAdditive) {
    DrawKeyedRect(r, c, z, code);
    return;
  }
  // The weights add up to 255, so white gives 65025 >> 12 = 15, the top shade level, and a grey of
  // 128 gives 7.
  int32_t intensity = (c.red * 151 + c.green * 76 + c.blue * 28) >> 12;
  // Starts from the normal blend with full factors, so that a colour set by an earlier draw does
  // not carry over; the cases below change only what they need.
  SetRasterBlend(kRasterBlendNormal, 0xFFFFFFFF);
  // Alpha 1 picks the solid pattern, replacing any screen-door pattern still selected.
  if (code == kRasterBlendNormal) SetRasterAlpha(1.0f);
  if (code == kRasterBlendScreenDoor) SetRasterAlpha(float(c.alpha) / 255.0f);
  if (code == kRasterBlendScreen) SetRasterBlend(kRasterBlendScreen, colour);
  DrawRectTriangles(r, z, intensity);
}

// Colour + frame x alpha, as the GL draws a tinted rectangle.
void TintedQuadGL(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a) {
  const GLFunctionPointers& gl = GLFunctionTable;
  BindTexture(-1);
  PushBlendMode();
  gl.glEnable(kGlBlend);
  gl.glTexEnvi(kGlTextureEnv, kGlTextureEnvMode, GLint(kGlModulate));
  // The result is colour + frame x alpha: a frame value of 200 with alpha 0.5 and a colour of 20
  // gives 120. This must be set before DrawScreenQuad, which looks at the GL state to decide
  // whether a clear can stand in for the quad.
  gl.glBlendFunc(kGlOne, kGlSrcAlpha);
  DrawScreenQuad(x, y, w, h, r, g, b, a);
  gl.glBlendFunc(kGlOne, kGlZero);
  PopBlendMode();
}

void RemapScreenRect(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table) {
  if (table != nullptr) GetScreenCanvas()->RemapRect(x, y, w, h, table);
}

}  // namespace

void DrawTexturedRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, float s0,
                      float t0, float s1, float t1, float depth) {
  ScreenRect r{x, y, w, h, s0, t0, s1, t1};
  if (!ClipToScreen(r)) return;
  if (IsSoftwareRenderer())
    DrawTexturedRectSW(r, colour, depth);
  else
    DrawTexturedRectGL(r, colour, depth);
}

void DrawScreenQuad(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b,
                    float a) {
  ScreenRect q{x, y, w, h, 0, 0, 1, 1};
  // Clipping comes before the clear test, so an oversized rectangle such as (-10, -10, 700, 500)
  // becomes exactly the whole screen and can still qualify for the clear.
  if (!ClipToScreen(q)) return;
  const GLFunctionPointers& gl = GLFunctionTable;
  if (GLExtensionFlags.secondaryColor) gl.glSecondaryColor3ubEXT(0, 0, 0);
  // Set ahead of the clear test, so the current colour ends up the same whichever way the pixels
  // are made.
  gl.glColor4f(r, g, b, a);
  if (ClearForScreenQuad(q.x, q.y, q.w, q.h, r, g, b, a)) {
    gl.glTexCoord2f(0.0f, 1.0f);  // the current coordinate the quad's last corner leaves
    return;
  }
  // Pushed only after the early returns, and popped in reverse order below, so the saved states
  // stay balanced.
  PushDepthWrite();
  PushDepthTest();
  SetDepthWrite(0);
  SetDepthTest(0);
  gl.glBegin(draw_gl::kQuads);
  const int32_t xs[4] = {q.x, q.x + q.w, q.x + q.w, q.x};
  const int32_t ys[4] = {q.y, q.y, q.y + q.h, q.y + q.h};
  const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
  for (int32_t k = 0; k < 4; ++k) {
    gl.glTexCoord2f(ss[k], ts[k]);
    gl.glVertex3f(DeviceX(xs[k]), DeviceY(ys[k]), 0.0f);
  }
  gl.glEnd();
  PopDepthTest();
  PopDepthWrite();
}

void DrawScreenQuadIfGL(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b,
                        float a) {
  if (!IsSoftwareRenderer()) DrawScreenQuad(x, y, w, h, r, g, b, a);
}

// The software path uses only the table and ignores the colour; the three unnamed parameters are
// used on neither path.
void FillRectTinted(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table, int32_t,
                    int32_t, int32_t, int32_t r, int32_t g, int32_t b, int32_t a) {
  if (IsSoftwareRenderer()) {
    RemapScreenRect(x, y, w, h, table);
    return;
  }
  TintedQuadGL(x, y, w, h, float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f,
               float(a) / 255.0f);
}

void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h, float amount) {
  if (!IsSoftwareRenderer()) {
    const GLFunctionPointers& gl = GLFunctionTable;
    BindTexture(-1);
    PushBlendMode();
    gl.glEnable(kGlBlend);
    // The source contributes nothing and the frame is scaled by the quad's alpha: an amount of
    // 0.25 turns 200 into 150.
    gl.glBlendFunc(kGlZero, kGlSrcAlpha);
    DrawScreenQuad(x, y, w, h, 0.0f, 0.0f, 0.0f, 1.0f - amount);
    gl.glBlendFunc(kGlOne, kGlZero);
    PopBlendMode();
    return;
  }
  float unused0 = 0, unused1 = 0;
  // Clips to the current surface's own size, since StippleFillRect rejects a rectangle that
  // reaches outside the target. The texture coordinates are dummies that stay 0.
  if (!ClipAxis(x, w, unused0, unused1, CurrentSurface.width) ||
      !ClipAxis(y, h, unused0, unused1, CurrentSurface.height) || !BindRasterToScreen())
    return;
  // The amount picks the share of pixels blackened: 0.5 gives level 5 of 0..11.
  StippleFillRect(x, y, w, h, 0, amount);
}

void ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, const ColourTable* table, float alpha,
               int32_t grey) {
  if (IsSoftwareRenderer()) RemapScreenRect(x, y, w, h, table);
  // Divided by 256, not 255 as in FillRectTinted, so 128 is exactly 0.5 and 255 stays just below
  // 1.
  float level = float(grey) / 256.0f;
  TintedQuadGL(x, y, w, h, level, level, level, alpha);
}
