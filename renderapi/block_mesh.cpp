// The block-mesh drawer: culling four faces at a time, outcodes, callbacks and emission once per
// vertex and draw (the vertex's stamp and output word), clipping with cut points from the pool,
// and one polygon record per face.
#include "renderapi/block_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/rdzen/log.h"
#include "renderapi/pipeline_math.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

// A quadrilateral cut by all six planes.
constexpr int32_t kMaxBlockPolygon = 4 + kClipPlaneCount;
// Each plane adds at most one corner to a polygon, so a quadrilateral ends with at most 4 + 6 = 10
// corners and its record with 14 words.
constexpr int32_t kMaxRecordWords = 4 + kMaxBlockPolygon;

// The sum is made unsigned because signed overflow would be undefined; after 2147483647 the stamps
// go on from the lowest negative value.
int32_t NextStamp(int32_t stamp) { return int32_t(uint32_t(stamp) + 1u); }

VertexBlock& BlockOf(VertexHandle h) { return *BlockOfHandle(h); }

Vec3 PositionOf(VertexHandle h) {
  const VertexBlock& b = BlockOf(h);
  int32_t s = SlotOfHandle(h);
  return {b.x[s], b.y[s], b.z[s]};
}

uint32_t& OutputOf(VertexHandle h) { return BlockOf(h).output[SlotOfHandle(h)]; }

// The state of one DrawFaces call; `records` counts only what was written since the last
// OpenRecords, not the whole draw.
struct BlockDraw {
  BlockVertexEmitter emit;
  BlockVertexCallback callback;
  int32_t records;
  bool stopped;  // no vertex array or record buffer to draw into
};

// The new stamp makes every output word out of date, so after a flush no vertex keeps a batch
// index from the batch already drawn.
void OpenRecords(BlockDraw& draw) {
  PolygonRecordSink(-1);
  draw.records = 0;
  Pipeline.drawStamp = NextStamp(Pipeline.drawStamp);
}

// Room for one face's vertices and record: a full batch is drawn and begun again.
bool MakeRoom(BlockDraw& draw) {
  const EmitterTransform& e = Batch.transform;
  // Tests for the largest possible face, even when a triangle comes next, because a flush in the
  // middle of a face would invalidate the indices already gathered for it.
  auto fits = [&] {
    return e.capacity - e.vertexCount >= kMaxBlockPolygon &&
           kPolygonRecordWords - Batch.records.usedWords >= kMaxRecordWords;
  };
  if (fits()) return true;
  // The sink gets the record count before the flush, and OpenRecords then starts both the count
  // and the stamp anew. If even a fresh batch has no room, the draw stops.
  PolygonRecordSink(draw.records);
  FlushTexturedTriangles();
  OpenRecords(draw);
  draw.stopped = !fits();
  return !draw.stopped;
}

// The output word of a vertex of the caller's mesh, handled once per draw.
uint32_t VisitVertex(VertexHandle h, BlockDraw& draw, bool outcode) {
  VertexBlock& b = BlockOf(h);
  int32_t s = SlotOfHandle(h);
  if (b.stamp[s] != Pipeline.drawStamp) {
    b.stamp[s] = Pipeline.drawStamp;
    if (outcode)
      BlockOutcode(h, Pipeline.planes);
    else
      b.output[s] = kVertexNotEmitted;
    // The callback gets the mesh's own attribute array, so what it writes stays in the mesh after
    // the draw.
    if (draw.callback != nullptr) draw.callback(h, b.attributes[s]);
  }
  return b.output[s];
}

// A mesh vertex's batch index, emitting it the first time.
uint16_t EmitMeshVertex(VertexHandle h, BlockDraw& draw) {
  uint32_t& output = OutputOf(h);
  // The emitter's word has the index in its upper half, so 0x00050000 means index 5. Bit 31 must
  // come back clear or the vertex would be emitted again, and later faces sharing the vertex test
  // the same word for plane bits.
  if (output & kVertexNotEmitted) output = draw.emit(h, AttributesOfHandle(h));
  return uint16_t(output >> 16);
}

