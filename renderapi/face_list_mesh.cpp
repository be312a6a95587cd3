// The face-list mesh drawers: culling, lighting and outcodes once per position, clipping into
// the fixed pool of cut points, emission once per render vertex.
#include "renderapi/face_list_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/rdzen/log.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/shadow_texture.h"
#include "renderapi/triangle_batch.h"

namespace {

// Each plane adds at most one vertex to a convex polygon.
constexpr int32_t kMaxFacePolygon = 3 + kClipPlaneCount;

int32_t NextStamp(int32_t stamp) { return int32_t(uint32_t(stamp) + 1u); }

bool InMesh(int32_t index) { return uint32_t(index) < uint32_t(kMeshIndexLimit); }

bool UsableVertex(const MeshVertex* v) {
  return v != nullptr && v->position != nullptr && InMesh(v->positionIndex) &&
         InMesh(v->renderIndex);
}

struct FaceDraw {
  FaceVertexEmitter emit;
  MeshColourCallback callback;
  Vec3 reference;
  bool useD;  // the perspective flag: the plane's d takes part in the culling
};

bool BeginFaceDraw(int32_t n, MeshColourCallback callback, FaceDraw* draw) {
  Batch.indexCount = 0;
  if (n <= 0) return false;
  PreparePipelineDraw();
  draw->emit = BeginTriangleBatch();
  if (draw->emit == nullptr) return false;
  PipelineState& s = Pipeline;
  s.drawStamp = NextStamp(s.drawStamp);
  s.vertexStamp = NextStamp(s.vertexStamp);
  draw->callback = callback;
  draw->reference =
      s.backFaceReference == BackFaceReference::kEyePoint ? s.modelEye : s.modelViewDirection;
  draw->useD = s.perspective != 0;
  return true;
}

bool FaceCulled(const MeshFace& f, const FaceDraw& draw) {
  const Vec3& e = draw.reference;
  float value = f.a * e.x + f.b * e.y + f.c * e.z + (draw.useD ? f.d : 0.0f);
  return value > 0.0f;
}

bool FaceUsable(const MeshFace& f) {
  return UsableVertex(f.vertices[0]) && UsableVertex(f.vertices[1]) && UsableVertex(f.vertices[2]);
}

// Room in the vertex array for one face's vertices: a full array is drawn and begun again, and
// the vertex cache starts over. False when even an empty array has no room.
bool MakeVertexRoom(FaceDraw& draw, int32_t needed) {
  const EmitterTransform& e = Batch.transform;
  if (e.capacity - e.vertexCount >= needed) return true;
  FlushTriangles();
  Batch.indexCount = 0;
  draw.emit = BeginTriangleBatch();
  Pipeline.vertexStamp = NextStamp(Pipeline.vertexStamp);
  return draw.emit != nullptr && e.capacity >= needed;
}

int32_t EmitVertex(MeshVertex* v, FaceDraw& draw) {
  if (v->renderIndex < 0) return draw.emit(*v);  // a cut point: never cached
  VertexCacheEntry& entry = Pipeline.vertexCache[v->renderIndex];
  if (entry.stamp != Pipeline.vertexStamp) {
    entry.stamp = Pipeline.vertexStamp;
    entry.batchIndex = draw.emit(*v);
  }
  return entry.batchIndex;
}

bool VertexCached(const MeshVertex* v) {
  return Pipeline.vertexCache[v->renderIndex].stamp == Pipeline.vertexStamp;
}

void LightPosition(MeshVertex* v, FaceDraw& draw) {
  PositionCacheEntry& entry = Pipeline.positionCache[v->positionIndex];
  if (entry.stamp == Pipeline.drawStamp) return;
  entry.stamp = Pipeline.drawStamp;
  draw.callback(v->position);
}

// The position's outcode, lighting it first when this draw has not met it yet.
uint32_t ClassifyPosition(MeshVertex* v, FaceDraw& draw) {
  PositionCacheEntry& entry = Pipeline.positionCache[v->positionIndex];
  if (entry.stamp != Pipeline.drawStamp) {
    entry.stamp = Pipeline.drawStamp;
    if (draw.callback != nullptr) draw.callback(v->position);
    const MeshPosition& p = *v->position;
    entry.outcode = PointOutcode(p.x, p.y, p.z);
  }
  return entry.outcode;
}

void AddTriangle(int32_t a, int32_t b, int32_t c) {
  AddBatchTriangle(uint16_t(a), uint16_t(b), uint16_t(c));  // refuses kNoBatchVertex
}

struct FacePolygon {
  MeshVertex* v[kMaxFacePolygon + 1];
  int32_t n;
};

// Each byte of the two words: a + floor((b - a) f / 256), so it stays within its own byte.
uint32_t LerpChannels(uint32_t a, uint32_t b, int32_t f) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    int32_t ca = int32_t((a >> shift) & 0xFF), cb = int32_t((b >> shift) & 0xFF);
    out |= uint32_t(ca + (((cb - ca) * f) >> 8)) << shift;
  }
  return out;
}

