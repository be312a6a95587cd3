// Face-list meshes: triangles whose render vertices share positions, culled against the
// model-space eye, lit once per position through a colour callback, clipped against the six
// model-space planes of the pipeline when needed, and emitted once per render vertex into the
// triangle batch with three indices per triangle. The caller binds the texture before and flushes
// the batch after (FlushTriangles); a batch whose vertex array fills up during a draw is flushed
// and begun again, so no face is lost.
//
// Also here: the bounding-box test that decides whether a mesh needs clipping, the clipping of
// projected-shadow triangles, and the debug-line batch (whose output draws nothing).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/mesh_vertex.h"
#include "renderapi/pipeline.h"
#include "renderapi/plane_clip.h"

// A face is kept when the back-face reference lies on the negative side of its plane or on it.
struct MeshFace {
  float a, b, c, d;         // model space
  MeshVertex* vertices[3];  // drawing order
  uint32_t spare;
};

// Fills the position's colour words; called at most once per position and draw, before any
// vertex of that position is emitted.
using MeshColourCallback = void (*)(MeshPosition* position);

// Only for meshes that ClassifyBoundingBox found wholly inside the clip volume.
void DrawMeshFaces(MeshFace* faces, int32_t n, MeshColourCallback callback);
// With outcodes and clipping. A face with a vertex whose index lies outside 0..1023, or whose
// position is not finite, is dropped.
void DrawMeshFacesClipped(MeshFace* faces, int32_t n, MeshColourCallback callback);

// -1 wholly outside the clip volume, 0 crossing it, 1 wholly inside (model space).
int32_t ClassifyBoundingBox(const Vec3& boxMin, const Vec3& boxMax);

// Clips a triangle of model-space points (the nodes are relinked) and hands the visible pieces to
// DrawShadowCasterTriangle.
void ClipShadowTriangle(VertexNode* p0, VertexNode* p1, VertexNode* p2);

void BeginDebugLines();
void SetDebugLineColor(float red, float green, float blue);
// Clipped against the six planes and collected; a full batch goes to the line output first.
void DrawDebugLine(float x1, float y1, float z1, float x2, float y2, float z2);
void EndDebugLines();

// The plane a face-list face needs for the culling above: N = normalise((A - B) x (C - B)),
// (N, -N . A), so the face is drawn from the side -N points to. Zero for a degenerate triangle
// (never culled).
ClipPlane MeshFacePlane(const Vec3& a, const Vec3& b, const Vec3& c);

// Where meshes are made: raises an error when a face lacks a vertex or position, or uses a
// position or render index outside 0..1023 (the drawers' caches hold 1,024 entries).
void CheckMeshFaces(const MeshFace* faces, int32_t n, const char* meshName);