// A cut point is emitted, then given back (the pool reuses only its link).
uint16_t EmitPoolVertex(VertexHandle h, BlockDraw& draw) {
  uint16_t index = uint16_t(draw.emit(h, AttributesOfHandle(h)) >> 16);
  ReturnPoolVertex(h);
  return index;
}

void ReturnPoolVertices(const VertexHandle* list, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (IsPoolVertex(list[i])) ReturnPoolVertex(list[i]);
}

// Holds mesh and pool handles mixed; the pool ones belong to the polygon and must be emitted or
// given back on every way out.
struct BlockPolygon {
  VertexHandle v[kMaxBlockPolygon + 1];
  int32_t n;
};

// A new pool vertex on the edge from a (earlier) to b: position and the ten attributes.
VertexHandle CutPoint(VertexHandle a, float da, VertexHandle b, float db) {
  VertexHandle h = TakePoolVertex();
  if (h == 0) return 0;
  float den = da - db;
  // With da = 3 and db = -1, t is 3 / 4 = 0.75. Equal distances give a itself, and the clamp keeps
  // rounding from moving the point off the edge.
  float t = den != 0.0f ? std::clamp(da / den, 0.0f, 1.0f) : 0.0f;
  Vec3 pa = PositionOf(a), pb = PositionOf(b);
  VertexBlock& out = BlockOf(h);
  int32_t s = SlotOfHandle(h);
  out.x[s] = pa.x + t * (pb.x - pa.x);
  out.y[s] = pa.y + t * (pb.y - pa.y);
  out.z[s] = pa.z + t * (pb.z - pa.z);
  out.output[s] = kVertexNotEmitted;
  const float* fa = AttributesOfHandle(a);
  const float* fb = AttributesOfHandle(b);
  // The corners' callbacks have already run, since DrawClippedFace visits all corners before it
  // clips, so the interpolation sees the attributes they filled in.
  for (int32_t k = 0; k < kVertexAttributeCount; ++k)
    out.attributes[s][k] = fa[k] + t * (fb[k] - fa[k]);
  return h;
}

// Keeps the inner side of the polygon (a vertex on the plane stays in its run); cut-away pool
// vertices go back to the pool. False when nothing is kept or the pool is spent (the polygon's
// pool vertices are then given back).
bool SplitPolygonByPlane(const ClipPlane& plane, BlockPolygon& poly) {
  const int32_t n = poly.n;
  float d[kMaxBlockPolygon + 1] = {};
  for (int32_t i = 0; i < n; ++i) {
    Vec3 p = PositionOf(poly.v[i]);
    d[i] = PlaneValue(plane, p.x, p.y, p.z);
  }
  // An index j equal to n means the closing edge, back to vertex 0.
  auto cut = [&](int32_t i, int32_t j) {
    return CutPoint(poly.v[i], d[i], poly.v[j < n ? j : 0], d[j < n ? j : 0]);
  };
  BlockPolygon out;
  out.n = 0;
  VertexHandle first = 0, second = 0;
  int32_t keptFrom = 0, keptTo = 0;  // the run of old vertices kept
  bool firstInside = d[0] >= 0.0f;
  if (firstInside) {
    // The polygon is taken as convex: one run q..r-1 is cut away and all the rest is kept. With
    // distances 2, -1, 0, 3, q is 1 and r is 3; the second cut falls exactly on vertex 2, which it
    // replaces.
    int32_t q = 1;
    while (q < n && d[q] >= 0.0f) ++q;
    if (q == n) return true;
    int32_t r = q + 1;
    while (r < n && !(d[r] > 0.0f)) ++r;
    first = cut(q - 1, q);
    second = first != 0 ? cut(r - 1, r) : 0;
    if (second != 0) {
      // The two cut points go where the removed run was, which keeps the winding.
      for (int32_t i = 0; i < q; ++i) out.v[out.n++] = poly.v[i];
      out.v[out.n++] = first;
      out.v[out.n++] = second;
      for (int32_t i = r; i < n; ++i) out.v[out.n++] = poly.v[i];
      ReturnPoolVertices(&poly.v[q], r - q);
    }
  } else {
    // Vertex 0 is outside, so the kept run e..x-1 lies within the list. Distances -1, 3, 3, -1
    // give e = 1 and x = 3, with cuts at t = 0.25 and t = 0.75. A polygon with no vertex strictly
    // inside is dropped whole, even if it touches the plane.
    int32_t e = 1;
    while (e < n && !(d[e] > 0.0f)) ++e;
    if (e == n) {
      ReturnPoolVertices(poly.v, n);
      return false;
    }
    int32_t x = e + 1;
    while (x < n && d[x] >= 0.0f) ++x;
    first = cut(e - 1, e);
    second = first != 0 ? cut(x - 1, x) : 0;
    keptFrom = e;
    keptTo = x;
    if (second != 0) {
      out.v[out.n++] = first;
      for (int32_t i = e; i < x; ++i) out.v[out.n++] = poly.v[i];
      out.v[out.n++] = second;
      ReturnPoolVertices(poly.v, keptFrom);
      ReturnPoolVertices(&poly.v[keptTo], n - keptTo);
    }
  }
  // A failed first cut also leaves `second` at 0, so this one test covers both failures.
  if (second == 0) {  // the pool ran dry
    if (first != 0) ReturnPoolVertex(first);
    ReturnPoolVertices(poly.v, n);
    return false;
  }
  poly = out;
  return true;
}

