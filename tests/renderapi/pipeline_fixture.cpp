/*
 * Sets up the projections and the test cube. BlockCube builds six sides from one table of normals
 * and edge directions, and FaceListCube converts such a block cube and registers its positions as
 * the ones to colour. CubeSideColour then finds a side from a position's index, so it depends on
 * the FaceListCube made last still being alive.
 */
#include "tests/renderapi/pipeline_fixture.h"

#include "renderapi/pipeline.h"
#include "renderapi/vertex_colour.h"

int32_t CubeColourCalls = 0;

namespace {

const MeshPosition* colouredCube = nullptr;

struct Side {
  Vec3 normal, u, v;  // u x v = normal: corners counter-clockwise seen from outside
};
constexpr Side kSides[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
// Read together, the two rows walk the corners (-1,-1), (1,-1), (1,1), (-1,1), counter-clockwise
// in the u, v plane.
constexpr float kCornerU[4] = {-1, 1, 1, -1};
constexpr float kCornerV[4] = {-1, -1, 1, 1};

}  // namespace

void UseIdentityCanonical(float a, float b) {
  // Front and back count from the reference point at z = 1, so they lie at 1 - 1 = 0 and 1 - 2 =
  // -1.
  SetViewportFrustum({0, 0, 1}, -1, 1, -1, 1, -1, -2);
  SetCamera(ZeroVec3, {0, 0, 1}, {0, 1, 0}, a, b);
}

void UseMenuPerspective() { SetFrustum({0, 0, 800}, -320, 320, -240, 240, 300, -300); }

void UseLevelPerspective() { SetFrustum({0, 0, 1}, -0.5f, 0.5f, -0.375f, 0.375f, 600, -600); }

Vec3 CubeSideNormal(int32_t side) { return kSides[side].normal; }

float CubeSideGrey(int32_t side) {
  constexpr float kGreys[6] = {1.0f, 0.45f, 0.8f, 0.3f, 0.62f, 0.2f};
  return kGreys[side];
}

void CubeSideColour(MeshPosition* position) {
  ++CubeColourCalls;
  // Four positions per side: index 13 gives side 3. A position from another cube would give a
  // meaningless index.
  int32_t side = int32_t(position - colouredCube) / 4;
  uint8_t grey = ColourChannelByte(CubeSideGrey(side));
  position->diffuse = PackVertexColour(grey, grey, grey, 255);
}

BlockCube::BlockCube(const Vec3& centre, float half, int32_t tag) {
  for (int32_t k = 0; k < 6; ++k) {
    const Side& s = kSides[k];
    VertexBlock& block = blocks[size_t(k)];
    block = {};
    // A group holds four faces, so side 5 is face 1 of group 1.
    BlockFace& face = groups[size_t(k / 4)].faces[k % 4];
    face = {4, tag, {}, {}};
    for (int32_t c = 0; c < 4; ++c) {
      float nu = kCornerU[c], nv = kCornerV[c];
      block.x[c] = centre.x + half * (s.normal.x + nu * s.u.x + nv * s.v.x);
      block.y[c] = centre.y + half * (s.normal.y + nu * s.u.y + nv * s.v.y);
      block.z[c] = centre.z + half * (s.normal.z + nu * s.u.z + nv * s.v.z);
      float* a = block.attributes[c];
      a[kAttrRed] = a[kAttrGreen] = a[kAttrBlue] = CubeSideGrey(k);
      a[kAttrAlpha] = 1.0f;
      a[kAttrU] = a[kAttrU2] = nu > 0 ? 1.0f : 0.0f;
      a[kAttrV] = a[kAttrV2] = nv > 0 ? 1.0f : 0.0f;
      face.vertices[c] = MakeVertexHandle(&block, c);
    }
  }
  // The planes come from the corners, so this has to follow the loop.
  ComputeFaceGroupPlanes(groups.data(), 6);
}

FaceListCube::FaceListCube(const Vec3& centre, float half) : source(centre, half) {
  FaceListArrays arrays = {positions, vertices, 24, faces, 12, 0, 0};
  ConvertFaceGroups(source.groups.data(), 6, arrays);
  faceCount = arrays.faceCount;
  colouredCube = positions;
}
