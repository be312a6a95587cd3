// Writes the frames of the sample fire into a folder of common data sources: samplefx
// OUTPUT_FOLDER makes gfx_3d/fx/fire0.3df ... fire3.3df (32x32, paletted: a flame, black
// around it, flickering from frame to frame) and the hint arrow gfx_3d/textures/strzalki.3df
// (32x32, a white arrow pointing down on black, drawn additively over an active area) and the
// combat grid's line gfx_3d/textures/combatgrid.3df (32x32, bright along the middle column and
// dark at both edges, drawn additively across each grid edge). The list
// file gfx_3d/fx/fire.lst that names the frames and the software texture table that keys their
// black are text sources beside them. The build packs the folder into other.dat.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tools/sample_support.h"

namespace {

constexpr int kFrames = 4;
constexpr int kSize = 32;

// Index i is a flame colour of brightness i: black, red, orange, yellow, near white.
uint32_t FlameColour(int i) {
  auto ramp = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return 0xFF000000u | ramp(2 * i) << 16 | ramp(2 * (i - 90)) << 8 | ramp(4 * (i - 200));
}
// Brightness 0..255 of the flame at (x, y), y down, in frame f: a tongue narrowing upward.
int Flame(int x, int y, int f) {
  float u = (float(x) + 0.5f) / kSize - 0.5f, v = 1.0f - (float(y) + 0.5f) / kSize;
  float sway = 0.06f * std::sin(float(f) * 1.7f + v * 5.0f);
  float width = 0.36f * (1.0f - v) + 0.04f;
  float d = std::fabs(u - sway * v) / width + std::fabs(v - 0.35f) * 1.2f;
  float heat = 1.0f - d;
  return heat <= 0.0f ? 0 : std::min(255, int(heat * 330.0f));
}

// Brightness 0..255 of the hint arrow at (x, y): a shaft over a head pointing down.
int Arrow(int x, int y) {
  int dx = std::abs(2 * x + 1 - kSize);  // twice the distance from the middle column
  bool shaft = y >= 2 && y < 16 && dx <= 8;
  bool head = y >= 16 && y < 30 && dx <= 2 * (30 - y);
  return shaft || head ? 255 : 0;
}

// Brightness 0..255 of the grid's line at (x, y): a soft ridge across u.
int GridLine(int x, int) {
  float u = (float(x) + 0.5f) / kSize;
  return int(255.0f * (1.0f - std::fabs(2.0f * u - 1.0f)));
}

uint32_t Grey(int i) { return 0xFF000000u | uint32_t(i) * 0x010101u; }

// A kSize x kSize paletted 3df: palette entry i is colour(i), texel (x, y) is index(x, y).
std::string Texture(const std::function<uint32_t(int)>& colour,
                    const std::function<int(int, int)>& index) {
  std::string out = Paletted3dfHeader(kSize, kSize, colour);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) out += char(index(x, y));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root;
  if (!OutputFolderArgument(argc, argv, &root)) return 2;
  root /= "gfx_3d";
  bool written = Write(root / "textures" / "strzalki.3df", Texture(Grey, Arrow)) &&
                 Write(root / "textures" / "combatgrid.3df", Texture(Grey, GridLine));
  for (int f = 0; f < kFrames && written; ++f)
    written = Write(root / "fx" / ("fire" + std::to_string(f) + ".3df"),
                    Texture(FlameColour, [f](int x, int y) { return Flame(x, y, f); }));
  if (!written) {
    fprintf(stderr, "samplefx: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
