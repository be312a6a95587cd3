/*
 * Builds effect resources in memory as data-file entries, each a lower-case path with its bytes.
 * Textures share one gradient generator, where the seed picks only the palette's colour, so equal
 * seeds give equal pictures.
 */
#include "tests/support/effect_files.h"

#include <cctype>
#include <cmath>

#include "tests/support/model_writer.h"
#include "tests/support/tdf_writer.h"

namespace {

constexpr int32_t kSide = 16;

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A p8 texture: a radial gradient from the seed's colour in the middle to black at the edge.
TdfTexture Gradient(uint32_t seed) {
  TdfTexture t;
  t.format = "p8";
  t.lodSmall = t.lodLarge = kSide;
  // Seed 1 gives red 181, green 161 and blue 151. Red stays at 128 or more and green at 64 or
  // more, so no seed gives black.
  const uint32_t red = 128 + (seed * 53) % 128, green = 64 + (seed * 97) % 192,
                 blue = (seed * 151) % 256;
  t.palette.resize(256);
  for (uint32_t i = 0; i < 256; ++i)
    t.palette[i] = 0xFF000000u | (red * i / 255) << 16 | (green * i / 255) << 8 | (blue * i / 255);
  t.texels.resize(size_t(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      // The middle lies between pixels 7 and 8. Pixel (7, 7) has d of about 0.09 and index 232; a
      // corner has about 1.33 and gets index 0, black.
      const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
      t.texels[size_t(y) * kSide + size_t(x)] = uint16_t(d < 1.0f ? 255.0f * (1.0f - d) : 0.0f);
    }
  return t;
}

}  // namespace

std::string EffectFrameName(const std::string& name, int32_t frame) {
  return Lower(name) + std::to_string(frame) + ".3df";
}

std::vector<DataFileFixtureEntry> EffectTextureEntries(const std::string& name, int32_t frames,
                                                       const std::string& mode, bool pictures) {
  const std::string folder = "gfx_3d\\effects\\" + Lower(name) + "\\";
  std::string list = mode.empty() ? "" : mode + "\n";
  std::vector<DataFileFixtureEntry> entries;
  for (int32_t i = 0; i < frames; ++i) {
    const std::string frame = EffectFrameName(name, i);
    list += frame + "\n";
    if (pictures) entries.push_back({folder + frame, TdfBytes(Gradient(uint32_t(i + 1)))});
  }
  // The description is added last, once the list is complete; with no frames it holds just the
  // mode line, if there is one.
  entries.push_back({folder + Lower(name) + ".dsc", list});
  return entries;
}

DataFileFixtureEntry EffectModelEntry(const std::string& name) {
  ModelFile model = OneTriangleModel("");
  model.animation.reset();
  return {"gfx_3d\\" + Lower(name) + ".msh", ModelFileBytes(model)};
}

DataFileFixtureEntry EffectSquareTextureEntry(const std::string& name, uint32_t seed) {
  return {"gfx_3d\\textures\\" + Lower(name), TdfBytes(Gradient(seed))};
}
