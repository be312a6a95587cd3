// The pipeline's state record, its start-up and exit, and the lazy update that prepares every
// draw: the clip volume and the eye in model space, and the emitters' transform.
#include "renderapi/pipeline.h"

#include <cmath>
#include <cstring>

#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/sterta.h"
#include "renderapi/block_mesh.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/renderer_switch.h"

PipelineState Pipeline;

namespace {

constexpr size_t kPoolAlignment = 32;
constexpr size_t kPoolOverAllocation = 64;

void FreeBlockPool() {
  Sterta::Free(Pipeline.blockPool.heapBlock);
  Pipeline.blockPool = {};
}

// n blocks, their handles linked in address order; empty when n <= 0 or without memory.
void AllocateBlockPool(int32_t blocks) {
  FreeBlockPool();
  if (blocks <= 0 || blocks > kMaxVertexBlockPoolBlocks) return;
  size_t bytes = size_t(blocks) * sizeof(VertexBlock);
  void* heap = Sterta::TryAlloc(bytes + kPoolOverAllocation);
  if (heap == nullptr) return;
  size_t misalignment = reinterpret_cast<uintptr_t>(heap) % kPoolAlignment;
  size_t pad = misalignment != 0 ? kPoolAlignment - misalignment : 0;
  auto* first = reinterpret_cast<VertexBlock*>(static_cast<uint8_t*>(heap) + pad);
  memset(static_cast<void*>(first), 0, bytes);
  VertexBlockPool& pool = Pipeline.blockPool;
  pool.heapBlock = heap;
  pool.start = MakeVertexHandle(first, 0);
  pool.end = reinterpret_cast<VertexHandle>(first + blocks);
  pool.freeCount = blocks * 4;
  VertexHandle next = 0;  // built from the last handle back, so the list runs in address order
  for (int32_t b = blocks - 1; b >= 0; --b)
    for (int32_t slot = 3; slot >= 0; --slot) {
      first[b].next[slot] = next;
      next = MakeVertexHandle(&first[b], slot);
    }
  pool.freeHead = next;
}

void ReleasePools() {
  FreeBlockPool();
  Pipeline.planeTree.Release();
}

// The identity camera of start-up: transforms reset, identity projection, the back-face
// reference on the eye point.
void SetIdentityCamera() {
  ResetTransforms();
  Pipeline.projection = {IdentityMat3, ZeroVec3};
  Pipeline.backFaceReference = BackFaceReference::kEyePoint;
  Pipeline.backFaceTest = BackFaceTestPerspective;
  SetCamera(ZeroVec3, {0, 0, 1}, {0, 1, 0}, 1, 1);
}

void ResetPipeline() {
  ReleasePools();
  memset(static_cast<void*>(&Pipeline), 0, sizeof Pipeline);
  for (ClipVertexRecord& r : Pipeline.clipVertices) {
    r.vertex.position = &r.position;
    r.vertex.renderIndex = -1;
  }
  Pipeline.perspectiveZMin = 1.0;
  SetIdentityCamera();
}

int32_t PipelineMessageProc(int32_t message, int32_t) {
  if (message == MSG_SHUTDOWN) ShutdownPipeline();
  return 0;
}

struct PipelineStart {
  PipelineStart() {
    ResetPipeline();
    RegisterMessageProc(PipelineMessageProc);
  }
};
const PipelineStart pipelineStart;
const StateReset pipelineReset(ResetLayer::kRender, ResetPipeline);

Vec3 ToModel(const Vec3& world) {
  return Apply(Pipeline.inverseModelMatrix, Pipeline.inverseModelTranslation, world);
}

// Each plane from three corners of its face, ordered so that (j - i) x (k - i) points into the
// volume for an unmirrored transform; the side planes use the far corners, which lie wide apart
// even when the near face is small. The near plane is parallel to the far one.
constexpr int32_t kPlaneCorners[kClipPlaneCount][3] = {
    {0, 1, 3}, {1, 5, 6}, {0, 7, 4}, {0, 4, 5}, {3, 6, 7}, {5, 7, 6},
};

// A plane no point satisfies: what a degenerate clip volume leaves (nothing is drawn).
constexpr ClipPlane kRejectAll = {0, 0, 0, -1};

ClipPlane PlaneThrough(const Vec3& normal, const Vec3& point) {
  float length = Length(normal);
  if (!(length > 0.0f) || !std::isfinite(length)) return kRejectAll;
  Vec3 n = (1.0f / length) * normal;
  ClipPlane plane = {n.x, n.y, n.z, -Dot(n, point)};
  return std::isfinite(plane.d) ? plane : kRejectAll;
}

void BuildClipPlanes() {
  Vec3 c[8];
  for (int32_t k = 0; k < 8; ++k) c[k] = ToModel(Pipeline.corners[k]);
  Vec3 farNormal = {};
  for (int32_t p = kClipRight; p < kClipPlaneCount; ++p) {
    const int32_t* i = kPlaneCorners[p];
    Vec3 normal = Cross(c[i[1]] - c[i[0]], c[i[2]] - c[i[0]]);
    if (p == kClipFar) farNormal = normal;
    Pipeline.planes[p] = PlaneThrough(normal, c[i[0]]);
  }
  Pipeline.planes[kClipNear] = PlaneThrough(-farNormal, c[0]);
  // A mirroring transform turns the corners' handedness, and with it every normal. A plane that
  // rejects everything stays so.
  if (Pipeline.mirrorCount & 1)
    for (ClipPlane& plane : Pipeline.planes)
      if (plane.a != 0 || plane.b != 0 || plane.c != 0)
        plane = {-plane.a, -plane.b, -plane.c, -plane.d};
}

bool IsPerspectiveProjection() {
  return Pipeline.backFaceReference == BackFaceReference::kEyePoint;
}

}  // namespace

