/*
 * Caches the current render settings in RenderStates and passes changes to the GL function table
 * or to the software rasteriser, as IsSoftwareRenderer() decides at each call. On the GL path
 * depth test, depth write and wireframe skip the call when the cache already matches, so code that
 * changes these in GL directly would leave the cache out of step; blend and texture modes are sent
 * each time. A push saves the cached value, and a pop replays it through the setter so that the
 * active renderer follows. Wrap and filter changes reach the bound texture through a registered
 * callback.
 */
#include "renderapi/render_state.h"

#include <bit>
#include <cmath>

#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/soft_raster.h"

RenderStateCache RenderStates;

namespace {

constinit TextureParamsApplier textureParamsApplier = nullptr;

struct BlendRow {
  bool blending;
  GLenum source, destination;
  int32_t softwareCode;
};

// By mode; multiply is replaced by GL_DST_COLOR, GL_ZERO without blend-square.
constexpr BlendRow kBlendRows[kBlendModeCount] = {
    /* kBlendOpaque */ {false, kGlZero, kGlZero, kRasterBlendNormal},
    /* kBlendAdditive */ {true, kGlOne, kGlOne, kRasterBlendAdditive},
    /* kBlendAlpha */ {true, kGlSrcAlpha, kGlOneMinusSrcAlpha, kRasterBlendScreenDoor},
    /* kBlendDarken */ {true, kGlZero, kGlOneMinusSrcColor, kRasterBlendScreenDoor},
    /* kBlendScreen */ {true, kGlOne, kGlOneMinusSrcColor, kRasterBlendScreen},
    /* kBlendMultiply */ {true, kGlSrcColor, kGlSrcColor, kRasterBlendNormal},
};

template <typename T>
void Push(StateStack<T>& stack, T value) {
  // A push onto a full stack is dropped, so nesting must stay within kStateStackDepth for each pop
  // to match its push.
  if (stack.count < kStateStackDepth) stack.entries[stack.count++] = value;
}

// An empty stack has nothing to restore: the pop is ignored.
template <typename T>
bool Pop(StateStack<T>& stack, T* value) {
  if (stack.count <= 0) return false;
  *value = stack.entries[--stack.count];
  return true;
}

void ApplyBoundTextureParams() {
  if (textureParamsApplier != nullptr) textureParamsApplier(RenderStates.boundTexture);
}

void SendBlendRow(int32_t mode) {
  GLFunctionTable.glTexEnvi(kGlTextureEnv, kGlTextureEnvMode, kGlModulate);
  const BlendRow& row = kBlendRows[mode];
  if (!row.blending) {
    GLFunctionTable.glDisable(kGlBlend);
    return;
  }
  GLFunctionTable.glEnable(kGlBlend);
  // The two forms of multiply differ in brightness. For source 0.5 and destination 0.8 the table
  // row gives 0.5 * 0.5 + 0.8 * 0.5 = 0.65, the replacement 0.5 * 0.8 = 0.4.
  if (mode == kBlendMultiply && !GLExtensionFlags.blendSquare)
    GLFunctionTable.glBlendFunc(kGlDstColor, kGlZero);
  else
    GLFunctionTable.glBlendFunc(row.source, row.destination);
}

struct Shift {
  int32_t right, left;
};

// The 8-bit channel loses 8 minus the mask's bits and moves up to the mask's lowest bit.
Shift ShiftOfMask(uint32_t mask) {
  if (mask == 0) return {8, 0};
  // The 6-bit mask 0x07E0 gives right 2 and left 5: channel value 200 becomes 50, then 1600. The
  // mask must be one unbroken run of at most 8 bits.
  return {8 - std::popcount(mask), std::countr_zero(mask)};
}

int32_t TintChannel(float value) {
  // Only NaN is unequal to itself; it becomes 0 here because converting it to an integer is
  // undefined.
  if (!(value == value)) return 0;
  float scaled = value * 255.0f;
  if (scaled <= 0.0f) return 0;
  return scaled >= 255.0f ? 255 : static_cast<int32_t>(scaled);
}

}  // namespace