// Only accepted records are counted, as the total is what the sink is told at the end.
void WriteRecord(int32_t tag, const uint16_t* indices, int32_t count, BlockDraw& draw) {
  if (AddPolygonRecord(tag, indices, count)) ++draw.records;
}

void DrawClippedFace(const BlockFace& face, BlockDraw& draw) {
  BlockPolygon poly;
  poly.n = face.count;
  // A plane bit left in `shared` means all corners are outside that same plane, so nothing can be
  // visible; `any` collects the planes that need a cut.
  uint32_t shared = ~0u, any = 0;
  for (int32_t k = 0; k < face.count; ++k) {
    uint32_t word = VisitVertex(face.vertices[k], draw, true);
    shared &= word;
    any |= word;
    poly.v[k] = face.vertices[k];
  }
  if ((shared & kOutcodePlanes) != 0 || (any & kOutcodeNonFinite) != 0) return;
  uint16_t indices[kMaxBlockPolygon];
  if ((any & kOutcodePlanes) == 0) {
    for (int32_t k = 0; k < face.count; ++k) indices[k] = EmitMeshVertex(face.vertices[k], draw);
    WriteRecord(face.tag, indices, face.count, draw);
    return;
  }
  // The corners' outcodes stay sufficient after cuts: a cut point lies between two corners, so it
  // cannot be outside a plane that all corners are inside.
  for (int32_t p = 0; p < kClipPlaneCount; ++p)
    if ((any >> p) & 1)
      if (!SplitPolygonByPlane(Pipeline.planes[p], poly)) return;
  // Emission waits until clipping is done, so corners that were cut away take no room in the
  // batch.
  for (int32_t k = 0; k < poly.n; ++k)
    indices[k] =
        IsPoolVertex(poly.v[k]) ? EmitPoolVertex(poly.v[k], draw) : EmitMeshVertex(poly.v[k], draw);
  WriteRecord(face.tag, indices, poly.n, draw);
}

void DrawUnclippedFace(const BlockFace& face, BlockDraw& draw) {
  uint16_t indices[4];
  for (int32_t k = 0; k < face.count; ++k) {
    VisitVertex(face.vertices[k], draw, false);
    indices[k] = EmitMeshVertex(face.vertices[k], draw);
  }
  WriteRecord(face.tag, indices, face.count, draw);
}

// A handle must be nonzero with its two lowest bits clear; a face that fails is skipped by the
// drawer.
bool FaceUsable(const BlockFace& face) {
  if (face.count != 3 && face.count != 4) return false;
  for (int32_t k = 0; k < face.count; ++k)
    if (face.vertices[k] == 0 || (face.vertices[k] & 3) != 0) return false;
  return true;
}

