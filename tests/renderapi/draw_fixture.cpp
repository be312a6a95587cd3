/*
 * Points the global software-drawing state at a frame owned by one object and detaches it on
 * destruction, and builds vertices and batches that tests can feed to the emitters.
 */
#include "tests/renderapi/draw_fixture.h"

#include "core/gr2d/kanwa/pixel_format.h"
#include "core/mat3.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/soft_raster.h"
#include "renderapi/triangle_batch.h"

SoftwareScreen::SoftwareScreen(uint16_t clearColour)
    : frame_(size_t(kScreenWidth) * kScreenHeight, clearColour), clear_(clearColour) {
  SetSoftwareRenderer(1);
  LoadGLFunctions(kGLLoadReset);  // as the software display leaves the GL table
  SetScreenColourShifts();
  ScreenPixelFormat.SetLayout(2, 11, 5, 5, 6, 0, 5);
  // These masks restate the layout above: 5 bits at shift 11 give 0xF800, 6 at 5 give 0x07E0.
  SetRasterChannelMasks(0xF800, 0x07E0, 0x001F);
  MakeSoftwareDepthBuffer(kFrameBufferPitch, kScreenHeight, true);
  // The surface borrows the frame's storage, so resizing the vector would leave it dangling.
  CurrentSurface = {frame_.data(), kScreenWidth, kScreenHeight, kFrameBufferPitch, 16,
                    0xF800,        0x07E0,       0x001F};
}

SoftwareScreen::~SoftwareScreen() {
  CurrentSurface = {};
  FreeSoftwareDepthBuffer();
}

uint16_t SoftwareScreen::Depth(int32_t x, int32_t y) const {
  // The pitch is in bytes and entries are 16-bit: 1280 bytes make 640 entries per row.
  return DepthBuffer[size_t(y) * (DepthBufferPitch / 2) + size_t(x)];
}

int32_t SoftwareScreen::CountChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  int32_t n = 0;
  // The right and bottom edges are excluded, and bounds are not checked.
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) n += Pixel(x, y) != clear_;
  return n;
}

TestMeshVertex::TestMeshVertex(float x, float y, float z, uint32_t diffuse, float u, float v,
                               uint32_t specular)
    : position{x, y, z, diffuse, specular}, vertex{&position, nullptr, 0, 0, u, v, 0, 0} {}

TestMeshVertex::TestMeshVertex(const TestMeshVertex& other)
    : position(other.position), vertex(other.vertex) {
  // The copied pointer still refers to the other object's position, which may die first.
  vertex.position = &position;
}

FaceEmitter BeginIdentityBatch(uint8_t perspective) {
  LoadBlockTransform(IdentityMat3, ZeroVec3, perspective);
  // Drops indices left over from an earlier batch.
  Batch.indexCount = 0;
  return BeginTriangleBatch();
}
