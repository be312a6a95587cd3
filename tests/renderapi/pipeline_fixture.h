// Shared set-up of the 3D pipeline tests: cameras whose canonical space is easy to reason about,
// and a cube built in the block form and converted into the face-list form, each side with its
// own four corners so that a side can carry its own colour.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mat3.h"
#include "renderapi/block_mesh.h"
#include "renderapi/face_list_mesh.h"

// A parallel projection whose canonical space is the world itself (with the identity camera):
// the clip volume is x and y within -a..a and -b..b, z within -1..0.
void UseIdentityCanonical(float a = 1, float b = 1);
// The 3D main menu's perspective: reference point (0, 0, 800), window 640 x 480, front 300,
// back -300 (the near plane at view z = 300, the far one at -300).
void UseMenuPerspective();
// A perspective whose front plane lies behind its reference point (0, 0, 1), as the level camera
// sets it: window +-0.5 by +-0.375, front 600, back -600.
void UseLevelPerspective();

// The unit outward normal of cube side k (0..5: +x, -x, +y, -y, +z, -z).
Vec3 CubeSideNormal(int32_t side);

// A cube of six quadrilateral sides in the block form: side k is block k (corners counter-
// clockwise seen from outside) and face k of the groups, tagged with `tag`, its planes computed
// for the block form. Every corner's attributes: the side's grey level, alpha 1, u, v at 0 or 1.
struct BlockCube {
  std::vector<VertexBlock> blocks = std::vector<VertexBlock>(6);
  std::vector<FaceGroup> groups = std::vector<FaceGroup>(2);
  BlockCube(const Vec3& centre, float half, int32_t tag = -1);
  BlockCube(const BlockCube&) = delete;
};

// The same cube in the face-list form (converted from the block form): 24 positions, twelve
// triangles, faces 2k and 2k + 1 on side k.
struct FaceListCube {
  BlockCube source;
  MeshPosition positions[24];
  MeshVertex vertices[24];
  MeshFace faces[12];
  int32_t faceCount = 0;
  FaceListCube(const Vec3& centre, float half);
  FaceListCube(const FaceListCube&) = delete;
};

// The grey level (0..1) of cube side k, and the colour callback that gives each position of the
// face-list cube made last its side's grey for the active back end (positions 4k to 4k + 3 lie
// on side k); it counts its calls.
float CubeSideGrey(int32_t side);
void CubeSideColour(MeshPosition* position);
extern int32_t CubeColourCalls;
