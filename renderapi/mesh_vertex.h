// The render vertices of the face-list meshes, as the vertex emitters read them.
#pragma once

#include <cstdint>

// Shared by every render vertex at one place. The colour words are the active back end's
// (renderapi/vertex_colour.h), written by the mesh's colour callback.
struct MeshPosition {
  float x, y, z;  // model space
  uint32_t diffuse;
  uint32_t specular;
};

struct MeshVertex {
  MeshPosition* position;
  MeshVertex* next;       // polygon link while a face is clipped
  int32_t positionIndex;  // 0..1023 within the mesh
  int32_t renderIndex;    // 0..1023 within the mesh; -1 for a vertex made by clipping
  float u, v, u2, v2;     // texture coordinates
};