// A cut point on the edge from a (earlier in the polygon) to b, from the pool.
MeshVertex* CutPoint(const MeshVertex* a, float da, const MeshVertex* b, float db) {
  ClipVertexRecord& r = Pipeline.clipVertices[Pipeline.clipVertexCount++];
  float den = da - db;
  float t = den != 0.0f ? std::clamp(da / den, 0.0f, 1.0f) : 0.0f;
  const MeshPosition& pa = *a->position;
  const MeshPosition& pb = *b->position;
  int32_t f = int32_t(t * 256.0f);
  r.position = {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z),
                LerpChannels(pa.diffuse, pb.diffuse, f), LerpChannels(pa.specular, pb.specular, f)};
  MeshVertex& v = r.vertex;
  v.next = nullptr;
  v.positionIndex = -1;
  v.renderIndex = -1;
  v.u = a->u + t * (b->u - a->u);
  v.v = a->v + t * (b->v - a->v);
  v.u2 = a->u2 + t * (b->u2 - a->u2);
  v.v2 = a->v2 + t * (b->v2 - a->v2);
  return &v;
}

// Keeps the part of the polygon where the plane's value is not negative; a vertex exactly on
// the plane stays in the run in which it lies. Every walk ends at the polygon's end, where it
// wraps to the first vertex. False when nothing is left (or the pool of cut points is spent).
bool ClipFaceToPlane(const ClipPlane& plane, FacePolygon& poly) {
  const int32_t n = poly.n;
  float d[kMaxFacePolygon + 1] = {};
  for (int32_t i = 0; i < n; ++i) {
    const MeshPosition& p = *poly.v[i]->position;
    d[i] = PlaneValue(plane, p.x, p.y, p.z);
  }
  FacePolygon out;
  out.n = 0;
  auto keep = [&](MeshVertex* v) { out.v[out.n++] = v; };
  auto vertexAt = [&](int32_t i) { return poly.v[i < n ? i : 0]; };
  auto cut = [&](int32_t i, int32_t j) {
    return CutPoint(poly.v[i], d[i], vertexAt(j), d[j < n ? j : 0]);
  };
  if (d[0] >= 0.0f) {
    int32_t q = 1;  // the first vertex outside
    while (q < n && d[q] >= 0.0f) ++q;
    if (q == n) return true;
    int32_t r = q + 1;  // the first vertex inside again, or the end
    while (r < n && !(d[r] > 0.0f)) ++r;
    if (Pipeline.clipVertexCount + 2 > kClipVertexPoolSize) return false;
    for (int32_t i = 0; i < q; ++i) keep(poly.v[i]);
    keep(cut(q - 1, q));
    keep(cut(r - 1, r));
    for (int32_t i = r; i < n; ++i) keep(poly.v[i]);
  } else {
    int32_t e = 1;  // the first vertex inside
    while (e < n && !(d[e] > 0.0f)) ++e;
    if (e == n) return false;
    int32_t x = e + 1;  // the next vertex outside, or the end
    while (x < n && d[x] >= 0.0f) ++x;
    if (Pipeline.clipVertexCount + 2 > kClipVertexPoolSize) return false;
    keep(cut(e - 1, e));
    for (int32_t i = e; i < x; ++i) keep(poly.v[i]);
    keep(cut(x - 1, x));
  }
  poly = out;
  return true;
}

