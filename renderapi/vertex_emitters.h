// Vertex emitters: the last step of the 3D pipeline, turning one transformed vertex into one
// 40-byte vertex of the triangle batch and returning its index. There is one emitter per input
// shape (face-list mesh vertex, block-mesh handle), projection (perspective, orthographic) and
// back end (GL, software), chosen once by the batch so the per-vertex path tests nothing.
//
// A full batch takes no more vertices: an emitter then writes nothing and returns
// kNoBatchVertex, which every triangle and record operation of the batch refuses. A vertex
// taken from a pool must be emitted before it goes back to its pool (the emitter reads it).
#pragma once

#include <cstdint>

#include "renderapi/mesh_vertex.h"
#include "renderapi/soft_raster.h"
#include "renderapi/vertex_block.h"

// GL: normalised device coordinates; colour words as renderapi/vertex_colour.h packs them.
struct GLBatchVertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float s, t, s2, t2;
};
// Software: pixels, depth in 1/32000 units, texel words (filled by the flush), shade 0..15,
// then the texture coordinates the flush turns into texels.
struct SoftwareBatchVertex {
  RasterVertex raster;
  float s, t;
  int32_t unused[2];
};
union BatchVertex {
  GLBatchVertex gl;
  SoftwareBatchVertex sw;
};
static_assert(sizeof(BatchVertex) == 40, "the GL arrays step 40 bytes a vertex");

constexpr uint16_t kNoBatchVertex = 0xFFFF;

// What the emitters read: the model-to-canonical transform (rows for x, y and depth), the batch's
// vertex count and array, and the software screen mapping.
struct EmitterTransform {
  float m[9];
  float t[3];
  int32_t vertexCount;
  BatchVertex* vertices;
  int32_t capacity;  // vertices the array holds
  float xScale, xOffset, yScale, yOffset;
};

// Applied by the GL emitters to texture coordinate k: k x scale[k] + offset[k].
struct TextureCoordTransform {
  float scale[4];
  float offset[4];
};

using FaceVertexEmitter = int32_t (*)(const MeshVertex& vertex);
// Returns the handle's new output word: the batch index in the high half, the kept low half.
using BlockVertexEmitter = uint32_t (*)(VertexHandle handle, const float* attributes);

int32_t EmitFaceVertexPerspGL(const MeshVertex& vertex);
int32_t EmitFaceVertexOrthoGL(const MeshVertex& vertex);
int32_t EmitFaceVertexPerspSW(const MeshVertex& vertex);
int32_t EmitFaceVertexOrthoSW(const MeshVertex& vertex);
uint32_t EmitBlockVertexPerspGL(VertexHandle handle, const float* attributes);
uint32_t EmitBlockVertexOrthoGL(VertexHandle handle, const float* attributes);
uint32_t EmitBlockVertexPerspSW(VertexHandle handle, const float* attributes);
uint32_t EmitBlockVertexOrthoSW(VertexHandle handle, const float* attributes);

FaceVertexEmitter ChooseFaceVertexEmitter(int32_t software, int32_t perspective);
BlockVertexEmitter ChooseBlockVertexEmitter(int32_t software, int32_t perspective);

// 1 to 8 for 2, 4, ... 256; 0 for every other value.
int32_t Log2PowerOfTwo(int32_t n);
// strcmp of the two strings the two entries point to (the comparator of the software texture
// table's sort and search).
int CompareNamePointers(const void* a, const void* b);
