// The plane clipper: kept and removed outputs, cut points, vertices on the plane, the node
// pool's counts and limits.
#include "renderapi/plane_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/rdzen/sterta.h"

namespace {

struct P {
  float x, y, z;
};

// Caller-owned nodes linked in order.
struct Polygon {
  std::vector<VertexNode> nodes;
  explicit Polygon(const std::vector<P>& points) : nodes(points.size()) {
    for (size_t i = 0; i < points.size(); ++i)
      nodes[i] = {i + 1 < points.size() ? &nodes[i + 1] : nullptr, points[i].x, points[i].y,
                  points[i].z};
  }
  VertexNode* Head() { return &nodes[0]; }
};

std::vector<P> Walk(const VertexNode* list) {
  std::vector<P> points;
  for (; list != nullptr && points.size() < 64; list = list->next)
    points.push_back({list->x, list->y, list->z});
  return points;
}

void ExpectPoints(const std::vector<P>& got, const std::vector<P>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-6) << what << " vertex " << i;
  }
}

class PlaneClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Clear();
    tree.Allocate(16, 4);
  }
  void TearDown() override { tree.Release(); }
  PlaneTree tree;
};

// Against z >= 0: whole, gone, and cut with one or two vertices outside, starting inside or
// outside; a vertex on the plane is never cut at.
TEST_F(PlaneClipTest, KeptAndRemovedOutputs) {
  struct Case {
    const char* name;
    std::vector<P> polygon;
    std::vector<P> kept, removed;
    int32_t nodesTaken;
  };
  const Case cases[] = {
      {"inside", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, {}, 0},
      {"outside",
       {{0, 0, -1}, {1, 0, -2}, {0, 1, -3}},
       {},
       {{0, 0, -1}, {1, 0, -2}, {0, 1, -3}},
       0},
      {"one out, first in",
       {{0, 0, 1}, {1, 0, -1}, {0, 1, 1}},
       {{0, 0, 1}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 1, 1}},
       {{1, 0, -1}},
       2},
      {"one out, first out",
       {{1, 0, -1}, {0, 1, 1}, {0, 0, 1}},
       {{0.5f, 0.5f, 0}, {0, 1, 1}, {0, 0, 1}, {0.5f, 0, 0}},
       {{1, 0, -1}},
       2},
      {"two out, wrapping",
       {{0, 0, 1}, {1, 0, -1}, {0, 1, -3}},
       {{0, 0, 1}, {0.5f, 0, 0}, {0, 0.25f, 0}},
       {{1, 0, -1}, {0, 1, -3}},
       2},
      {"outside runs joined",
       {{0, 0, -1}, {1, 0, 1}, {1, 1, 1}, {0, 1, -1}},
       {{0.5f, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0.5f, 1, 0}},
       {{0, 0, -1}, {0, 1, -1}},
       2},
      {"on the plane, rest inside",
       {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}},
       {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}},
       {},
       0},
      {"on the plane between the runs",
       {{0, 0, 1}, {1, 0, -1}, {1, 1, 0}, {0, 1, 1}},
       {{0, 0, 1}, {0.5f, 0, 0}, {1, 1, 0}, {0, 1, 1}},
       {{1, 0, -1}, {1, 1, 0}},
       2},
  };
  for (const Case& c : cases) {
    Polygon polygon(c.polygon);
    VertexNode* kept = tree.ClipPlane(0, 0, 1, 0, polygon.Head(), 1);
    EXPECT_EQ(kept, tree.kept) << c.name;
    ExpectPoints(Walk(tree.kept), c.kept, c.name);
    ExpectPoints(Walk(tree.removed), c.removed, c.name);
    EXPECT_EQ(tree.freeCount, 16 - c.nodesTaken) << c.name;
    tree.ReleaseNodes(tree.removed);
    tree.ReleaseNodes(tree.kept);
    EXPECT_EQ(tree.freeCount, 16) << c.name << ": only pool nodes come back";
  }
}