void SetTextureParamsApplier(TextureParamsApplier applier) { textureParamsApplier = applier; }

void SetDepthTest(int32_t on) {
  uint8_t value = static_cast<uint8_t>(on);
  if (IsSoftwareRenderer()) {
    RenderStates.depthTest = value;
    SetRasterDepthTest(value);
    return;
  }
  if (value == RenderStates.depthTest) return;
  RenderStates.depthTest = value;
  // Off is sent as GL_ALWAYS and not by disabling GL_DEPTH_TEST, because GL stops writing depth
  // when the test is disabled. This way depth writes stay under the control of SetDepthWrite.
  GLFunctionTable.glDepthFunc(value ? RenderStates.depthFunction : kGlAlways);
}

void PushDepthTest() { Push(RenderStates.depthTestStack, RenderStates.depthTest); }

void PopDepthTest() {
  uint8_t value;
  if (Pop(RenderStates.depthTestStack, &value)) SetDepthTest(value);
}

uint32_t GetDepthFunction() { return RenderStates.depthFunction; }

// Values other than 0 and 1 are ignored. Only the cache changes here; GL receives the new function
// when SetDepthTest next goes from off to on.
void SetDepthFunction(int32_t n) {
  if (n == 0) RenderStates.depthFunction = kGlLess;
  if (n == 1) RenderStates.depthFunction = kGlLequal;
}

void SetDepthWrite(int32_t on) {
  if (IsSoftwareRenderer()) {
    RenderStates.depthWrite = on;
    SetRasterDepthWrite(on != 0);
    return;
  }
  if (on == RenderStates.depthWrite) return;
  RenderStates.depthWrite = on;
  GLFunctionTable.glDepthMask(on != 0);
}

void PushDepthWrite() { Push(RenderStates.depthWriteStack, RenderStates.depthWrite); }

void PopDepthWrite() {
  int32_t value;
  if (Pop(RenderStates.depthWriteStack, &value)) SetDepthWrite(value);
}

void SetBlendMode(int32_t mode) {
  RenderStates.blendMode = mode;
  // An unknown mode is still stored and returned by GetBlendMode, but the GL state and the
  // software code stay at the last known mode.
  bool known = mode >= 0 && mode < kBlendModeCount;
  if (IsSoftwareRenderer()) {
    if (known) RenderStates.softwareBlendCode = kBlendRows[mode].softwareCode;
    return;
  }
  if (known) SendBlendRow(mode);
}

void PushBlendMode() { Push(RenderStates.blendModeStack, RenderStates.blendMode); }

void PopBlendMode() {
  int32_t value;
  if (Pop(RenderStates.blendModeStack, &value)) SetBlendMode(value);
}

int32_t GetBlendMode() { return RenderStates.blendMode; }
int32_t GetSoftwareBlendCode() { return RenderStates.softwareBlendCode; }

void ApplyTextureMode(int32_t mode) {
  if (mode < 0 || mode > 3) return;
  bool textured = (mode & 1) != 0;
  // Bit 0 is texturing and bit 1 is smooth shading: mode 2 gives GL_SMOOTH with texturing
  // disabled.
  GLFunctionTable.glShadeModel((mode & 2) != 0 ? kGlSmooth : kGlFlat);
  if (textured)
    GLFunctionTable.glEnable(kGlTexture2D);
  else
    GLFunctionTable.glDisable(kGlTexture2D);
  RenderStates.texturingOff = textured ? 0 : 1;
}

void SetTextureMode(int32_t mode) {
  RenderStates.boundTexture = -1;
  RenderStates.textureMode = mode;
  if (!IsSoftwareRenderer()) ApplyTextureMode(mode);
}

void PushTextureMode() { Push(RenderStates.textureModeStack, RenderStates.textureMode); }

void PopTextureMode() {
  int32_t value;
  if (Pop(RenderStates.textureModeStack, &value)) SetTextureMode(value);
}

