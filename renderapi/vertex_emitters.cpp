// The eight vertex emitters and the two helpers that sit beside them.
#include "renderapi/vertex_emitters.h"

#include <cstring>

#include "renderapi/render_state.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr float kDepthScale = -0.998f;
constexpr float kSoftwareDepthUnits = 32000.0f;

struct ViewPoint {
  float x, y, depth;  // depth D, positive in front of the camera
};

// Each group of three in m is one row, applied to the point before the translation t is added. The
// scale flips the sign of z, so z = -100 gives a depth of 99.8.
ViewPoint ToView(const EmitterTransform& e, float px, float py, float pz) {
  const float* m = e.m;
  float x = m[0] * px + m[1] * py + m[2] * pz + e.t[0];
  float y = m[3] * px + m[4] * py + m[5] * pz + e.t[1];
  float z = m[6] * px + m[7] * py + m[8] * pz + e.t[2];
  return {x, y, kDepthScale * z};
}

// The next free vertex, or null when the array is full (or missing).
BatchVertex* NextVertex(EmitterTransform& e) {
  // The count is left alone here. The caller raises it once the vertex is written, so a refused
  // request changes nothing in the batch.
  if (e.vertexCount >= e.capacity || e.vertices == nullptr) return nullptr;
  return &e.vertices[e.vertexCount];
}

// Truncation toward zero, saturated, NaN 0: float-to-int never leaves the defined range.
int32_t TruncateToInt(float value) {
  // NaN is the one value that differs from itself, and this test keeps it from reaching
  // RasterCoordinate.
  if (!(value == value)) return 0;
  return RasterCoordinate(value);
}

template <bool kPerspective>
void WriteGLPosition(GLBatchVertex& out, const ViewPoint& p) {
  if (kPerspective) {
    // The divide happens here, while z keeps the undivided depth and w its reciprocal: (2, 1) at
    // depth 4 becomes x 0.5, y 0.25, z 4, w 0.25.
    float w = 1.0f / p.depth;
    // The assignment replaces the whole vertex and zeroes its colours and texture coordinates, so
    // callers must fill those in after this call.
    out = {p.x * w, p.y * w, p.depth, w, 0, 0, 0, 0, 0, 0};
  } else {
    out = {p.x, p.y, p.depth, 1.0f, 0, 0, 0, 0, 0, 0};
  }
}

void WriteGLTextureCoords(GLBatchVertex& out, float u, float v, float u2, float v2) {
  const TextureCoordTransform& tc = Batch.textureCoords;
  out.s = u * tc.scale[0] + tc.offset[0];
  out.t = v * tc.scale[1] + tc.offset[1];
  out.s2 = u2 * tc.scale[2] + tc.offset[2];
  out.t2 = v2 * tc.scale[3] + tc.offset[3];
}

// Scaling may come before the divide, but the screen offset has to follow it, or the offset would
// shrink with distance. With x 2, scale 320, depth 4 and offset 320 the pixel is 640 / 4 + 320 =
// 480.
template <bool kPerspective>
void WriteSoftwarePosition(RasterVertex& out, const EmitterTransform& e, const ViewPoint& p) {
  float x = p.x * e.xScale, y = p.y * e.yScale;
  if (kPerspective) {
    x /= p.depth;
    y /= p.depth;
  }
  out.x = RasterCoordinate(x + e.xOffset);
  out.y = RasterCoordinate(y + e.yOffset);
  out.z = RasterCoordinate(p.depth * kSoftwareDepthUnits);
  out.u = out.v = 0;
}

template <bool kPerspective>
int32_t EmitFaceGL(const MeshVertex& vertex) {
  EmitterTransform& e = Batch.transform;
  BatchVertex* out = NextVertex(e);
  if (out == nullptr) return kNoBatchVertex;
  const MeshPosition& p = *vertex.position;
  WriteGLPosition<kPerspective>(out->gl, ToView(e, p.x, p.y, p.z));
  out->gl.diffuse = p.diffuse;
  out->gl.specular = p.specular;
  WriteGLTextureCoords(out->gl, vertex.u, vertex.v, vertex.u2, vertex.v2);
  // The index returned is the count before the increment, which is the slot just written.
  return e.vertexCount++;
}