// A polygon whose only vertex not outside lies on the plane ends its walk at the wrap instead
// of looking forever for one inside: what is kept has no area.
TEST_F(PlaneClipTest, OnlyVertexOnThePlaneEndsTheWalk) {
  Polygon polygon({{0, 0, 0}, {1, 0, -1}, {0, 1, -1}});
  tree.ClipPlane(0, 0, 1, 0, polygon.Head(), 1);
  ExpectPoints(Walk(tree.kept), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "kept");
  ExpectPoints(Walk(tree.removed), {{1, 0, -1}, {0, 1, -1}}, "removed");
}

// Cut points lie on the plane, at A + d(A) / (d(A) - d(B)) x (B - A).
TEST_F(PlaneClipTest, CutPointsLieOnThePlane) {
  const float a = 0.6f, b = -0.8f, c = 0.0f, d = 0.3f;
  Polygon polygon({{0.1f, 0.2f, 5}, {3.0f, -1.5f, 2}, {-2.5f, 4.0f, -7}, {-1.0f, -1.0f, 1}});
  tree.ClipPlane(a, b, c, d, polygon.Head(), 1);
  int32_t cuts = 0;
  for (const VertexNode* v = tree.kept; v != nullptr; v = v->next) {
    float value = a * v->x + b * v->y + c * v->z + d;
    EXPECT_GE(value, -1e-5f);
    if (v >= tree.poolStart && v < tree.poolEnd) {
      ++cuts;
      EXPECT_NEAR(value, 0.0f, 1e-5f);
    }
  }
  EXPECT_EQ(cuts, 2);
}

// The pool: nodes linked in address order; a clip that cannot take two nodes keeps nothing and
// hands the whole polygon back as removed; no pool at all (count 0) keeps whole polygons.
TEST_F(PlaneClipTest, PoolLimits) {
  EXPECT_EQ(tree.freeList, tree.poolStart);
  EXPECT_EQ(tree.freeList->next, tree.poolStart + 1);
  EXPECT_EQ(tree.poolEnd - tree.poolStart, 16);
  EXPECT_EQ(tree.root, tree.nextFreePlane);
  EXPECT_EQ(tree.planeEnd - tree.root, 4 * kPlaneNodeBytes);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(tree.poolStart) % 32, 0u);

  tree.Allocate(1, 0);
  Polygon cut({{0, 0, 1}, {1, 0, -1}, {0, 1, 1}});
  EXPECT_EQ(tree.ClipPlane(0, 0, 1, 0, cut.Head(), 1), nullptr);
  EXPECT_EQ(Walk(tree.removed).size(), 3u);
  EXPECT_EQ(tree.freeCount, 1);

  tree.Allocate(0, 0);
  EXPECT_EQ(tree.poolStart, nullptr);
  EXPECT_EQ(tree.root, nullptr);
  Polygon inside({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  EXPECT_EQ(tree.ClipPlane(0, 0, 1, 0, inside.Head(), 1), inside.Head());
  Polygon again({{0, 0, 1}, {1, 0, -1}, {0, 1, 1}});
  EXPECT_EQ(tree.ClipPlane(0, 0, 1, 0, again.Head(), 1), nullptr);
  tree.ReleaseNodes(tree.removed);
  EXPECT_EQ(tree.freeCount, 0);
}

// A list longer than any polygon (or a cyclic one) is dropped rather than walked forever.
TEST_F(PlaneClipTest, OverlongListIsDropped) {
  std::vector<P> points(kMaxClipPolygonVertices + 1, P{0, 0, 1});
  Polygon polygon(points);
  EXPECT_EQ(tree.ClipPlane(0, 0, 1, 0, polygon.Head(), 1), nullptr);
  Polygon ring({{0, 0, 1}, {1, 0, -1}, {0, 1, 1}});
  ring.nodes[2].next = ring.Head();
  EXPECT_EQ(tree.ClipPlane(0, 0, 1, 0, ring.Head(), 1), nullptr);
  tree.ReleaseNodes(ring.Head());
  EXPECT_EQ(tree.freeCount, 16);
}

TEST_F(PlaneClipTest, ReleaseGivesBackTheBlocks) {
  int64_t blocks = Sterta::aktlb;
  tree.Release();
  EXPECT_EQ(Sterta::aktlb, blocks - 2);
  EXPECT_EQ(tree.freeList, nullptr);
  EXPECT_EQ(tree.freeCount, 0);
  tree.Release();
}

}  // namespace
