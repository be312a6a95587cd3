// One sub-mesh of a model: rest positions with their bone influences, triangles, a texture, and
// the face-list arrays the 3D pipeline draws (positions shared by welded vertices, render
// vertices, faces with planes, vertex normals).
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat3.h"
#include "main/bitmapengine/animation_template.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/mesh_vertex.h"

// The pipeline's position and vertex caches hold 1024 entries, so no sub-mesh has more.
constexpr int32_t kMaxMeshVertices = 1024;
constexpr int32_t kMeshNameSize = 32;
// Boxes start inverted, so the first position sets them.
constexpr float kEmptyBoxMin = 100000.0f;
constexpr float kEmptyBoxMax = -100000.0f;

// A vertex's influences are entries first..end-1; restWeight is the share of the unskinned
// position (1 minus the influences' weights).
struct InfluenceRange {
  uint16_t first, end;
  float restWeight;
};
struct BoneInfluence {
  int32_t bone;
  float weight;  // 0..1
};

class MeshTemplate {
 public:
  MeshTemplate() = default;
  ~MeshTemplate() { Destroy(); }
  MeshTemplate(const MeshTemplate&) = delete;
  MeshTemplate& operator=(const MeshTemplate&) = delete;

  // Releases the current texture; a non-empty name takes "gfx_3d\textures\<name>" from the
  // texture manager, an empty one leaves the sub-mesh untextured (-1).
  void SetTexture(const char* textureName);
  // The face-list arrays from the loaded vertices and triangles: welds exactly equal rest
  // positions, cuts the faces before the first one that uses a vertex twice, computes planes
  // and normals, and drops the load-time lists. Nothing happens without vertices.
  void BuildFaceList();
  // Face planes and outward vertex normals from the current positions. A face whose corners
  // lie on one line (or a point) gets the plane 0, 0, 0, 0, which culls nothing, and adds
  // nothing to the normals.
  void ComputeFacePlanes();
  // Each normal n becomes -n / |n|; a zero normal (of a position no kept face uses) stays 0.
  void NormalizeNormals();
  // The positions from the rest positions and the bone poses (poseCount of them), the box with
  // them, then planes and normals. Nothing happens without faces or poses.
  void Skin(const BonePose* poses, int32_t poseCount);
  // Draws the sub-mesh under the current transform (model_render.cpp): culled by its box, lit
  // or flat, textured, flushed. 1 when drawn, 0 when culled or without faces.
  int32_t Draw(int32_t flat);
  // Frees every array and releases the texture: back to the constructed state.
  void Destroy();
  void ResetBox();
  void GrowBox(float x, float y, float z);

  char name[kMeshNameSize] = {};
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  std::vector<InfluenceRange> influenceRanges;  // one per vertex
  std::vector<BoneInfluence> influences;
  int32_t influenceCount = 0;
  std::vector<Vec3> restPositions;
  float box[kModelBoxFloats] = {kEmptyBoxMin, kEmptyBoxMin, kEmptyBoxMin,
                                kEmptyBoxMax, kEmptyBoxMax, kEmptyBoxMax};
  int32_t textureSlot = -1;
  uint8_t loaded = 0;
  // The face-list arrays: 32-byte aligned heap blocks.
  MeshPosition* positions = nullptr;
  MeshVertex* vertices = nullptr;
  MeshFace* faces = nullptr;
  int32_t normalCount = 0;
  Vec3* normals = nullptr;

  // What the loader gathers before BuildFaceList: texture coordinates per vertex and the
  // file's triangles.
  struct TextureCoordinates {
    float u, v;
  };
  std::vector<TextureCoordinates> loadCoordinates;
  std::vector<uint16_t> loadTriangles;  // three vertex indices each

  // The vertices whose skinned result each position keeps: the last vertex of each position,
  // in vertex order, so skinning computes each shared position once.
  std::vector<uint16_t> skinVertices;
  // The position index of each face's corners, three per face.
  std::vector<int32_t> facePositions;

 private:
  void FreeFaceList();
};