template <bool kPerspective>
int32_t EmitFaceSW(const MeshVertex& vertex) {
  EmitterTransform& e = Batch.transform;
  BatchVertex* out = NextVertex(e);
  if (out == nullptr) return kNoBatchVertex;
  const MeshPosition& p = *vertex.position;
  SoftwareBatchVertex& v = out->sw;
  WriteSoftwarePosition<kPerspective>(v.raster, e, ToView(e, p.x, p.y, p.z));
  uint32_t c = p.diffuse;  // 0xAARRGGBB
  // The weights add up to 255, so white gives 255 * 255 = 65025, and the shift by 12 brings that
  // to 15, the top shade. Pure red gives 38505, which is shade 9.
  v.raster.intensity =
      int32_t((((c >> 16) & 0xFF) * 151 + ((c >> 8) & 0xFF) * 76 + (c & 0xFF) * 28) >> 12);
  v.s = vertex.u;
  v.t = vertex.v;
  v.unused[0] = v.unused[1] = 0;
  // Each face vertex overwrites the batch colour and alpha, so the last one emitted decides them.
  // EmitBlockSW keeps those of the first vertex instead. An alpha byte of 255 becomes 255 / 256,
  // just under 1.
  Batch.colour = c;
  Batch.alpha = float(c >> 24) / 256.0f;
  return e.vertexCount++;
}

// Replaces the high half of the handle's output word and keeps the low half: index 5 turns
// 0x00120034 into 0x00050034. The shift leaves room for 16 bits of index, which kNoBatchVertex
// fills completely.
uint32_t StoreOutputWord(VertexHandle handle, uint32_t index) {
  uint32_t& word = BlockOfHandle(handle)->output[SlotOfHandle(handle)];
  word = (index << 16) | (word & 0xFFFF);
  return word;
}

template <bool kPerspective>
uint32_t EmitBlockGL(VertexHandle handle, const float* a) {
  EmitterTransform& e = Batch.transform;
  BatchVertex* out = NextVertex(e);
  // The refusal is stored as well as returned, so the handle does not keep an index from an
  // earlier emit.
  if (out == nullptr) return StoreOutputWord(handle, kNoBatchVertex);
  const VertexBlock& block = *BlockOfHandle(handle);
  int32_t slot = SlotOfHandle(handle);
  WriteGLPosition<kPerspective>(out->gl, ToView(e, block.x[slot], block.y[slot], block.z[slot]));
  // The bias is added after the projection, so it moves the stored depth without shifting x, y or
  // w.
  out->gl.z += RenderStates.depthBias;
  uint8_t alpha = ColourChannelByte(a[kAttrAlpha]);
  out->gl.diffuse = PackGLColour(ColourChannelByte(a[kAttrRed]), ColourChannelByte(a[kAttrGreen]),
                                 ColourChannelByte(a[kAttrBlue]), alpha);
  // Alpha goes in as the first argument, the place red has in the diffuse call, followed by the
  // two extra attributes.
  out->gl.specular = PackGLColour(alpha, ColourChannelByte(a[kAttrExtra1]),
                                  ColourChannelByte(a[kAttrExtra2]), 255);
  WriteGLTextureCoords(out->gl, a[kAttrU], a[kAttrV], a[kAttrU2], a[kAttrV2]);
  return StoreOutputWord(handle, uint32_t(e.vertexCount++));
}

