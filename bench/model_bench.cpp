// Skinning and placing one model of 2,048 vertices (four sub-meshes of 512, a seam of shared
// positions in each) and 30 bones per frame, beside a plain reference loop written here: a
// blended matrix per render vertex, every vertex computed (no shared positions), then planes and
// normals per face. Both start from the same rest positions, influences and poses; the time per
// iteration is the time per model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/angles.h"
#include "main/bitmapengine/mesh_template.h"
#include "main/bitmapengine/model_placement.h"
#include "renderapi/pipeline.h"

namespace {

constexpr int32_t kSubMeshes = 4;
constexpr int32_t kColumns = 32, kRows = 16;  // 512 vertices per sub-mesh
constexpr int32_t kBones = 30;
constexpr int32_t kFrames = 8;

uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}
float Unit(uint32_t& state) { return float(Next(state) % 10000) / 10000.0f; }

// A band of a cylinder: the last column lies where the first does (a texture seam), so those
// vertices share their positions.
void BuildSubMesh(MeshTemplate& mesh, int32_t index, uint32_t& seed) {
  mesh.vertexCount = kColumns * kRows;
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < kColumns; ++c) {
      float angle = 2.0f * kPiF * float(c % (kColumns - 1)) / float(kColumns - 1);
      float height = float(index * kRows + r) * 0.1f;
      mesh.restPositions.push_back({std::cos(angle), height, std::sin(angle)});
      mesh.loadCoordinates.push_back({float(c) / kColumns, float(r) / kRows});
      int32_t bone = (index * kRows + r) * kBones / (kSubMeshes * kRows);
      int32_t other = bone + 1 < kBones ? bone + 1 : bone;
      // Seam vertices get the same weights as the vertices whose places they share.
      uint32_t place = uint32_t(r * kColumns + c % (kColumns - 1)) + seed;
      float w = 0.3f + 0.4f * Unit(place);
      uint16_t first = uint16_t(mesh.influences.size());
      mesh.influences.push_back({bone, w});
      mesh.influences.push_back({other, 1.0f - w});
      mesh.influenceRanges.push_back({first, uint16_t(first + 2), 0.0f});
    }
  mesh.influenceCount = int32_t(mesh.influences.size());
  for (int32_t r = 0; r + 1 < kRows; ++r)
    for (int32_t c = 0; c + 1 < kColumns; ++c) {
      uint16_t a = uint16_t(r * kColumns + c), b = uint16_t(a + 1);
      uint16_t d = uint16_t(a + kColumns), e = uint16_t(d + 1);
      for (uint16_t i : {a, d, b, b, d, e}) mesh.loadTriangles.push_back(i);
    }
  mesh.BuildFaceList();
}

struct Scene {
  Scene() {
    uint32_t seed = 7;
    for (int32_t i = 0; i < kSubMeshes; ++i) BuildSubMesh(meshes[i], i, seed);
    poses.resize(size_t(kFrames) * kBones);
    for (BonePose& pose : poses) {
      Vec3 axis = {Unit(seed) - 0.5f, Unit(seed) - 0.5f, Unit(seed) - 0.5f};
      float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z) + 1e-6f;
      axis = {axis.x / length, axis.y / length, axis.z / length};
      Mat3 m;
      Mat3FromAxisAngle(m, axis, Unit(seed));
      // Columns of the rotation into b0..b8, then a small translation.
      const float b[12] = {m[0],
                           m[3],
                           m[6],
                           m[1],
                           m[4],
                           m[7],
                           m[2],
                           m[5],
                           m[8],
                           Unit(seed) * 0.1f,
                           Unit(seed) * 0.1f,
                           Unit(seed) * 0.1f};
      for (int k = 0; k < 12; ++k) pose.b[k] = b[k];
    }
  }
  MeshTemplate meshes[kSubMeshes];
  std::vector<BonePose> poses;
};

void ReferenceSkin(const MeshTemplate& mesh, const BonePose* poses, struct Reference& out);

// Both loops must compute the same positions: checked once, on frame 0.
void CheckAgreement(Scene& scene);

Scene& TheScene() {
  static Scene scene;
  static bool checked = false;
  if (!checked) {
    checked = true;
    CheckAgreement(scene);
  }
  return scene;
}

void BM_SkinAndPlace(benchmark::State& state) {
  Scene& scene = TheScene();
  int32_t frame = 0;
  for (auto _ : state) {
    PlaceModel({1.0f, 2.0f, 3.0f}, 0.3f * float(frame), 0.15f);
    const BonePose* poses = scene.poses.data() + size_t(frame) * kBones;
    for (MeshTemplate& mesh : scene.meshes) mesh.Skin(poses, kBones);
    benchmark::DoNotOptimize(scene.meshes[kSubMeshes - 1].faces[0].d);
    frame = (frame + 1) % kFrames;
  }
  state.counters["vertices"] = kSubMeshes * kColumns * kRows;
}
BENCHMARK(BM_SkinAndPlace)->Unit(benchmark::kMicrosecond);

