// The plane clipper and its node pool.
#include "renderapi/plane_clip.h"

#include <cstring>

#include "core/rdzen/sterta.h"

namespace {

constexpr uintptr_t kPoolAlignment = 32;
constexpr size_t kOverAllocation = 64;

// A heap block over-allocated and aligned; null when the heap cannot give it.
uint8_t* AlignedBlock(size_t bytes, void** block) {
  *block = Sterta::TryAlloc(bytes + kOverAllocation);
  if (*block == nullptr) return nullptr;
  // Rounds up to a multiple of 32: address 40 gives (40 + 31) & ~31 = 64. At most 31 bytes are
  // skipped, which the 64 extra bytes cover.
  uintptr_t start =
      (reinterpret_cast<uintptr_t>(*block) + kPoolAlignment - 1) & ~(kPoolAlignment - 1);
  return reinterpret_cast<uint8_t*>(start);
}

float PlaneValue(float a, float b, float c, float d, const VertexNode& v) {
  return a * v.x + b * v.y + c * v.z + d;
}

}  // namespace

// Forgets the blocks without freeing them, so Release must hand them to the heap first.
void PlaneTree::Clear() { *this = PlaneTree{}; }

// The two pools are independent: a count of zero or less, or a failed allocation, leaves just that
// pool empty.
void PlaneTree::Allocate(int32_t vertexCount, int32_t planeCount) {
  Release();
  if (vertexCount > 0) {
    auto* nodes = reinterpret_cast<VertexNode*>(
        AlignedBlock(size_t(vertexCount) * sizeof(VertexNode), &vertexBlock));
    if (nodes != nullptr) {
      for (int32_t i = 0; i < vertexCount; ++i)
        nodes[i] = {i + 1 < vertexCount ? &nodes[i + 1] : nullptr, 0, 0, 0};
      freeList = poolStart = nodes;
      poolEnd = nodes + vertexCount;
      freeCount = vertexCount;
    }
  }
  if (planeCount > 0) {
    uint8_t* planes = AlignedBlock(size_t(planeCount) * kPlaneNodeBytes, &planeBlock);
    if (planes != nullptr) {
      memset(planes, 0, size_t(planeCount) * kPlaneNodeBytes);
      nextFreePlane = root = planes;
      planeEnd = planes + size_t(planeCount) * kPlaneNodeBytes;
    }
  }
}

void PlaneTree::Release() {
  Sterta::Free(vertexBlock);
  Sterta::Free(planeBlock);
  Clear();
}

// Splits the polygon by relinking its own nodes, so the incoming list is consumed. The part on the
// positive side, closed by two new cut points, is returned and left in kept; removed gets the
// original vertices cut off, without cut points.
VertexNode* PlaneTree::ClipPlane(float a, float b, float c, float d, VertexNode* polygon, int32_t) {
  // Whenever null is returned below, removed still holds the whole polygon with its links
  // unchanged.
  kept = removed = polygon;
  if (polygon == nullptr) return nullptr;
  VertexNode* v[kMaxClipPolygonVertices];
  float dist[kMaxClipPolygonVertices];
  int32_t n = 0;
  for (VertexNode* p = polygon; p != nullptr; p = p->next) {
    if (n == kMaxClipPolygonVertices) {
      kept = nullptr;
      return nullptr;
    }
    v[n] = p;
    dist[n] = PlaneValue(a, b, c, d, *p);
    ++n;
  }
  const float t = threshold;
  // A cut point between consecutive vertices i (earlier) and j; a node from the pool.
  auto cut = [&](int32_t i, int32_t j) {
    // Takes the head unchecked; poolShort must have passed before the pair of cuts.
    VertexNode* node = freeList;
    freeList = node->next;
    --freeCount;
    float den = dist[i] - dist[j];
    // Distances 3 and -1 give f = 3 / 4, three quarters of the way from i to j. Equal distances
    // would divide by zero, so the point falls on i.
    float f = den != 0.0f ? dist[i] / den : 0.0f;
    *node = {nullptr, v[i]->x + f * (v[j]->x - v[i]->x), v[i]->y + f * (v[j]->y - v[i]->y),
             v[i]->z + f * (v[j]->z - v[i]->z)};
    return node;
  };
  // Both nodes are secured before any link changes, so a short pool cannot leave a half-cut
  // polygon.
  auto poolShort = [&] {
    return freeCount < 2 || freeList == nullptr || freeList->next == nullptr;
  };

  // The first vertex is kept. Distances 2, 1, -1, -1 with t = 0 give q = 2 and r = 4, wrapped:
  // kept becomes v0, v1, cut1, cut2 and removed v2, v3.
  if (!(dist[0] < t)) {
    int32_t q = 1;  // the first vertex outside
    while (q < n && !(dist[q] < t)) ++q;
    if (q == n) {
      removed = nullptr;
      return kept;
    }
    // Re-entry at the next vertex inside; reaching the end wraps to the first vertex, which
    // ends the walk whatever its value.
    int32_t r = q + 1;
    while (r < n && !(dist[r] > t)) ++r;
    bool wrapped = r == n;
    if (poolShort()) {
      kept = nullptr;
      return nullptr;
    }
    VertexNode* cut1 = cut(q - 1, q);
    VertexNode* cut2 = cut(r - 1, wrapped ? 0 : r);
    v[q - 1]->next = cut1;
    cut1->next = cut2;
    cut2->next = wrapped ? nullptr : v[r];
    v[r - 1]->next = nullptr;
    removed = v[q];
    return kept;
  }

  int32_t e = 1;  // the first vertex inside
  while (e < n && !(dist[e] > t)) ++e;
  // A polygon that starts outside and at best touches the threshold is dropped whole.
  if (e == n) {
    kept = nullptr;
    return nullptr;
  }
  int32_t x = e + 1;  // the exit: the next vertex outside, or the first vertex again
  while (x < n && !(dist[x] < t)) ++x;
  bool wrapped = x == n;
  if (poolShort()) {
    kept = nullptr;
    return nullptr;
  }
  VertexNode* cut1 = cut(e - 1, e);
  VertexNode* cut2 = cut(x - 1, wrapped ? 0 : x);
  cut1->next = v[e];
  v[x - 1]->next = cut2;
  // Bridges the outside runs on either side of the kept one: distances -1, 1, 1, -1 give e = 1 and
  // x = 3, so removed is v0, v3.
  v[e - 1]->next = wrapped ? nullptr : v[x];
  removed = v[0];
  kept = cut1;
  return kept;
}

void PlaneTree::ReleaseNodes(VertexNode* list) {
  uintptr_t start = reinterpret_cast<uintptr_t>(poolStart);
  uintptr_t end = reinterpret_cast<uintptr_t>(poolEnd);
  // Bounds the walk so that a list linked into a loop still ends.
  int64_t steps = int64_t(poolEnd - poolStart) + kMaxClipPolygonVertices;
  for (VertexNode* p = list; p != nullptr && steps-- > 0;) {
    VertexNode* next = p->next;
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    // Vertices from outside the pool are passed over; only pool nodes rejoin the free list.
    if (at >= start && at < end) {
      p->next = freeList;
      freeList = p;
      ++freeCount;
    }
    p = next;
  }
}
