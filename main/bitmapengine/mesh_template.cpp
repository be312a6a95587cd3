/*
 * Builds and animates the drawable arrays of one sub-mesh. BuildFaceList turns the loaded vertices
 * and triangles into aligned arrays in which vertices at the same place point to one shared
 * position, and records the indices that later passes follow. Skin then rewrites the shared
 * positions and the box from bone poses, and ComputeFacePlanes derives planes and normals from
 * whatever positions stand at that moment. BuildFaceList must come before Skin, which returns at
 * once while there is no face array.
 */
#include "main/bitmapengine/mesh_template.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/rdzen/sterta.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/other/datafile_amiga/resource_path.h"

namespace {

constexpr int32_t kResourceKindModelTexture = 5;  // "gfx_3d\textures\%s"
constexpr size_t kFaceListAlignment = 32;         // the pipeline's per-vertex caches

template <class T>
T* AllocFaceList(int32_t count) {
  // A count of 0 still gets one element, so a mesh built without triangles has a face array, which
  // Skin and ComputeFacePlanes take as the sign that the arrays exist.
  size_t bytes = size_t(count > 0 ? count : 1) * sizeof(T);
  auto* block = static_cast<T*>(Sterta::AllocAligned(bytes, kFaceListAlignment));
  memset(static_cast<void*>(block), 0, bytes);
  return block;
}

template <class T>
void FreeFaceListArray(T*& array) {
  if (array != nullptr) Sterta::FreeAligned(array);
  array = nullptr;
}

bool SameRestPosition(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

void MeshTemplate::ResetBox() {
  for (int32_t i = 0; i < 3; ++i) {
    box[i] = kEmptyBoxMin;
    box[3 + i] = kEmptyBoxMax;
  }
}

void MeshTemplate::GrowBox(float x, float y, float z) {
  const float p[3] = {x, y, z};
  for (int32_t i = 0; i < 3; ++i) {
    // Two separate tests, because the first point must set both ends of the inverted box: x = 5
    // replaces 100000 as the minimum and -100000 as the maximum.
    if (p[i] < box[i]) box[i] = p[i];
    if (p[i] > box[3 + i]) box[3 + i] = p[i];
  }
}

void MeshTemplate::SetTexture(const char* textureName) {
  if (textureSlot != -1) TxtMan::Release(textureSlot);
  // Cleared before the new texture is requested, so that if the request throws, Destroy does not
  // release the old slot a second time.
  textureSlot = -1;
  if (textureName != nullptr && textureName[0] != '\0')
    textureSlot = TxtMan::AddTexture(ResourcePath(kResourceKindModelTexture, textureName));
}

void MeshTemplate::FreeFaceList() {
  FreeFaceListArray(positions);
  FreeFaceListArray(vertices);
  FreeFaceListArray(faces);
  FreeFaceListArray(normals);
  normalCount = 0;
}

void MeshTemplate::Destroy() {
  FreeFaceList();
  if (textureSlot != -1) TxtMan::Release(textureSlot);
  textureSlot = -1;
  name[0] = '\0';
  vertexCount = faceCount = influenceCount = 0;
  influenceRanges.clear();
  influences.clear();
  restPositions.clear();
  loadCoordinates.clear();
  loadTriangles.clear();
  skinVertices.clear();
  facePositions.clear();
  loaded = 0;
  ResetBox();
}

void MeshTemplate::BuildFaceList() {
  if (vertexCount <= 0 || restPositions.empty()) return;
  FreeFaceList();
  int32_t n = vertexCount;
  int32_t triangles = int32_t(loadTriangles.size() / 3);
  positions = AllocFaceList<MeshPosition>(n);
  vertices = AllocFaceList<MeshVertex>(n);
  normals = AllocFaceList<Vec3>(n);
  faces = AllocFaceList<MeshFace>(triangles);
  normalCount = n;

  for (int32_t i = 0; i < n; ++i) {
    const Vec3& rest = restPositions[size_t(i)];
    positions[i] = {rest.x, rest.y, rest.z, 0xFFFFFFFFu, 0u};
    const TextureCoordinates& uv = loadCoordinates[size_t(i)];
    vertices[i] = {&positions[i], nullptr, i, i, uv.u, uv.v, uv.u, uv.v};
  }
  // Quadratic, at load only: a vertex shares the position of the first earlier vertex at
  // exactly the same place (all three floats equal).
  std::vector<uint8_t> welded(size_t(n), 0);
  for (int32_t i = 0; i + 1 < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      // A vertex already welded keeps its first match. With vertices 0, 2 and 5 at one place, i =
      // 0 claims 2 and 5, and i = 2 then finds 5 taken, so all three use position 0.
      if (welded[size_t(j)] ||
          !SameRestPosition(restPositions[size_t(i)], restPositions[size_t(j)]))
        continue;
      vertices[j].position = &positions[i];
      vertices[j].positionIndex = i;
      welded[size_t(j)] = 1;
    }
  }

  faceCount = triangles;
  for (int32_t f = 0; f < triangles; ++f) {
    MeshFace& face = faces[f];
    for (int32_t k = 0; k < 3; ++k)
      face.vertices[k] = &vertices[loadTriangles[3 * size_t(f) + size_t(k)]];
    // Compares vertices, not positions: a triangle on two different vertices welded together stays
    // in the list and gets the zero plane.
    if (face.vertices[0] == face.vertices[1] || face.vertices[1] == face.vertices[2] ||
        face.vertices[0] == face.vertices[2]) {
      faceCount = f;  // the list ends before the first face that uses a vertex twice
      break;
    }
  }

  // The last vertex of each position decides its skinned place, as if every vertex wrote it.
  std::vector<int32_t> lastOf(size_t(n), -1);
  // With vertices 0, 2 and 5 on position 0, lastOf[0] ends as 5, so only vertex 5 is skinned and
  // its influences move the shared position. Entries 2 and 5 stay -1, as no vertex uses those
  // positions.
  for (int32_t i = 0; i < n; ++i) lastOf[size_t(vertices[i].positionIndex)] = i;
  skinVertices.clear();
  for (int32_t i = 0; i < n; ++i)
    if (lastOf[size_t(vertices[i].positionIndex)] == i) skinVertices.push_back(uint16_t(i));

  CheckMeshFaces(faces, faceCount, name);
  // The faces' positions by index: planes are recomputed after every skinning, and indices are
  // cheaper to follow than the vertex pointers.
  facePositions.resize(size_t(faceCount) * 3);
  for (int32_t f = 0; f < faceCount; ++f)
    for (int32_t k = 0; k < 3; ++k)
      facePositions[3 * size_t(f) + size_t(k)] = faces[f].vertices[k]->positionIndex;
  ComputeFacePlanes();
  // Once these lists are gone the arrays cannot be built again until a load has refilled them.
  loadCoordinates.clear();
  loadCoordinates.shrink_to_fit();
  loadTriangles.clear();
  loadTriangles.shrink_to_fit();
}

void MeshTemplate::ComputeFacePlanes() {
  if (faces == nullptr) return;
  memset(static_cast<void*>(normals), 0, size_t(normalCount) * sizeof(Vec3));
  for (int32_t f = 0; f < faceCount; ++f) {
    MeshFace& face = faces[f];
    const int32_t* corner = &facePositions[3 * size_t(f)];
    const MeshPosition& a = positions[corner[0]];
    const MeshPosition& b = positions[corner[1]];
    const MeshPosition& c = positions[corner[2]];
    // The normal is (a - b) x (c - b). Corners (1,0,5), (0,0,5), (0,1,5) give (0,0,1) and d = -5,
    // the plane z - 5 = 0, facing the side from which the corners run clockwise.
    float ex = a.x - b.x, ey = a.y - b.y, ez = a.z - b.z;
    float gx = c.x - b.x, gy = c.y - b.y, gz = c.z - b.z;
    float nx = ey * gz - ez * gy, ny = ez * gx - ex * gz, nz = ex * gy - ey * gx;
    float squared = nx * nx + ny * ny + nz * nz;
    // Not above 0 (a line or a point) or not finite: no plane, nothing culled.
    if (!(squared > 0.0f && squared <= FLT_MAX)) {
      face.a = face.b = face.c = face.d = 0.0f;
      continue;
    }
    float inverse = 1.0f / std::sqrt(squared);
    nx *= inverse, ny *= inverse, nz *= inverse;
    face.a = nx, face.b = ny, face.c = nz;
    face.d = -(nx * a.x + ny * a.y + nz * a.z);
    // Unit normals are summed, so a small face weighs as much as a large one. The sums belong to
    // shared positions, so shading stays smooth across welded vertices.
    for (int32_t k = 0; k < 3; ++k) {
      Vec3& normal = normals[corner[k]];
      normal.x += nx, normal.y += ny, normal.z += nz;
    }
  }
  NormalizeNormals();
}

void MeshTemplate::NormalizeNormals() {
  for (int32_t i = 0; i < normalCount; ++i) {
    Vec3& n = normals[i];
    float squared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (!(squared > 0.0f && squared <= FLT_MAX)) {
      n = {0.0f, 0.0f, 0.0f};
      continue;
    }
    // The minus sign turns the summed plane normals to the opposite side. A second call would turn
    // them back, so this must follow a fresh summation.
    float s = -1.0f / std::sqrt(squared);
    n.x *= s, n.y *= s, n.z *= s;
  }
}

void MeshTemplate::Skin(const BonePose* poses, int32_t poseCount) {
  if (faces == nullptr || poses == nullptr) return;
  ResetBox();
  for (uint16_t i : skinVertices) {
    const Vec3& p = restPositions[i];
    const InfluenceRange& range = influenceRanges[i];
    // A vertex with one influence of 0.75 starts from 0.25 of its rest position; one with an empty
    // range has weight 1 and stays at rest.
    float w = range.restWeight;
    float x = w * p.x, y = w * p.y, z = w * p.z;
    for (int32_t k = range.first; k < range.end; ++k) {
      const BoneInfluence& influence = influences[size_t(k)];
      // The unsigned comparison also rejects negative bone numbers, which become very large.
      if (uint32_t(influence.bone) >= uint32_t(poseCount)) continue;
      const float* b = poses[influence.bone].b;
      float s = influence.weight;
      // Elements 0 to 8 of the pose turn the rest position and 9 to 11 shift it; the weight scales
      // both.
      x += s * (b[0] * p.x + b[3] * p.y + b[6] * p.z + b[9]);
      y += s * (b[1] * p.x + b[4] * p.y + b[7] * p.z + b[10]);
      z += s * (b[2] * p.x + b[5] * p.y + b[8] * p.z + b[11]);
    }
    // Written through the vertex's pointer, since a welded vertex's position is not at its own
    // index.
    MeshPosition& out = *vertices[i].position;
    out.x = x, out.y = y, out.z = z;
    GrowBox(x, y, z);
  }
  ComputeFacePlanes();
}
