// The background's depth picture written into the GL depth buffer as lines of equal depth.
#include "renderapi/background_depth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/rdzen/state_reset.h"
#include "platform/minigl_context.h"
#include "platform/minigl_procs.h"
#include "renderapi/draw_gl_enums.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/soft_raster.h"

constinit BackgroundDepthState BackgroundDepth;

namespace {

constexpr float kDepthUnits = 32000.0f;
constexpr int32_t kMergedDepthStep = 49;

// The list itself: 3.84 MB that only the GL path touches, so it is kept out of the state
// record (whose reset empties it through the point count).
DepthLinePoint depthLinePoints[kDepthLineCapacity];

void ResetBackgroundDepth() { BackgroundDepth = BackgroundDepthState{}; }
const StateReset backgroundDepthReset(ResetLayer::kRender, ResetBackgroundDepth);

// MiniGL offers these through its context, not through the function table.
using DrawArraysFunction = void (*)(GLenum mode, GLint first, GLsizei count);
using LineWidthFunction = void (*)(GLfloat width);

float PixelX(int32_t x) { return (float(x) + 0.375f) * 0.003125f - 1.0f; }

class LineBuilder {
 public:
  LineBuilder(float y, int32_t threshold) : y_(y), threshold_(threshold) {}

  // A run opens only with room for its closing point too, so points always come in pairs.
  void Open(int32_t x, int32_t depth) {
    open_ = depth < threshold_ && BackgroundDepth.pointCount + 2 <= kDepthLineCapacity;
    if (open_) Add(x, depth);
  }
  void Close(int32_t x, int32_t depth) {
    if (open_) Add(x, depth);
    open_ = false;
  }

 private:
  void Add(int32_t x, int32_t depth) {
    depthLinePoints[BackgroundDepth.pointCount++] = {PixelX(x), y_, float(depth) / kDepthUnits};
  }
  float y_;
  int32_t threshold_;
  bool open_ = false;
};

bool StartsSegment(int32_t t, int32_t f) {
  return BackgroundDepth.exactCompare != 0 ? t != f : std::abs(t - f) > kMergedDepthStep;
}

// Row i counts from the bottom of the screen, as the depth picture is stored.
void BuildRow(int32_t i, const DepthRowSpan& span, int32_t threshold) {
  int32_t s = std::clamp(span.first, 0, kScreenWidth);
  int32_t e = std::clamp(span.end, 0, kScreenWidth);
  if (s >= e) return;
  const uint16_t* depths = DepthImageBuffer + size_t(i) * kScreenWidth;
  LineBuilder line(-0.9984375f + float(i) * 0.004166667f, threshold);
  int32_t f = depths[s];
  line.Open(s, f);
  for (int32_t x = s + 1; x < e; ++x) {
    int32_t t = depths[x];
    if (!StartsSegment(t, f)) continue;
    line.Close(x, f);
    line.Open(x, t);
    f = t;
  }
  line.Close(e, f);
}

void RebuildDepthLines(const DepthRowSpan* spans) {
  float limit = BackgroundDepth.depthLimit * kDepthUnits;
  int32_t threshold = limit == limit ? RasterCoordinate(limit) : INT32_MIN;
  BackgroundDepth.depthLimit = -999.0f;
  BackgroundDepth.pointCount = 0;
  if (spans == nullptr || DepthImageBuffer == nullptr) return;
  for (int32_t i = 0; i < kDepthRowCount; ++i)
    BuildRow(i, spans[kDepthRowCount - 1 - i], threshold);
}

void RebuildWhenDue(const DepthRowSpan* spans) {
  if (BackgroundDepth.rebuildCounter == 0) RebuildDepthLines(spans);
  BackgroundDepth.rebuildCounter =
      BackgroundDepth.rebuildCounter >= 4 ? 0 : BackgroundDepth.rebuildCounter + 1;
}

}  // namespace

void SetLevelRowSpans(const DepthRowSpan* spans) { BackgroundDepth.rowSpans = spans; }
void SetDepthLineExactCompare(uint8_t on) { BackgroundDepth.exactCompare = on; }
void ResetDepthLineRebuild() { BackgroundDepth.rebuildCounter = 0; }

void RaiseBackgroundDepthLimit(float depth) {
  if (depth > BackgroundDepth.depthLimit) BackgroundDepth.depthLimit = depth;
}

const DepthLinePoint* DepthLinePoints() { return depthLinePoints; }

void LoadBackgroundDepth() {
  if (IsSoftwareRenderer() || Display.context == nullptr) return;
  LoadBackgroundDepthGL();
}

void LoadBackgroundDepthGL() {
  const GLFunctionPointers& gl = GLFunctionTable;
  mglLockDisplay(Display.context);
  int32_t height = CurrentDescriptor != nullptr ? CurrentDescriptor->height : kScreenHeight;
  auto lineWidth = reinterpret_cast<LineWidthFunction>(MiniGLProcAddress("glLineWidth"));
  if (lineWidth != nullptr) lineWidth(std::ceil(float(height) / float(kScreenHeight)));
  gl.glPushAttrib(draw_gl::kAllAttribBits);
  gl.glPushClientAttrib(draw_gl::kClientPixelStoreBit);
  gl.glColorMask(0, 0, 0, 0);
  gl.glDisable(draw_gl::kAlphaTest);
  gl.glDisable(kGlTexture2D);
  gl.glDisable(draw_gl::kDither);
  gl.glDisable(kGlBlend);
  gl.glBlendFunc(kGlOne, kGlZero);
  gl.glEnable(kGlDepthTest);
  gl.glDepthMask(1);
  // Cleared once depth writes are on: a clear under a masked depth buffer would keep the old
  // depths. The attribute pop restores the caller's mask.
  gl.glClear(draw_gl::kDepthBufferBit);
  PushDepthTest();
  SetDepthTest(0);
  DrawBackgroundDepthLines(BackgroundDepth.rowSpans);
  gl.glPopClientAttrib();
  gl.glPopAttrib();
  PopDepthTest();
  mglUnlockDisplay(Display.context);
}

void DrawBackgroundDepthLines(const DepthRowSpan* spans) {
  RebuildWhenDue(spans);
  if (Display.context == nullptr || BackgroundDepth.pointCount < 2) return;
  auto drawArrays = reinterpret_cast<DrawArraysFunction>(MiniGLProcAddress("glDrawArrays"));
  if (drawArrays == nullptr) return;
  const GLFunctionPointers& gl = GLFunctionTable;
  gl.glEnableClientState(draw_gl::kVertexArray);
  gl.glVertexPointer(3, draw_gl::kFloat, 0, depthLinePoints);
  drawArrays(draw_gl::kLines, 0, BackgroundDepth.pointCount);
  gl.glDisableClientState(draw_gl::kVertexArray);
}

void DrawBackgroundDepthLinesImmediate(const DepthRowSpan* spans, int32_t) {
  RebuildWhenDue(spans);
  if (Display.context == nullptr || BackgroundDepth.pointCount < 2) return;
  const GLFunctionPointers& gl = GLFunctionTable;
  gl.glBegin(draw_gl::kLines);
  for (int32_t i = 0; i < BackgroundDepth.pointCount; ++i) {
    const DepthLinePoint& p = depthLinePoints[i];
    gl.glVertex3f(p.x, p.y, p.z);
  }
  gl.glEnd();
}
