// Block meshes: vertices four to a VertexBlock (renderapi/vertex_block.h) and faces four to a
// FaceGroup whose planes sit side by side, so one step culls four faces. The drawer clips
// against the pipeline's six model-space planes, with cut points taken from the pipeline's
// vertex-block pool, and writes one polygon record per face, tagged with the face's texture
// slot, for FlushTexturedTriangles. A record buffer or vertex array that fills up during a draw
// is flushed and begun again (the vertices met after it are handled afresh).
//
// Culling sign: a block face is drawn when the back-face reference lies on the positive side of
// its plane (or on it), the opposite of a face-list face (renderapi/face_list_mesh.h). The same
// face therefore carries opposite planes in the two forms; ConvertFaceGroups negates them.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/pipeline.h"
#include "renderapi/vertex_block.h"

struct BlockFace {
  int32_t count;  // 3 or 4
  int32_t tag;    // texture slot, copied into the face's polygon record
  VertexHandle vertices[4];
  uint32_t spare[2];
};

struct FaceGroup {
  float a[4], b[4], c[4], d[4];  // the four faces' planes as columns
  BlockFace faces[4];
};

// Called once per vertex and draw, after its outcode and before its emission; may fill the
// attributes.
using BlockVertexCallback = void (*)(VertexHandle handle, float* attributes);

// n faces (the last group may be partly used), culled and clipped into polygon records.
void DrawIndexedTrianglesClipped(int32_t n, FaceGroup* groups, BlockVertexCallback callback);
// The same without outcodes or clipping, for geometry known to be inside.
void DrawIndexedTriangles(int32_t n, FaceGroup* groups, BlockVertexCallback callback);

// The output word: bit 31 (not yet emitted) and the outcode against the six planes.
void BlockOutcode(VertexHandle handle, const ClipPlane* planes);
// Bit i set when face i is to be skipped: the reference's value a e.x + b e.y + c e.z (+ d for
// the perspective test) is negative. With a mask other than 15 only the masked faces among 0 to 2
// are tested; the others of them come back set and bit 3 clear.
uint32_t BackFaceTestPerspective(const FaceGroup& group, uint32_t mask, const Vec3& eye);
uint32_t BackFaceTestParallel(const FaceGroup& group, uint32_t mask, const Vec3& direction);

// The pipeline's pool of cut points.
VertexHandle TakePoolVertex();  // 0 when the pool is empty
void ReturnPoolVertex(VertexHandle handle);
bool IsPoolVertex(VertexHandle handle);
int32_t PoolFreeVertices();

inline ClipPlane FaceGroupPlane(const FaceGroup& g, int32_t face) {
  return {g.a[face], g.b[face], g.c[face], g.d[face]};
}
void SetFaceGroupPlane(FaceGroup& g, int32_t face, const ClipPlane& plane);
// Each face's plane from its first three vertices, oriented for the block form's culling: the
// negation of MeshFacePlane of the same triangle.
void ComputeFaceGroupPlanes(FaceGroup* groups, int32_t n);

// Caller-owned storage of a face-list mesh.
struct FaceListArrays {
  MeshPosition* positions;
  MeshVertex* vertices;  // one position each: vertex i uses position i
  int32_t vertexCapacity;
  MeshFace* faces;
  int32_t faceCapacity;
  int32_t vertexCount;  // filled by the conversion
  int32_t faceCount;
};
// The face-list form of n block faces: one render vertex per distinct handle (in order of first
// use), each quadrilateral as two triangles (0, 1, 2) and (0, 2, 3), colours packed for the
// active back end, planes negated. Raises an error when the mesh needs more than 1,024 vertices
// or more room than the arrays have, or a face has a count other than 3 or 4.
void ConvertFaceGroups(const FaceGroup* groups, int32_t n, FaceListArrays& out);