void InitPipeline(int32_t blockCount) {
  ReleasePools();
  AllocateBlockPool(blockCount);
  Pipeline.planeTree.Allocate(kPlaneTreeVertexNodes, kPlaneTreePlaneNodes);
  SetIdentityCamera();
}

void ShutdownPipeline() {
  ReleasePools();
  Pipeline.perspectiveZMin = 1.0;
}

double PerspectiveZMin() { return Pipeline.perspectiveZMin; }
int32_t TransformStackDepth() { return Pipeline.transformStackDepth; }

void GetViewMatrix(const Mat3** matrix, const Vec3** translation) {
  *matrix = &Pipeline.worldToCanonical;
  *translation = &Pipeline.worldToCanonicalTranslation;
}

void GetCameraMatrix(const Mat3** matrix, const Vec3** translation) {
  *matrix = &Pipeline.canonicalToWorld;
  *translation = &Pipeline.canonicalToWorldTranslation;
}

void GetModelTransform(const Mat3** matrix, const Vec3** translation) {
  *matrix = &Pipeline.model;
  *translation = &Pipeline.modelTranslation;
}

void GetInverseModelTransform(const Mat3** matrix, const Vec3** translation) {
  *matrix = &Pipeline.inverseModelMatrix;
  *translation = &Pipeline.inverseModelTranslation;
}

void UpdatePipeline() {
  PipelineState& s = Pipeline;
  BuildClipPlanes();
  s.modelEye = ToModel(s.cameraOrigin);
  if (!IsPerspectiveProjection())
    s.modelViewDirection = Apply(s.inverseModelMatrix, s.lookAt - s.eye);
  const ProjectionMatrix& c = s.projection;
  s.fullMatrix = Product(c.matrix, Product(s.view, s.model));
  s.fullTranslation =
      Apply(c.matrix, c.translation, Apply(s.view, s.viewTranslation, s.modelTranslation));
  s.blockEmitter = LoadBlockTransform(s.fullMatrix, s.fullTranslation, IsPerspectiveProjection());
  s.dirty = 0;
}

BlockVertexEmitter PreparePipelineDraw() {
  if (Pipeline.dirty != 0) UpdatePipeline();
  Pipeline.blockEmitter =
      LoadBlockTransform(Pipeline.fullMatrix, Pipeline.fullTranslation, IsPerspectiveProjection());
  return Pipeline.blockEmitter;
}

float EyePlaneValue(const ClipPlane* plane) {
  if (plane == nullptr) return 0.0f;
  if (Pipeline.dirty != 0) UpdatePipeline();
  const Vec3& e = Pipeline.modelEye;
  return PlaneValue(*plane, e.x, e.y, e.z);
}

Vec3 TransformToCanonical(const Vec3& p) {
  const PipelineState& s = Pipeline;
  Vec3 world = Apply(s.model, s.modelTranslation, p);
  Vec3 q = Apply(s.worldToCanonical, s.worldToCanonicalTranslation, world);
  q.z *= -0.998f;
  return q;
}

uint32_t PointOutcode(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
    return kOutcodeNonFinite | kOutcodePlanes;
  uint32_t code = 0;
  for (int32_t i = 0; i < kClipPlaneCount; ++i)
    code |= uint32_t(!(PlaneValue(Pipeline.planes[i], x, y, z) >= 0.0f)) << i;
  return code;
}