// A fan from the first vertex: mesh vertices through the cache, cut points directly.
void EmitFan(FacePolygon& poly, FaceDraw& draw) {
  int32_t first = EmitVertex(poly.v[0], draw);
  int32_t previous = EmitVertex(poly.v[1], draw);
  for (int32_t k = 2; k < poly.n; ++k) {
    int32_t current = EmitVertex(poly.v[k], draw);
    AddTriangle(first, previous, current);
    previous = current;
  }
}

void DrawClippedFace(MeshFace& face, FaceDraw& draw) {
  uint32_t codes[3];
  for (int32_t k = 0; k < 3; ++k) codes[k] = ClassifyPosition(face.vertices[k], draw);
  uint32_t shared = codes[0] & codes[1] & codes[2];
  uint32_t any = codes[0] | codes[1] | codes[2];
  if ((shared & kOutcodePlanes) != 0 || (any & kOutcodeNonFinite) != 0) return;
  FacePolygon poly = {{face.vertices[0], face.vertices[1], face.vertices[2]}, 3};
  if (any != 0) {
    Pipeline.clipVertexCount = 0;
    for (int32_t p = 0; p < kClipPlaneCount; ++p)
      if ((any >> p) & 1)
        if (!ClipFaceToPlane(Pipeline.planes[p], poly)) return;
    if (poly.n < 3) return;
  }
  EmitFan(poly, draw);
}

}  // namespace

void DrawMeshFaces(MeshFace* faces, int32_t n, MeshColourCallback callback) {
  FaceDraw draw;
  if (!BeginFaceDraw(n, callback, &draw)) return;
  for (int32_t i = 0; i < n; ++i) {
    MeshFace& face = faces[i];
    if (FaceCulled(face, draw) || !FaceUsable(face)) continue;
    if (!MakeVertexRoom(draw, 3)) return;
    int32_t index[3];
    for (int32_t k = 0; k < 3; ++k) {
      MeshVertex* v = face.vertices[k];
      if (callback != nullptr && !VertexCached(v)) LightPosition(v, draw);
      index[k] = EmitVertex(v, draw);
    }
    AddTriangle(index[0], index[1], index[2]);
  }
}

void DrawMeshFacesClipped(MeshFace* faces, int32_t n, MeshColourCallback callback) {
  FaceDraw draw;
  if (!BeginFaceDraw(n, callback, &draw)) return;
  for (int32_t i = 0; i < n; ++i) {
    MeshFace& face = faces[i];
    if (FaceCulled(face, draw) || !FaceUsable(face)) continue;
    if (!MakeVertexRoom(draw, kMaxFacePolygon)) return;
    DrawClippedFace(face, draw);
  }
}

int32_t ClassifyBoundingBox(const Vec3& boxMin, const Vec3& boxMax) {
  if (Pipeline.dirty != 0) UpdatePipeline();
  uint32_t shared = ~0u, any = 0;
  for (int32_t k = 0; k < 8; ++k) {
    uint32_t code = PointOutcode(k & 1 ? boxMax.x : boxMin.x, k & 2 ? boxMax.y : boxMin.y,
                                 k & 4 ? boxMax.z : boxMin.z);
    shared &= code;
    any |= code;
  }
  if ((shared & kOutcodePlanes) != 0) return -1;
  return any != 0 ? 0 : 1;
}