// The reference: per render vertex a matrix blended from its bones and applied; per face the
// normal from its three (unshared) corners, added to theirs; normals normalised; the placement
// matrix as a plain product.
struct Reference {
  std::vector<Vec3> positions, normals;
  std::vector<float> planes;
};

void ReferencePlace(float heading, float scale, Mat3& out) {
  float c = std::cos(heading), s = std::sin(heading);
  const Mat3 rz = {{c, -s, 0, s, c, 0, 0, 0, 1}};
  const Mat3 swap = {{1, 0, 0, 0, 0, 1, 0, 1, 0}};
  const Mat3 quarter = {{kQuarterCosine, 1, 0, -1, kQuarterCosine, 0, 0, 0, 1}};
  Mat3 inner;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += rz[3 * i + k] * swap[3 * k + j];
      inner[3 * i + j] = scale * sum;
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += quarter[3 * i + k] * inner[3 * k + j];
      out[3 * i + j] = sum;
    }
}

void ReferenceSkin(const MeshTemplate& mesh, const BonePose* poses, Reference& out) {
  size_t n = size_t(mesh.vertexCount);
  out.positions.resize(n);
  out.normals.assign(n, {0, 0, 0});
  for (size_t i = 0; i < n; ++i) {
    const InfluenceRange& range = mesh.influenceRanges[i];
    float m[12] = {range.restWeight, 0, 0, 0, range.restWeight, 0, 0, 0, range.restWeight, 0, 0, 0};
    for (int32_t k = range.first; k < range.end; ++k) {
      const BoneInfluence& influence = mesh.influences[size_t(k)];
      for (int e = 0; e < 12; ++e) m[e] += influence.weight * poses[influence.bone].b[e];
    }
    const Vec3& p = mesh.restPositions[i];
    out.positions[i] = {m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9],
                        m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
                        m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]};
  }
  out.planes.resize(size_t(mesh.faceCount) * 4);
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    int32_t idx[3];
    for (int k = 0; k < 3; ++k) idx[k] = mesh.faces[f].vertices[k]->renderIndex;
    const Vec3 &a = out.positions[size_t(idx[0])], &b = out.positions[size_t(idx[1])],
               &c = out.positions[size_t(idx[2])];
    Vec3 e = {a.x - b.x, a.y - b.y, a.z - b.z}, g = {c.x - b.x, c.y - b.y, c.z - b.z};
    Vec3 nrm = {e.y * g.z - e.z * g.y, e.z * g.x - e.x * g.z, e.x * g.y - e.y * g.x};
    float length = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y + nrm.z * nrm.z);
    if (length > 0) nrm = {nrm.x / length, nrm.y / length, nrm.z / length};
    float* plane = &out.planes[size_t(f) * 4];
    plane[0] = nrm.x, plane[1] = nrm.y, plane[2] = nrm.z;
    plane[3] = -(nrm.x * a.x + nrm.y * a.y + nrm.z * a.z);
    for (int32_t k : idx) {
      out.normals[size_t(k)].x += nrm.x;
      out.normals[size_t(k)].y += nrm.y;
      out.normals[size_t(k)].z += nrm.z;
    }
  }
  for (Vec3& v : out.normals) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0) v = {-v.x / length, -v.y / length, -v.z / length};
  }
}

void CheckAgreement(Scene& scene) {
  float worst = 0.0f;
  for (MeshTemplate& mesh : scene.meshes) {
    Reference reference;
    ReferenceSkin(mesh, scene.poses.data(), reference);
    mesh.Skin(scene.poses.data(), kBones);
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
      const MeshPosition& p = *mesh.vertices[i].position;
      const Vec3& q = reference.positions[size_t(i)];
      worst = std::fmax(worst, std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z));
    }
  }
  fprintf(stderr, "model_bench: largest difference between the two loops' positions %g\n",
          double(worst));
}

void BM_ReferenceLoop(benchmark::State& state) {
  Scene& scene = TheScene();
  Reference out[kSubMeshes];
  int32_t frame = 0;
  for (auto _ : state) {
    Mat3 placement;
    ReferencePlace(0.3f * float(frame), 0.15f, placement);
    benchmark::DoNotOptimize(placement);
    const BonePose* poses = scene.poses.data() + size_t(frame) * kBones;
    for (int32_t i = 0; i < kSubMeshes; ++i) ReferenceSkin(scene.meshes[i], poses, out[i]);
    benchmark::DoNotOptimize(out[kSubMeshes - 1].planes[0]);
    frame = (frame + 1) % kFrames;
  }
  state.counters["vertices"] = kSubMeshes * kColumns * kRows;
}
BENCHMARK(BM_ReferenceLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