void DrawFaces(int32_t n, FaceGroup* groups, BlockVertexCallback callback, bool clip) {
  if (n <= 0) return;
  BlockDraw draw = {PreparePipelineDraw(), callback, 0, false};
  OpenRecords(draw);
  const PipelineState& s = Pipeline;
  const Vec3& reference =
      s.backFaceReference == BackFaceReference::kEyePoint ? s.modelEye : s.modelViewDirection;
  // For n = 10 there are two full groups and a rest of 2, so the third group gets mask 3. Its loop
  // stops at three faces because bit 3 comes back clear for a partial mask and would look like a
  // face to draw.
  int32_t full = n / 4, rest = n % 4;
  for (int32_t g = 0; g <= full && !draw.stopped; ++g) {
    if (g == full && rest == 0) break;
    uint32_t mask = g < full ? 15u : (1u << rest) - 1u;
    uint32_t skipped = s.backFaceTest(groups[g], mask, reference);
    for (int32_t i = 0; i < (g < full ? 4 : 3); ++i) {
      const BlockFace& face = groups[g].faces[i];
      if (((skipped >> i) & 1) != 0 || !FaceUsable(face)) continue;
      // Must come before any vertex of the face is visited, because a flush changes the stamp.
      // This break leaves only the group; `stopped` ends the outer loop.
      if (!MakeRoom(draw)) break;
      if (clip)
        DrawClippedFace(face, draw);
      else
        DrawUnclippedFace(face, draw);
    }
  }
  // Closes the sink with the last batch's count; those records are not flushed here.
  PolygonRecordSink(draw.records);
}

template <bool kWithD>
uint32_t CullFaces(const FaceGroup& g, uint32_t mask, const Vec3& e) {
  uint32_t skipped = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // With mask 3, faces 0 and 1 are tested, face 2 is marked skipped and face 3 is left clear.
    bool tested = mask == 15 || (i < 3 && ((mask >> i) & 1) != 0);
    if (!tested) {
      if (i < 3) skipped |= 1u << i;
      continue;
    }
    float value = g.a[i] * e.x + g.b[i] * e.y + g.c[i] * e.z + (kWithD ? g.d[i] : 0.0f);
    if (value < 0.0f) skipped |= 1u << i;
  }
  return skipped;
}

}  // namespace

void DrawIndexedTrianglesClipped(int32_t n, FaceGroup* groups, BlockVertexCallback callback) {
  DrawFaces(n, groups, callback, true);
}

void DrawIndexedTriangles(int32_t n, FaceGroup* groups, BlockVertexCallback callback) {
  DrawFaces(n, groups, callback, false);
}

void BlockOutcode(VertexHandle handle, const ClipPlane* planes) {
  Vec3 p = PositionOf(handle);
  uint32_t code;
  if (!IsFinite(p)) {
    code = kOutcodeNonFinite | kOutcodePlanes;
  } else {
    code = 0;
    // The negated comparison makes a NaN plane value count as outside. A point outside planes 0
    // and 2 gets code 5.
    for (int32_t i = 0; i < kClipPlaneCount; ++i)
      code |= uint32_t(!(PlaneValue(planes[i], p.x, p.y, p.z) >= 0.0f)) << i;
  }
  OutputOf(handle) = kVertexNotEmitted | code;
}

uint32_t BackFaceTestPerspective(const FaceGroup& group, uint32_t mask, const Vec3& eye) {
  return CullFaces<true>(group, mask, eye);
}

uint32_t BackFaceTestParallel(const FaceGroup& group, uint32_t mask, const Vec3& direction) {
  return CullFaces<false>(group, mask, direction);
}

// Takes the head of the free list. Its position, attributes and output word are left from earlier
// use, so the caller must fill them all, as CutPoint does.
VertexHandle TakePoolVertex() {
  VertexBlockPool& pool = Pipeline.blockPool;
  if (pool.freeCount <= 0 || pool.freeHead == 0) return 0;
  VertexHandle h = pool.freeHead;
  pool.freeHead = BlockOf(h).next[SlotOfHandle(h)];
  --pool.freeCount;
  return h;
}

// Handles of mesh vertices are ignored. A pool vertex must be returned only once per take: a
// second return in a row would link it to itself.
void ReturnPoolVertex(VertexHandle handle) {
  if (!IsPoolVertex(handle)) return;
  VertexBlockPool& pool = Pipeline.blockPool;
  BlockOf(handle).next[SlotOfHandle(handle)] = pool.freeHead;
  pool.freeHead = handle;
  ++pool.freeCount;
}

