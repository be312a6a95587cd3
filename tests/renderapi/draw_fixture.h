// Shared set-up of the drawing-primitive tests: the software screen (a 640x480 frame buffer and
// the rasteriser's depth buffer as the render system makes them, without a window), and helpers
// to emit vertices into the triangle batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderapi/mesh_vertex.h"

class SoftwareScreen {
 public:
  // The software renderer draws into this frame from now on; depth starts far.
  explicit SoftwareScreen(uint16_t clearColour = 0);
  ~SoftwareScreen();
  uint16_t Pixel(int32_t x, int32_t y) const { return frame_[size_t(y) * 640 + size_t(x)]; }
  uint16_t Depth(int32_t x, int32_t y) const;
  // Pixels differing from the clear colour, inside the rectangle (all of the screen by default).
  int32_t CountChanged(int32_t x0 = 0, int32_t y0 = 0, int32_t x1 = 640, int32_t y1 = 480) const;
  std::vector<uint16_t>& Frame() { return frame_; }

 private:
  std::vector<uint16_t> frame_;
  uint16_t clear_;
};

// A mesh vertex with its own position, for emitting one vertex at a time.
struct TestMeshVertex {
  MeshPosition position;
  MeshVertex vertex;
  TestMeshVertex(float x, float y, float z, uint32_t diffuse, float u = 0, float v = 0,
                 uint32_t specular = 0);
  TestMeshVertex(const TestMeshVertex& other);
};

// An identity transform with the perspective flag, and a batch begun on it; returns the
// face-list emitter.
using FaceEmitter = int32_t (*)(const MeshVertex&);
FaceEmitter BeginIdentityBatch(uint8_t perspective);
