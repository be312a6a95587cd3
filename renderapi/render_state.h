// The render-state cache: the current depth, blend, shading, texture and filter state, sent to
// GL only when a value changes (or always handed to the rasteriser on the software path), with
// eight-deep push and pop stacks so a drawing routine can restore its caller's state.
#pragma once

#include <cstdint>

#include "renderapi/render_amiga/gl_types.h"

constexpr int32_t kStateStackDepth = 8;

// How what is drawn meets the frame. A mode held as a number (the cache, its stack, a data
// file's draw mode) takes these values; others are stored only.
enum BlendMode : int32_t {
  kBlendOpaque = 0,
  kBlendAdditive = 1,
  kBlendAlpha = 2,
  kBlendDarken = 3,  // the frame times one minus the source colour
  kBlendScreen = 4,
  kBlendMultiply = 5,
};
constexpr int32_t kBlendModeCount = 6;

template <typename T>
struct StateStack {
  T entries[kStateStackDepth] = {};
  int32_t count = 0;
};

struct RenderStateCache {
  uint8_t depthTest = 1;
  uint32_t depthFunction = kGlLequal;
  int32_t depthWrite = 1;
  int32_t blendMode = kBlendOpaque;
  int32_t softwareBlendCode = 0;
  int32_t textureMode = 3;   // bit 0 textured, bit 1 smooth shading
  int32_t texturingOff = 0;  // 1 while the GL texture mode has no texturing
  int32_t boundTexture = -1;
  uint8_t wireframe = 0;
  int32_t colorSum = 0;
  int32_t effectiveColorSum = 0;  // requested and the blend mode not kBlendAlpha
  int32_t textureWrap = 1;        // 1 repeat, else clamp
  uint32_t minFilter = kGlLinear;
  uint32_t magFilter = kGlLinear;
  int32_t bilinear = 1;
  int32_t mipmap = 1;
  int32_t mipmapTextures = 1;
  int32_t secondPassMode = 0;
  float depthBias = 0.0f;
  StateStack<uint8_t> depthTestStack;
  StateStack<int32_t> depthWriteStack;
  StateStack<int32_t> blendModeStack;
  StateStack<int32_t> textureModeStack;
  StateStack<uint8_t> wireframeStack;
};

// The whole cache; the texture slots, the triangle flushes and the model renderer read it.
extern RenderStateCache RenderStates;

void SetDepthTest(int32_t on);
void PushDepthTest();
void PopDepthTest();
uint32_t GetDepthFunction();
// 0 GL_LESS, 1 GL_LEQUAL; takes effect at the next change of the depth-test switch.
void SetDepthFunction(int32_t n);

void SetDepthWrite(int32_t on);
void PushDepthWrite();
void PopDepthWrite();

void SetBlendMode(int32_t mode);
void PushBlendMode();
void PopBlendMode();
int32_t GetBlendMode();
int32_t GetSoftwareBlendCode();

// Also forgets the bound texture, so the next bind binds again.
void SetTextureMode(int32_t mode);
void ApplyTextureMode(int32_t mode);
void PushTextureMode();
void PopTextureMode();

void SetWireframe(int32_t on);
void PushWireframe();
void PopWireframe();

void SetColorSum(int32_t on);
int32_t GetColorSum();

void SetTextureWrap(int32_t mode);
int32_t GetTextureWrap();
void ApplyTextureFilter();

void SetSecondPassMode(int32_t mode);
int32_t GetSecondPassMode();
void SetDepthBias(float bias);
float GetDepthBias();

// Software only: the flat colour ramp of the tint (channels 0..1) in the screen's packing.
void SetSoftwareTint(float red, float green, float blue);

// 65,536 entries: entry i = (near + (far - near) x i / 65536) x 32000, held inside 0..65535.
void BuildDepthLookup(uint16_t* table, float nearDepth, float farDepth);

// The texture slots install the re-send of the bound texture's filters and wrap.
using TextureParamsApplier = void (*)(int32_t boundTexture);
void SetTextureParamsApplier(TextureParamsApplier applier);
