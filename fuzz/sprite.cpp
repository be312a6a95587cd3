// "spr1" sprites: the input is the block. A sprite takes it as a data file's entry is taken
// (checked whole), then every frame is drawn into a guarded view at positions inside and
// across its clip, with shadows and bottom-up rows.
#include "main/bitmapengine/sprite.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"

namespace {

constexpr int32_t kWidth = 96, kHeight = 480, kGuardRows = 4;
constexpr uint8_t kGuard = 0xA5;

void Draw(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  Sprite sprite;
  sprite.Attach(block.data(), block.size(), "fuzz.spr");
  const int32_t pitch = kWidth * 2;
  std::vector<uint8_t> pixels(size_t(pitch) * (kHeight + 2 * kGuardRows), kGuard);
  SpriteView view;
  view.pixels = pixels.data() + size_t(pitch) * kGuardRows;
  view.pitch = pitch;
  view.clipLeft = 3;
  view.clipTop = 2;
  view.clipRight = kWidth - 5;
  view.clipBottom = kHeight - 1;
  const int32_t frames = sprite.frameCount < 64 ? sprite.frameCount + 1 : 64;
  for (int32_t f = -1; f < frames; ++f) {
    const int32_t w = sprite.FrameWidth(f), h = sprite.FrameHeight(f);
    const int32_t places[][2] = {
        {0, 0}, {-w / 2, -h / 2}, {kWidth - w / 2, kHeight - h / 2}, {10, 5}};
    for (const auto& p : places) {
      SpriteSourceRect source{1, 1, w / 2, h / 2};
      sprite.Blit(view, p[0], p[1], f);
      sprite.Blit(view, p[0], p[1], f, SpriteBlit{&source, false, true});
      sprite.BlitShadow(view, p[0], p[1], f);
    }
  }
  for (size_t i = 0; i < size_t(pitch) * kGuardRows; ++i)
    if (pixels[i] != kGuard || pixels[pixels.size() - 1 - i] != kGuard) {
      fprintf(stderr, "fuzz: sprite drawing wrote outside its view\n");
      abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] { Draw(data, size); });
  return 0;
}
