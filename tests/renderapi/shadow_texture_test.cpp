// The shadow texture and its cell buffer and tiles, the coverage conversion, and the shadow
// casters on both back ends.
#include "renderapi/shadow_texture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/rdzen/sterta.h"
#include "renderapi/render_amiga/gl_types.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/soft_raster_state.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"
#include "tests/renderapi/draw_fixture.h"
#include "tests/renderapi/gl_call_recorder.h"

namespace {

class ShadowTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocBatchVertexBuffer(); }
  void TearDown() override {
    FreeShadowTexture();
    RemoveGLRecorder();
    FreeBatchVertexBuffer();
  }
};

// n <= 0 (or beyond the largest size) makes no GL texture and frees the old one; the software
// renderer always reports success and keeps 2n as the size.
TEST_F(ShadowTextureTest, CreationResultsBySize) {
  struct Case {
    int32_t software, n, result, size;
  };
  for (const Case& c : {Case{0, 256, 1, 512}, Case{0, 0, 0, 0}, Case{0, -3, 0, 0},
                        Case{0, kShadowTextureMaxSize + 1, 0, 0}, Case{1, 256, 1, 512},
                        Case{1, 0, 1, 0}, Case{1, -3, 1, 0}}) {
    InstallGLRecorder();
    SetSoftwareRenderer(0);
    ASSERT_EQ(CreateShadowTexture(64), 1);
    RecordedGL.clear();
    SetSoftwareRenderer(c.software);
    EXPECT_EQ(CreateShadowTexture(c.n), c.result) << "software " << c.software << " n " << c.n;
    EXPECT_EQ(ShadowTextureSize(), c.size);
    EXPECT_EQ(ShadowTextureExists(), c.size > 0 ? 1 : 0);
    std::vector<RecordedGLCall> deleted = RecordedCalls("glDeleteTextures");
    ASSERT_EQ(deleted.size(), 1u) << "the old texture is freed first";
    EXPECT_EQ(ShadowTexture.glName != 0, c.software == 0 && c.result == 1);
    EXPECT_EQ(ShadowTexture.cellBuffer != nullptr, c.software == 0 && c.result == 1);
  }
}