void ClipShadowTriangle(VertexNode* p0, VertexNode* p1, VertexNode* p2) {
  PreparePipelineDraw();  // the shadow triangles go through the emitters' transform
  VertexNode* corners[3] = {p0, p1, p2};
  uint32_t shared = ~0u, any = 0;
  for (VertexNode* p : corners) {
    uint32_t code = PointOutcode(p->x, p->y, p->z);
    shared &= code;
    any |= code;
  }
  if ((shared & kOutcodePlanes) != 0 || (any & kOutcodeNonFinite) != 0) return;
  auto point = [](const VertexNode* v) { return Vec3{v->x, v->y, v->z}; };
  if (any == 0) {
    DrawShadowCasterTriangle(point(p0), point(p1), point(p2));
    return;
  }
  PlaneTree& tree = Pipeline.planeTree;
  p0->next = p1;
  p1->next = p2;
  p2->next = nullptr;
  VertexNode* polygon = p0;
  for (int32_t p = 0; p < kClipPlaneCount && polygon != nullptr; ++p) {
    if (((any >> p) & 1) == 0) continue;
    const ClipPlane& plane = Pipeline.planes[p];
    polygon = tree.ClipPlane(plane.a, plane.b, plane.c, plane.d, polygon, 1);
    tree.ReleaseNodes(tree.removed);
  }
  if (polygon == nullptr) return;
  VertexNode* previous = polygon->next;
  int32_t steps = kMaxClipPolygonVertices;
  for (VertexNode* v = previous != nullptr ? previous->next : nullptr; v != nullptr && steps-- > 0;
       v = v->next) {
    DrawShadowCasterTriangle(point(polygon), point(previous), point(v));
    previous = v;
  }
  tree.ReleaseNodes(polygon);
}

void BeginDebugLines() {
  if (Pipeline.dirty != 0) UpdatePipeline();
  SetDebugLineColor(1, 1, 1);
  Pipeline.debugLines.inBatch = 1;
}

void SetDebugLineColor(float red, float green, float blue) {
  float* colour = Pipeline.debugLines.colour;
  colour[0] = red;
  colour[1] = green;
  colour[2] = blue;
}

void DrawDebugLine(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (Pipeline.dirty != 0) UpdatePipeline();
  Vec3 p = {x1, y1, z1}, q = {x2, y2, z2};
  if (!IsFinite(p) || !IsFinite(q)) return;
  for (const ClipPlane& plane : Pipeline.planes) {
    float dp = PlaneValue(plane, p.x, p.y, p.z), dq = PlaneValue(plane, q.x, q.y, q.z);
    if (dp >= 0.0f && dq >= 0.0f) continue;
    if (dp < 0.0f && dq < 0.0f) return;
    Vec3 cut = p + (dp / (dp - dq)) * (q - p);
    (dp >= 0.0f ? q : p) = cut;
  }
  DebugLineBatch& batch = Pipeline.debugLines;
  if (batch.count == kDebugLineBatchSize) {
    OutputDebugLines(batch.count);
    batch.count = 0;
  }
  batch.lines[batch.count++] = {batch.colour[0], batch.colour[1], batch.colour[2], p, q};
}

void EndDebugLines() {
  DebugLineBatch& batch = Pipeline.debugLines;
  batch.inBatch = 0;
  if (batch.count > 0) OutputDebugLines(batch.count);
  batch.count = 0;
}

ClipPlane MeshFacePlane(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n = Cross(a - b, c - b);
  float length = Length(n);
  if (!(length > 0.0f) || !std::isfinite(length)) return {0, 0, 0, 0};
  n = (1.0f / length) * n;
  return {n.x, n.y, n.z, -Dot(n, a)};
}

void CheckMeshFaces(const MeshFace* faces, int32_t n, const char* meshName) {
  const char* name = meshName != nullptr ? meshName : "?";
  for (int32_t i = 0; i < n; ++i)
    for (const MeshVertex* v : faces[i].vertices) {
      if (v == nullptr || v->position == nullptr)
        RaiseError("Mesh %s: face %d has no vertex or position", name, i);
      if (!InMesh(v->positionIndex) || !InMesh(v->renderIndex))
        RaiseError("Mesh %s: face %d uses vertex %d at position %d; a mesh holds at most %d", name,
                   i, v->renderIndex, v->positionIndex, kMeshIndexLimit);
    }
}
