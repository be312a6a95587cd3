// The 3D pipeline's coordinate machinery: projection, camera, the clip volume, the model transform
// with its stack, and the lazy update that brings the clip planes and the eye into model space
// for the mesh drawers (renderapi/face_list_mesh.h, renderapi/block_mesh.h). A transform is always
// a Mat3 plus a translation. Everything here is plain arithmetic: it needs no display or GL, so
// coordinate conversions can be tested headless.
//
// Canonical space: x and y -1..1 across the window, z 0 at the near side and -1 at the far plane
// (depth D = -0.998 z). The six clip planes face inward: a point is inside when a x + b y + c z + d
// >= 0 for each. A perspective projection is clipped against a pyramid whose near plane lies in
// front of the eye (canonical z <= -kNearClipDepth at least), so no vertex that reaches the
// emitters' divide by depth has D <= 0, and every clipped vertex lands inside the 640x480 screen.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "renderapi/mesh_vertex.h"
#include "renderapi/plane_clip.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_block.h"

struct FaceGroup;

struct ClipPlane {
  float a, b, c, d;
};

// Plane order, and each plane's bit in every outcode.
enum ClipPlaneIndex : int32_t {
  kClipNear = 0,
  kClipRight,
  kClipLeft,
  kClipTop,
  kClipBottom,
  kClipFar,
  kClipPlaneCount
};
constexpr uint32_t kOutcodePlanes = 0x3F;
// Beside the six plane bits: a coordinate is not finite. A face with such a vertex is dropped.
constexpr uint32_t kOutcodeNonFinite = 0x40;

// The nearest canonical depth a perspective projection draws: its near plane is never nearer the
// eye than this, whatever its front plane.
constexpr float kNearClipDepth = 1.0f / 1024.0f;

constexpr int32_t kTransformStackCapacity = 32;
constexpr int32_t kMeshIndexLimit = 1024;  // position and render indices of a face-list mesh
constexpr int32_t kClipVertexPoolSize = 90;
constexpr int32_t kDebugLineBatchSize = 16;
constexpr int32_t kPlaneTreeVertexNodes = 2048;
constexpr int32_t kPlaneTreePlaneNodes = 512;
constexpr int32_t kMaxVertexBlockPoolBlocks = 65536;

struct TransformStackEntry {
  Mat3 matrix;
  Vec3 translation;
  Mat3 inverse;
  Vec3 inverseTranslation;
  int32_t mirrorCount;
};

struct ProjectionMatrix {
  Mat3 matrix;
  Vec3 translation;
};

// The back-face reference: the model-space eye point (perspective projections) or the model-space
// view direction (parallel ones). It also decides whether the emitters divide by depth.
enum class BackFaceReference : uint8_t { kEyePoint, kViewDirection };

// The handles of the block meshes' cut points, four to a pooled block, threaded through their
// next rows in address order.
struct VertexBlockPool {
  void* heapBlock;
  VertexHandle freeHead;
  VertexHandle start, end;  // handles in [start, end) are the pool's
  int32_t freeCount;
};

struct VertexCacheEntry {
  int32_t stamp;
  int32_t batchIndex;
};
struct PositionCacheEntry {
  int32_t stamp;
  uint32_t outcode;
};

// A cut point of a face-list face: its vertex points at the position inside the same record.
struct ClipVertexRecord {
  MeshVertex vertex;
  MeshPosition position;
};

struct DebugLine {
  float red, green, blue;
  Vec3 p, q;  // model space
};
struct DebugLineBatch {
  uint8_t inBatch;
  float colour[3];
  int32_t count;
  DebugLine lines[kDebugLineBatchSize];
};

// Bit i set when face i of the group is to be skipped.
using BackFaceTest = uint32_t (*)(const FaceGroup& group, uint32_t mask, const Vec3& reference);

