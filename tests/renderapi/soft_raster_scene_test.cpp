// One fixed, seeded scene through every span filler and both rectangle kinds, pinned by a hash
// of its colour and depth buffers: an optimisation of the rasteriser that changes a single pixel
// or depth shows here. The picture goes to the build's test-pictures/ to be looked at; when a
// change of the pictures is meant, check it there and pin the new hash.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "renderapi/soft_raster.h"
#include "tests/renderapi/raster_fixture.h"

namespace {

constexpr int32_t kWidth = 320, kHeight = 240;

// std::mt19937 is fixed by the standard; its distributions are not, so draws use its raw words.
class Dice {
 public:
  explicit Dice(uint32_t seed) : random_(seed) {}
  int32_t Roll(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(random_() % static_cast<uint32_t>(high - low + 1));
  }

 private:
  std::mt19937 random_;
};

struct SceneTextures {
  SceneTextures()
      : stone(5, 5, 3, kKeyNone, true), tiles(3, 2, 1, kKeyNone, true), sprite(4, 4, 1, 0, false) {
    Dice dice(7);
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x)
        stone.SetTexel(x, y,
                       static_cast<uint8_t>(((x / 4 + y / 4) % 2 ? 10 : 30) + dice.Roll(0, 9)));
    stone.Fill(1, 60);
    stone.Fill(2, 90);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 8; ++x) tiles.SetTexel(x, y, static_cast<uint8_t>(120 + x + 8 * y));
    // A ring on the key (index 0) background.
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        int32_t d = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
        sprite.SetTexel(x, y, static_cast<uint8_t>(d < 100 || d > 225 ? 0 : 160 + x));
      }
  }
  TestTexture stone, tiles, sprite;
};

enum class Kind {
  kDepthWritten,  // SpanTexZW, or SpanTexZWDoor through a pattern
  kDepthTested,   // SpanTexZ / SpanTexZDoor
  kUntested,      // SpanTex
  kKeyed,         // SpanKeyZ / SpanKeyZDoor
  kAdditive,      // SpanAddKeyZ
  kAdditiveOver,  // SpanAddKey
  kRamp,          // SpanFlatZ / SpanFlatZDoor
  kCount
};

RasterVertex SceneVertex(Dice& dice, int32_t cx, int32_t cy, int32_t reach, int32_t texels) {
  return {std::clamp(cx + dice.Roll(-reach, reach), 0, kWidth),
          std::clamp(cy + dice.Roll(-reach, reach), 0, kHeight),
          dice.Roll(2000, 60000),
          dice.Roll(0, texels - 1),
          dice.Roll(0, texels - 1),
          dice.Roll(0, 15)};
}

void DrawTriangles(SceneTextures& textures, Dice& dice, int32_t count) {
  const float alphas[] = {1.0f, 1.0f, 0.55f, 0.3f, 0.8f};
  for (int32_t n = 0; n < count; ++n) {
    auto kind = static_cast<Kind>(dice.Roll(0, static_cast<int32_t>(Kind::kCount) - 1));
    ResetRaster();
    SetRasterAlpha(alphas[dice.Roll(0, 4)]);
    const SoftwareTexture* texture = &textures.stone.texture;
    if (dice.Roll(0, 2) == 0) texture = &textures.tiles.texture;
    switch (kind) {
      case Kind::kDepthWritten:
        break;
      case Kind::kDepthTested:
        SetRasterDepthWrite(0);
        break;
      case Kind::kUntested:
        SetRasterDepthTest(0);
        SetRasterDepthWrite(0);
        SetRasterAlpha(1.0f);
        break;
      case Kind::kKeyed:
      case Kind::kAdditive:
      case Kind::kAdditiveOver:
        texture = &textures.sprite.texture;
        SetRasterDepthWrite(0);
        if (kind != Kind::kKeyed)
          SetRasterBlend(kRasterBlendAdditive, static_cast<uint32_t>(dice.Roll(0, 0xFFFFFF)));
        if (kind == Kind::kAdditiveOver) SetRasterDepthTest(0);
        break;
      case Kind::kRamp: {
        texture = nullptr;
        SetRasterDepthWrite(0);
        // One roll at a time: compilers evaluate arguments in different orders.
        const int32_t blue = dice.Roll(0, 255), green = dice.Roll(0, 255), red = dice.Roll(0, 255);
        BuildColourRamp(red, green, blue, 3, 11, 2, 5, 3, 0);
        BindRasterRamp();
        break;
      }
      case Kind::kCount:
        break;
    }
    BindRasterTexture(texture);
    int32_t texels = texture != nullptr ? 1 << texture->log2Width : 1;
    int32_t reach = dice.Roll(0, 3) == 0 ? 70 : 20;
    int32_t cx = dice.Roll(0, kWidth), cy = dice.Roll(0, kHeight);
    RasterVertex a = SceneVertex(dice, cx, cy, reach, texels);
    RasterVertex b = SceneVertex(dice, cx, cy, reach, texels);
    RasterVertex c = SceneVertex(dice, cx, cy, reach, texels);
    if (kind == Kind::kRamp && dice.Roll(0, 1) == 0)
      DrawFlatTriangle(a, b, c);
    else
      DrawRasterTriangle(a, b, c);
  }
}

void DrawRectangles(SceneTextures& textures) {
  const TestTexture& s = textures.sprite;
  ResetRaster();
  // Modulated over the whole depth range, additive behind part of the scene, and one mirrored.
  DrawRasterRect(16, 150, 80, 214, 0, 0, 16, 16, s.texels.data(), s.table.data(), 4, 4, 0, 255, 180,
                 90, 0xF800, 0x07E0, 0x001F, 0, kRectModulated);
  DrawRasterRect(100, 20, 196, 68, 0, 0, 16, 16, s.texels.data(), s.table.data(), 4, 4, 0, 90, 200,
                 255, 0xF800, 0x07E0, 0x001F, 30000, kRasterBlendAdditive);
  DrawRasterRect(300, 230, 230, 160, 0, 0, 16, 16, s.texels.data(), s.table.data(), 4, 4, 0, 255,
                 255, 255, 0xF800, 0x07E0, 0x001F, 20000, kRectModulated);
}

TEST(SoftRasterScene, SeededSceneIsPinned) {
  RasterTarget target(kWidth, kHeight, kWidth + 24, Rgb565(40, 40, 60), 0xFFFF);
  target.Bind();
  ResetRaster();
  StippleFillRect(0, 0, kWidth, kHeight / 2, Rgb565(70, 90, 140), 1.0f);
  StippleFillRect(0, kHeight / 2 - 16, kWidth, 32, Rgb565(200, 200, 220), 0.3f);
  SceneTextures textures;
  Dice dice(20240611);
  DrawTriangles(textures, dice, 160);
  DrawRectangles(textures);

  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  target.WritePicture(std::string(info->test_suite_name()) + "." + info->name());
  EXPECT_EQ(RasterRejectedCount(), 0u);
  EXPECT_TRUE(target.GuardsIntact());
  char hash[32];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(target.Hash()));
  EXPECT_STREQ(hash, "2d42d13f5826df48");
}

}  // namespace