void SetWireframe(int32_t on) {
  uint8_t value = static_cast<uint8_t>(on);
  if (IsSoftwareRenderer() || value == RenderStates.wireframe) return;
  RenderStates.wireframe = value;
  GLFunctionTable.glPolygonMode(kGlFrontAndBack, value ? kGlLine : kGlFill);
}

void PushWireframe() {
  if (!IsSoftwareRenderer()) Push(RenderStates.wireframeStack, RenderStates.wireframe);
}

void PopWireframe() {
  uint8_t value;
  // The renderer is checked before the pop, so software mode leaves the stack alone, just as
  // PushWireframe does. A push and its pop must therefore run under the same renderer.
  if (!IsSoftwareRenderer() && Pop(RenderStates.wireframeStack, &value)) SetWireframe(value);
}

void SetColorSum(int32_t on) {
  RenderStates.colorSum = on;
  // Uses the blend mode current at this call, and SetBlendMode does not recompute it, so the blend
  // mode has to be set first.
  RenderStates.effectiveColorSum = on != 0 && RenderStates.blendMode != kBlendAlpha;
  if (IsSoftwareRenderer() || !GLExtensionFlags.secondaryColor) return;
  if (RenderStates.effectiveColorSum)
    GLFunctionTable.glEnable(kGlColorSumExt);
  else
    GLFunctionTable.glDisable(kGlColorSumExt);
}

int32_t GetColorSum() { return RenderStates.colorSum; }

void SetTextureWrap(int32_t mode) {
  RenderStates.textureWrap = mode;
  if (!IsSoftwareRenderer()) ApplyBoundTextureParams();
}

int32_t GetTextureWrap() { return RenderStates.textureWrap; }

void ApplyTextureFilter() {
  if (IsSoftwareRenderer()) return;
  // Both switches must be on for a mipmap filter; with bilinear on and either one off,
  // minification uses plain GL_LINEAR.
  bool mipmapped = RenderStates.mipmap != 0 && RenderStates.mipmapTextures != 0;
  if (RenderStates.bilinear) {
    RenderStates.minFilter = mipmapped ? kGlLinearMipmapLinear : kGlLinear;
    RenderStates.magFilter = kGlLinear;
  } else {
    RenderStates.minFilter = mipmapped ? kGlNearestMipmapNearest : kGlNearest;
    RenderStates.magFilter = kGlNearest;
  }
  ApplyBoundTextureParams();
}

void SetSecondPassMode(int32_t mode) { RenderStates.secondPassMode = mode; }
int32_t GetSecondPassMode() { return RenderStates.secondPassMode; }
void SetDepthBias(float bias) { RenderStates.depthBias = bias; }
float GetDepthBias() { return RenderStates.depthBias; }

void SetSoftwareTint(float red, float green, float blue) {
  if (!IsSoftwareRenderer()) return;
  uint32_t masks[3];
  GetRasterChannelMasks(masks);
  Shift r = ShiftOfMask(masks[0]), g = ShiftOfMask(masks[1]), b = ShiftOfMask(masks[2]);
  BuildColourRamp(TintChannel(red), TintChannel(green), TintChannel(blue), r.right, r.left, g.right,
                  g.left, b.right, b.left);
}

// Entries past 65535 would wrap to near depths, so they are held at the far end.
void BuildDepthLookup(uint16_t* table, float nearDepth, float farDepth) {
  for (int32_t i = 0; i < 65536; ++i) {
    // With near 0 and far 1, entry 32768 becomes 0.5 * 32000 = 16000 and the last entry 31999. The
    // upper limit comes into play once a depth passes about 2.048.
    double depth = (nearDepth + (farDepth - nearDepth) * i / 65536.0f) * 32000.0f;
    // Written as a negated test so that NaN also ends up as 0 before the integer conversion.
    if (!(depth > 0.0)) depth = 0.0;
    table[i] = depth >= 65535.0 ? 65535 : static_cast<uint16_t>(depth);
  }
}