template <bool kPerspective>
uint32_t EmitBlockSW(VertexHandle handle, const float* a) {
  EmitterTransform& e = Batch.transform;
  BatchVertex* out = NextVertex(e);
  if (out == nullptr) return StoreOutputWord(handle, kNoBatchVertex);
  const VertexBlock& block = *BlockOfHandle(handle);
  int32_t slot = SlotOfHandle(handle);
  SoftwareBatchVertex& v = out->sw;
  WriteSoftwarePosition<kPerspective>(v.raster, e,
                                      ToView(e, block.x[slot], block.y[slot], block.z[slot]));
  float luminance = 0.59f * a[kAttrRed] + 0.30f * a[kAttrGreen] + 0.11f * a[kAttrBlue];
  // The mask holds the shade within 0 to 15 for any input. A mid grey of 0.5 gives 7.5, cut to 7.
  v.raster.intensity = TruncateToInt(luminance * 15.0f) & 15;
  v.s = a[kAttrU];
  v.t = a[kAttrV];
  v.unused[0] = v.unused[1] = 0;
  // Only the first vertex of the batch sets the flat colour, so this test must run before the
  // count goes up. The colour is packed with alpha 255 and the real alpha is kept apart as a
  // float.
  if (e.vertexCount == 0) {
    Batch.colour =
        PackSoftwareColour(ColourChannelByte(a[kAttrRed]), ColourChannelByte(a[kAttrGreen]),
                           ColourChannelByte(a[kAttrBlue]), 255);
    Batch.alpha = a[kAttrAlpha];
  }
  return StoreOutputWord(handle, uint32_t(e.vertexCount++));
}

}  // namespace

// The templates are local to this source, so these wrappers give each instantiation a plain name
// that the header can declare and the choosers can return as a pointer.
int32_t EmitFaceVertexPerspGL(const MeshVertex& vertex) { return EmitFaceGL<true>(vertex); }
int32_t EmitFaceVertexOrthoGL(const MeshVertex& vertex) { return EmitFaceGL<false>(vertex); }
int32_t EmitFaceVertexPerspSW(const MeshVertex& vertex) { return EmitFaceSW<true>(vertex); }
int32_t EmitFaceVertexOrthoSW(const MeshVertex& vertex) { return EmitFaceSW<false>(vertex); }

uint32_t EmitBlockVertexPerspGL(VertexHandle handle, const float* attributes) {
  return EmitBlockGL<true>(handle, attributes);
}
uint32_t EmitBlockVertexOrthoGL(VertexHandle handle, const float* attributes) {
  return EmitBlockGL<false>(handle, attributes);
}
uint32_t EmitBlockVertexPerspSW(VertexHandle handle, const float* attributes) {
  return EmitBlockSW<true>(handle, attributes);
}
uint32_t EmitBlockVertexOrthoSW(VertexHandle handle, const float* attributes) {
  return EmitBlockSW<false>(handle, attributes);
}

FaceVertexEmitter ChooseFaceVertexEmitter(int32_t software, int32_t perspective) {
  if (perspective != 0) return software != 0 ? EmitFaceVertexPerspSW : EmitFaceVertexPerspGL;
  return software != 0 ? EmitFaceVertexOrthoSW : EmitFaceVertexOrthoGL;
}

BlockVertexEmitter ChooseBlockVertexEmitter(int32_t software, int32_t perspective) {
  if (software != 0) return perspective != 0 ? EmitBlockVertexPerspSW : EmitBlockVertexOrthoSW;
  return perspective != 0 ? EmitBlockVertexPerspGL : EmitBlockVertexOrthoGL;
}

// The search starts at 2, so 1 gives 0 just as 3 or 512 does, while 64 gives 6.
int32_t Log2PowerOfTwo(int32_t n) {
  for (int32_t k = 1; k <= 8; ++k)
    if (n == (1 << k)) return k;
  return 0;
}

// The arguments point at table entries that are themselves string pointers, hence the double
// indirection. Both strings must be non-null for strcmp.
int CompareNamePointers(const void* a, const void* b) {
  return strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}