bool IsPoolVertex(VertexHandle handle) {
  const VertexBlockPool& pool = Pipeline.blockPool;
  return handle >= pool.start && handle < pool.end;
}

int32_t PoolFreeVertices() { return Pipeline.blockPool.freeCount; }

void SetFaceGroupPlane(FaceGroup& g, int32_t face, const ClipPlane& plane) {
  g.a[face] = plane.a;
  g.b[face] = plane.b;
  g.c[face] = plane.c;
  g.d[face] = plane.d;
}

// Face 6 is slot 2 of group 1. An unusable face keeps the plane it had, and a quadrilateral's
// fourth vertex has no influence, so it should lie in the plane of the first three.
void ComputeFaceGroupPlanes(FaceGroup* groups, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    FaceGroup& g = groups[i / 4];
    const BlockFace& face = g.faces[i % 4];
    if (!FaceUsable(face)) continue;
    ClipPlane p = MeshFacePlane(PositionOf(face.vertices[0]), PositionOf(face.vertices[1]),
                                PositionOf(face.vertices[2]));
    SetFaceGroupPlane(g, i % 4, {-p.a, -p.b, -p.c, -p.d});
  }
}

namespace {

// The render vertex of a handle, added at its first use.
MeshVertex* ConvertedVertex(VertexHandle h, VertexHandle* seen, FaceListArrays& out) {
  // `seen` runs parallel to the vertex array and only its first vertexCount entries are set. The
  // search is linear, so the cost grows with vertices times face corners.
  for (int32_t i = 0; i < out.vertexCount; ++i)
    if (seen[i] == h) return &out.vertices[i];
  int32_t i = out.vertexCount;
  // Checked before anything is written, as `seen` has just kMeshIndexLimit entries; the code
  // relies on RaiseError not returning.
  if (i >= kMeshIndexLimit || i >= out.vertexCapacity)
    RaiseError("Mesh needs more than %d vertices", std::min(kMeshIndexLimit, out.vertexCapacity));
  seen[i] = h;
  out.vertexCount = i + 1;
  const float* a = AttributesOfHandle(h);
  Vec3 p = PositionOf(h);
  out.positions[i] = {
      p.x, p.y, p.z,
      PackVertexColour(ColourChannelByte(a[kAttrRed]), ColourChannelByte(a[kAttrGreen]),
                       ColourChannelByte(a[kAttrBlue]), ColourChannelByte(a[kAttrAlpha])),
      0};
  // The vertex points into the caller's position array, so that array must stay in place as long
  // as the mesh is used.
  out.vertices[i] = {&out.positions[i], nullptr,   i,          i,
                     a[kAttrU],         a[kAttrV], a[kAttrU2], a[kAttrV2]};
  return &out.vertices[i];
}

}  // namespace

void ConvertFaceGroups(const FaceGroup* groups, int32_t n, FaceListArrays& out) {
  VertexHandle seen[kMeshIndexLimit];
  out.vertexCount = 0;
  out.faceCount = 0;
  for (int32_t i = 0; i < n; ++i) {
    const FaceGroup& g = groups[i / 4];
    const BlockFace& face = g.faces[i % 4];
    if (!FaceUsable(face)) RaiseError("Mesh face %d has %d vertices", i, face.count);
    ClipPlane p = FaceGroupPlane(g, i % 4);
    MeshVertex* v[4];
    for (int32_t k = 0; k < face.count; ++k) v[k] = ConvertedVertex(face.vertices[k], seen, out);
    // A triangle runs this once and a quadrilateral twice, and both halves carry the same plane.
    for (int32_t t = 0; t + 2 < face.count; ++t) {
      if (out.faceCount >= out.faceCapacity)
        RaiseError("Mesh needs more than %d faces", out.faceCapacity);
      out.faces[out.faceCount++] = {-p.a, -p.b, -p.c, -p.d, {v[0], v[t + 1], v[t + 2]}, 0};
    }
  }
}