// The GL texture starts cleared (its pixels are uploaded as zeros), clamped and linear; the
// cell buffer is 2n x (2n + 5); the 64 tiles cut the screen into 80 x 60 pixels.
TEST_F(ShadowTextureTest, GLTextureCellsAndTiles) {
  InstallGLRecorder();
  ASSERT_EQ(CreateShadowTexture(256), 1);
  std::vector<RecordedGLCall> images = RecordedCalls("glTexImage2D");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].args,
            (std::vector<double>{0x0DE1, 0, 0x1907, 256, 256, 0, 0x1908, 0x1401, 0}));
  const auto* pixels = static_cast<const uint8_t*>(images[0].pointers[0]);
  EXPECT_TRUE(std::all_of(pixels, pixels + 256 * 256 * 4, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(RecordedCalls("glTexParameteri").size(), 4u);
  EXPECT_EQ(Sterta::BlockSize(ShadowTexture.cellBuffer), size_t(512 * 517));
  EXPECT_EQ(ShadowTextureSize(), 512);
  const ShadowTile& tile = ShadowTexture.tiles[2 * 8 + 3];
  EXPECT_EQ(tile.flag, 1);
  EXPECT_EQ(std::vector<float>(tile.screen, tile.screen + 4),
            (std::vector<float>{240, 120, 320, 180}));
  EXPECT_EQ(std::vector<float>(tile.texture, tile.texture + 4),
            (std::vector<float>{3.0f / 8, 2.0f / 8, 4.0f / 8, 3.0f / 8}));
  EXPECT_EQ(ShadowTexture.coverageColours[2], PackGLColour(128, 128, 128, 0));
  EXPECT_EQ(RenderStates.boundTexture, -1) << "the next slot bind binds again";
}

// A display restart frees the GL texture and its pixels, then creates the texture again at the
// kept size: every block is freed exactly once.
TEST_F(ShadowTextureTest, RestartFreesEachBufferOnce) {
  InstallGLRecorder();
  int64_t blocks = Sterta::aktlb;
  ASSERT_EQ(CreateShadowTexture(128), 1);
  FreeShadowTextureGL();
  EXPECT_EQ(ShadowTexture.pixels, nullptr);
  EXPECT_EQ(ShadowTexture.glName, 0u);
  EXPECT_EQ(ShadowTextureSize(), 256);
  FreeShadowTextureGL();
  ASSERT_EQ(CreateShadowTexture(ShadowTextureSize() / 2), 1);
  EXPECT_EQ(RecordedCalls("glDeleteTextures").size(), 1u);
  FreeShadowTexture();
  FreeShadowTexture();
  EXPECT_EQ(Sterta::aktlb, blocks);
  EXPECT_EQ(RecordedCalls("glDeleteTextures").size(), 2u);
}

// Each texel takes the coverage colour of the set cells of its 2 x 2 block.
TEST_F(ShadowTextureTest, CellsBecomeCoverageTexels) {
  InstallGLRecorder();
  ASSERT_EQ(CreateShadowTexture(256), 1);
  uint8_t* cells = ShadowTexture.cellBuffer;
  const int32_t pitch = 512;
  // Texel j gets j mod 5 set cells.
  for (int32_t j = 0; j < 32; ++j) {
    int32_t set = j % 5;
    uint8_t* block[4] = {&cells[2 * j], &cells[2 * j + 1], &cells[pitch + 2 * j],
                         &cells[pitch + 2 * j + 1]};
    for (int32_t k = 0; k < set; ++k) *block[k] = 1;
  }
  uint32_t texels[33];
  texels[32] = 0xDEADBEEF;
  ConvertShadowCells(texels, cells);
  const uint8_t levels[5] = {0, 64, 128, 192, 255};
  for (int32_t j = 0; j < 32; ++j)
    EXPECT_EQ(texels[j], PackGLColour(levels[j % 5], levels[j % 5], levels[j % 5], 0)) << j;
  EXPECT_EQ(texels[32], 0xDEADBEEF) << "one cell row is 32 texels";
}

// GL: the shadow triangles set the covered cells to 1 through the shadow projection; without
// a cell buffer the casters cannot draw.
TEST_F(ShadowTextureTest, GLCastersFillTheCellBuffer) {
  InstallGLRecorder();
  ASSERT_EQ(CreateShadowTexture(256), 1);
  LoadBlockTransform(IdentityMat3, ZeroVec3, 0);
  ASSERT_EQ(BeginShadowCasters(), 1);
  DrawShadowCasterTriangle({-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f});
  EndShadowCasters();
  // Canonical +-0.5 is 256 +- 127.7 in the 512-cell mask: cells 128..383.
  const uint8_t* cells = ShadowTexture.cellBuffer;
  int32_t set = 0, outside = 0;
  for (int32_t y = 0; y < 517; ++y)
    for (int32_t x = 0; x < 512; ++x) {
      if (cells[y * 512 + x] == 0) continue;
      ++set;
      outside += x < 128 || x >= 384 || y < 128 || y >= 384;
    }
  EXPECT_GT(set, 255 * 255 / 2 - 400);
  EXPECT_LT(set, 255 * 255 / 2 + 400);
  EXPECT_EQ(outside, 0);
  FreeShadowTexture();
  EXPECT_EQ(BeginShadowCasters(), 0);
}

// Software: black through the screen-door pattern of alpha 0.55 (32 of every 64 pixels),
// depth-tested and never written; the end of the casters returns the alpha to 1.
TEST_F(ShadowTextureTest, SoftwareCastersDarkenThroughThePattern) {
  SoftwareScreen screen(0xFFFF);
  CreateShadowTexture(256);
  LoadBlockTransform(IdentityMat3, ZeroVec3, 0);
  ASSERT_EQ(BeginShadowCasters(), 1);
  // The screen rectangle 0..320 x 0..240 as two triangles.
  auto x = [](int32_t p) { return (float(p) + 0.25f - 320.0f) / 319.36f; };
  auto y = [](int32_t p) { return (float(p) + 0.25f - 240.0f) / -239.52f; };
  Vec3 a{x(0), y(0), -0.5f}, b{x(320), y(0), -0.5f}, c{x(320), y(240), -0.5f},
      d{x(0), y(240), -0.5f};
  DrawShadowCasterTriangle(a, b, c);
  DrawShadowCasterTriangle(a, c, d);
  EndShadowCasters();
  EXPECT_EQ(screen.CountChanged(), 320 * 240 / 2);
  EXPECT_EQ(screen.CountChanged(0, 0, 320, 240), 320 * 240 / 2);
  EXPECT_EQ(screen.Depth(10, 10), 0xFFFF) << "depth is not written";
  EXPECT_EQ(Raster.pattern, &RasterPattern(11));
}

}  // namespace
