// Vertices of the block meshes: four to a block, each field a row of four slots side by side,
// then one attribute block of ten floats per slot. A handle is the block's address plus 4 x
// slot, so blocks are aligned to 32 bytes and the slot sits in the handle's low bits.
#pragma once

#include <cstdint>

using VertexHandle = uintptr_t;

// The attribute block: red, green, blue, alpha (0..1), four texture coordinates and two further
// colour components.
constexpr int32_t kVertexAttributeCount = 10;
enum VertexAttribute : int32_t {
  kAttrRed = 0,
  kAttrGreen,
  kAttrBlue,
  kAttrAlpha,
  kAttrU,
  kAttrV,
  kAttrU2,
  kAttrV2,
  kAttrExtra1,  // "s8"
  kAttrExtra2,  // "s9"
};

// Bit 31 of an output word: the vertex has not been emitted in the current draw.
constexpr uint32_t kVertexNotEmitted = 0x80000000u;

struct alignas(32) VertexBlock {
  VertexHandle next[4];
  float x[4], y[4], z[4];
  int32_t stamp[4];
  // Bits 0-5 the outcode; after emission the batch index in the high half.
  uint32_t output[4];
  float attributes[4][kVertexAttributeCount];
};

inline VertexHandle MakeVertexHandle(VertexBlock* block, int32_t slot) {
  return reinterpret_cast<VertexHandle>(block) + VertexHandle(4 * slot);
}
inline VertexBlock* BlockOfHandle(VertexHandle handle) {
  return reinterpret_cast<VertexBlock*>(handle & ~VertexHandle(15));
}
inline int32_t SlotOfHandle(VertexHandle handle) { return int32_t((handle & 15) >> 2); }
inline float* AttributesOfHandle(VertexHandle handle) {
  return BlockOfHandle(handle)->attributes[SlotOfHandle(handle)];
}
