// Clipping convex polygons against one plane at a time, with cut points taken from a pool of
// linked vertex nodes allocated once. A polygon is a singly linked list of nodes, closed
// implicitly (the last vertex joins the first). Clipping relinks the input's nodes into the two
// outputs: the input list is consumed.
#pragma once

#include <cstdint>

struct VertexNode {
  VertexNode* next;  // null ends the polygon
  float x, y, z;
};

// The plane-node array is allocated but no operation adds plane nodes, so its root always
// equals its next free node.
struct PlaneTree {
  uint8_t* nextFreePlane;
  uint8_t* root;
  uint8_t* planeEnd;
  VertexNode* freeList;
  VertexNode* poolStart;
  VertexNode* poolEnd;  // nodes in [poolStart, poolEnd) are the pool's; others the caller's
  int32_t freeCount;
  VertexNode* kept;     // the last clip's part on the positive side, a closed polygon
  VertexNode* removed;  // the vertices it cut away (not a polygon)
  float threshold;      // 0
  void* vertexBlock;    // the heap blocks behind the two arrays
  void* planeBlock;

  // Zero everything (no blocks held).
  void Clear();
  // n vertex nodes linked in address order into the free list, m plane nodes. With n <= 0 or
  // no memory the pools stay null, and clips that need cut points drop their polygon.
  void Allocate(int32_t vertexCount, int32_t planeCount);
  void Release();

  // Clips at a x + b y + c z + d: a vertex is outside below 0, inside above 0, and one exactly
  // on the plane stays in the run in which it lies (no cut is made at it). Returns the kept
  // polygon (null when nothing is kept) and stores both outputs. Each cut takes one pool node;
  // when the pool cannot give the two a clip needs, nothing is kept and the whole polygon is
  // the removed output. Walks are bounded by the polygon's length.
  VertexNode* ClipPlane(float a, float b, float c, float d, VertexNode* polygon, int32_t mode);
  // Puts the list's pool nodes back on the free list; nodes of the caller are dropped.
  void ReleaseNodes(VertexNode* list);
};

// Vertices a polygon may have; a longer (or cyclic) list is dropped whole by a clip.
constexpr int32_t kMaxClipPolygonVertices = 256;
constexpr int32_t kPlaneNodeBytes = 32;