struct PipelineState {
  VertexBlockPool blockPool;
  // Model space, refreshed by UpdatePipeline.
  ClipPlane planes[kClipPlaneCount];
  Vec3 modelViewDirection;
  Vec3 modelEye;
  // Incremented by every mesh draw: a vertex or cache entry holding it was handled in this draw.
  int32_t drawStamp;
  // The face-list vertex cache's stamp: advanced with every draw and every restart of the batch's
  // vertex array within a draw.
  int32_t vertexStamp;
  BackFaceReference backFaceReference;
  BlockVertexEmitter blockEmitter;
  BackFaceTest backFaceTest;
  PlaneTree planeTree;
  int32_t clipVertexCount;
  ClipVertexRecord clipVertices[kClipVertexPoolSize];
  Mat3 inverseModelMatrix;
  Vec3 inverseModelTranslation;
  Vec3 corners[8];      // the clip volume in world space
  int32_t mirrorCount;  // odd: the model transform mirrors
  Vec3 cameraOrigin;    // the world point the projection maps to the canonical origin
  Vec3 eye, lookAt;     // of the last SetCamera; lookAt = eye + direction
  Mat3 view;            // rows: right, up, forward
  Mat3 model;
  Vec3 modelTranslation;
  Vec3 viewTranslation;
  ProjectionMatrix projection;
  int32_t dirty;
  Mat3 worldToCanonical;  // CM = C V
  Vec3 worldToCanonicalTranslation;
  Mat3 canonicalToWorld;  // CI = inverse(CM)
  Vec3 canonicalToWorldTranslation;
  // 1 when PerspectiveZMin was negative at the last SetCamera: the face-list culling then uses
  // the plane's d.
  uint8_t perspective;
  double perspectiveZMin;
  TransformStackEntry stack[kTransformStackCapacity];
  int32_t transformStackDepth;  // entry depth - 1 is the current model transform
  int32_t overflowPushes;       // pushes on a full stack, undone by the next pops
  // The model-to-canonical transform the emitters apply.
  Mat3 fullMatrix;
  Vec3 fullTranslation;
  DebugLineBatch debugLines;
  VertexCacheEntry vertexCache[kMeshIndexLimit];
  PositionCacheEntry positionCache[kMeshIndexLimit];
};

extern PipelineState Pipeline;

// Start-up: the vertex-block pool of n blocks, the plane clipper's pools and the identity camera.
// Without memory the pools stay empty, and block-mesh faces that need cutting are dropped.
void InitPipeline(int32_t blockCount);
// Frees the pools (program exit).
void ShutdownPipeline();

// 1.0 at start, 0.0 after SetViewportFrustum, (e.z - front) / (back - e.z) after SetFrustum.
double PerspectiveZMin();
int32_t TransformStackDepth();

// Gauss-Jordan with the first pivot above 0.001 (else above 1e-7) in each column; a matrix with
// no pivot in some column gets 0.001 x identity. out may be m.
Mat3& InvertMat3(Mat3& out, const Mat3& m);

void ResetTransforms();
void SetModelTransform(const Mat3& matrix, const Vec3& translation, int32_t mirrorCount);
// The local transform applies first: p goes to M0 (A p + a) + t0. A push on a full stack still
// changes the transform; the pop that matches it restores the top entry.
void PushTransform(const Mat3& local, const Vec3& localTranslation, int32_t mirrorIncrement);
// At depth 1 the base transform stays (the pop is ignored).
void PopTransform();

// Perspective: projection reference point e, window l..r x b..t on the plane z = 0, front and
// back planes. Resets the camera to the identity view.
void SetFrustum(const Vec3& e, float left, float right, float bottom, float top, float front,
                float back);
// Parallel projection with the same arguments.
void SetViewportFrustum(const Vec3& e, float left, float right, float bottom, float top,
                        float front, float back);
// The view from eye along direction (any length) with up; a and b are the clip volume's canonical
// half-extents. A zero direction looks along +z; an up parallel to the direction is replaced by
// the world axis least aligned with it, so the basis is always defined.
void SetCamera(const Vec3& eye, const Vec3& direction, const Vec3& up, float a, float b);

// Pointers into the state; the values change with the next call that rewrites them.
void GetViewMatrix(const Mat3** matrix, const Vec3** translation);    // world to canonical
void GetCameraMatrix(const Mat3** matrix, const Vec3** translation);  // canonical to world
void GetModelTransform(const Mat3** matrix, const Vec3** translation);
void GetInverseModelTransform(const Mat3** matrix, const Vec3** translation);

// Brings the planes, the eye and the emitters' transform up to date; every draw calls it when
// the pipeline is dirty.
void UpdatePipeline();
// Updates when dirty, then loads the model-to-canonical transform into the render interface and
// returns the block emitter of the current back end (a renderer switch or another user of the
// emitter transform since the last update cannot leave a draw with a stale one).
BlockVertexEmitter PreparePipelineDraw();

// a e.x + b e.y + c e.z + d for the model-space eye e (0.0 for a null plane).
float EyePlaneValue(const ClipPlane* plane);
// CM (M p + t) + CT, with z multiplied by -0.998.
Vec3 TransformToCanonical(const Vec3& p);

// Bit i set for each plane the point lies outside; kOutcodeNonFinite (with all six) when a
// coordinate is not finite.
uint32_t PointOutcode(float x, float y, float z);

inline float PlaneValue(const ClipPlane& p, float x, float y, float z) {
  return p.a * x + p.b * y + p.c * z + p.d;
}
