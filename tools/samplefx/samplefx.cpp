// Writes the frames of the sample fire into a folder of common data sources: samplefx
// OUTPUT_FOLDER makes gfx_3d/fx/fire0.3df ... fire3.3df (32x32, paletted: a flame, black
// around it, flickering from frame to frame) and the hint arrow gfx_3d/textures/strzalki.3df
// (32x32, a white arrow pointing down on black, drawn additively over an active area) and the
// combat grid's line gfx_3d/textures/combatgrid.3df (32x32, bright along the middle column and
// dark at both edges, drawn additively across each grid edge). The list
// file gfx_3d/fx/fire.lst that names the frames and the software texture table that keys their
// black are text sources beside them. The effects' frames go to gfx_3d/effects/<name>/ (each a
// glow, ring or spark of its own colour growing or fading over the frames, black around it, as
// the additive effects want; the beams' frames are stripes across their width), beside their
// ".dsc" lists among the text sources; the walk marker
// "disturb.3df" (a ring) and the star's "flarka1.3df" to "flarka6.3df" (rays turning) go to
// gfx_3d/textures. The build packs the folder into other.dat.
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

// A colour ramp from black to `rgb` (0xRRGGBB) at full brightness, whiter at the top.
std::function<uint32_t(int)> Ramp(uint32_t rgb) {
  return [rgb](int i) {
    auto channel = [i](uint32_t c) {
      const int v = int(c) * i / 255 + std::max(0, i - 200) * 2;
      return uint32_t(std::min(255, v));
    };
    return 0xFF000000u | channel(rgb >> 16 & 255) << 16 | channel(rgb >> 8 & 255) << 8 |
           channel(rgb & 255);
  };
}

// Distance of (x, y) from the middle, 0 at the centre and 1 at the edge's middle.
float Radius(int x, int y) {
  const float u = (float(x) + 0.5f) / kSize - 0.5f, v = (float(y) + 0.5f) / kSize - 0.5f;
  return 2.0f * std::sqrt(u * u + v * v);
}

int Clamp255(float v) { return v <= 0.0f ? 0 : std::min(255, int(v)); }

// A soft disc of radius r (0..1) and brightness b (0..1).
int Glow(int x, int y, float r, float b) {
  const float d = Radius(x, y) / std::max(r, 0.05f);
  return Clamp255(255.0f * b * (1.0f - d * d));
}

// A ring of radius r and width w.
int Ring(int x, int y, float r, float w, float b) {
  return Clamp255(255.0f * b * (1.0f - std::fabs(Radius(x, y) - r) / w));
}

// Rays from the middle turned by `turn`.
int Rays(int x, int y, float turn) {
  const float a = std::atan2(float(y) + 0.5f - kSize / 2.0f, float(x) + 0.5f - kSize / 2.0f);
  const float ray = std::pow(std::fabs(std::cos(3.0f * (a + turn))), 8.0f);
  return Clamp255(255.0f * (ray + 0.4f) * (1.0f - Radius(x, y)));
}

// A soft stripe along the texture's u (bright on the middle row): a beam seen across its width,
// flickering with `t`; `alongV` turns it to run along v.
int Stripe(int x, int y, float t, bool alongV) {
  const float across = (float(alongV ? x : y) + 0.5f) / kSize;
  const float along = (float(alongV ? y : x) + 0.5f) / kSize;
  const float flicker = 0.75f + 0.25f * std::sin(6.2831853f * (along * 2.0f + t));
  return Clamp255(255.0f * flicker * (1.0f - std::fabs(2.0f * across - 1.0f)));
}

struct EffectFrames {
  const char* name;
  int frames;
  uint32_t colour;
  std::function<int(int x, int y, float t)> shape;  // t from 0 (first) to 1 (last)
};

const EffectFrames kEffects[] = {
    {"explosion1", 8, 0xFF8020,
     [](int x, int y, float t) { return Glow(x, y, 0.4f + 0.6f * t, 1.0f - 0.7f * t); }},
    {"kulaexpl", 6, 0x60A0FF,
     [](int x, int y, float t) { return Glow(x, y, 0.3f + 0.7f * t, 1.0f - 0.6f * t); }},
    {"smoke2", 6, 0x808080,
     [](int x, int y, float t) { return Glow(x, y, 0.6f + 0.4f * t, 0.6f - 0.4f * t); }},
    {"redcircle", 4, 0xC01010,
     [](int x, int y, float t) { return Glow(x, y, t < 0.9f ? 0.5f : 1.0f, 1.0f); }},
    {"flare1", 4, 0xFFE080,
     [](int x, int y, float t) { return Glow(x, y, 0.9f - 0.5f * t, 1.0f); }},
    {"trail2", 8, 0xFFB060,
     [](int x, int y, float t) { return Glow(x, y, 1.0f, 1.0f - 0.8f * t); }},
    {"poswiata", 1, 0x8080FF, [](int x, int y, float) { return Glow(x, y, 1.0f, 1.0f); }},
    {"wave", 4, 0xFFFFFF,
     [](int x, int y, float t) { return Ring(x, y, 0.7f, 0.3f, 1.0f - 0.5f * t); }},
    {"stun", 4, 0xFFFFFF, [](int x, int y, float t) { return Glow(x, y, 1.0f, 1.0f - 0.3f * t); }},
    // The beams, flames and ground effects.
    {"flame2", 4, 0xFF7020,
     [](int x, int y, float t) { return Glow(x, y, 0.7f + 0.3f * t, 1.0f - 0.2f * t); }},
    {"flame", 4, 0xFF6010, [](int x, int y, float t) { return Flame(x, y, int(t * 3.0f)); }},
    {"ion", 4, 0x80C0FF, [](int x, int y, float t) { return Stripe(x, y, t, false); }},
    {"blaster", 4, 0x60FF80, [](int x, int y, float t) { return Stripe(x, y, t, false); }},
    {"ray", 2, 0xFF3030, [](int x, int y, float t) { return Stripe(x, y, t, false); }},
    {"lstrike", 4, 0xC0D0FF, [](int x, int y, float t) { return Stripe(x, y, t, true); }},
    {"gas2", 1, 0x60C040, [](int x, int y, float) { return Glow(x, y, 1.0f, 0.7f); }},
    {"kaluza", 2, 0x604020,
     [](int x, int y, float t) { return Glow(x, y, 0.95f - 0.05f * t, 0.8f); }},
    // The projectiles': trails, the rocket's exhaust and body, the fireball,
    // the poison missile's and the bullet's skins, the grenades' smoke and the bottle's fire.
    {"trail1", 8, 0xFFD0A0,
     [](int x, int y, float t) { return Glow(x, y, 1.0f, 1.0f - 0.8f * t); }},
    {"rocket", 4, 0xFF9030,
     [](int x, int y, float t) { return Glow(x, y, 0.7f + 0.3f * t, 1.0f); }},
    {"rocket1", 1, 0xC0C0C0, [](int x, int y, float) { return Glow(x, y, 1.0f, 0.9f) + 40; }},
    {"kula", 3, 0x80B0FF, [](int x, int y, float t) { return Glow(x, y, 0.6f + 0.2f * t, 1.0f); }},
    {"trucizna", 4, 0x60FF60,
     [](int x, int y, float t) { return Ring(x, y, 0.3f + 0.4f * t, 0.4f, 1.0f); }},
    {"arrows", 1, 0xFFE0A0, [](int x, int y, float) { return Glow(x, y, 1.0f, 1.0f) + 30; }},
    {"smoke1", 6, 0xA0A0A0,
     [](int x, int y, float t) { return Glow(x, y, 0.6f + 0.4f * t, 0.6f - 0.4f * t); }},
    {"molotov", 6, 0xFF6020,
     [](int x, int y, float t) { return Glow(x, y, 0.5f + 0.5f * t, 1.0f - 0.6f * t); }},
};

// The puddle is drawn alpha-blended, and a paletted texture has no alpha on GL: ARGB4444 in the
// paletted frame's colours, opaque but for the black around the shape that the software path
// keys (texels big-endian); the software path takes paletted textures only, and "1.spt" names
// the paletted "s_" copy in its place.
bool AlphaBlended(const EffectFrames& e) { return std::string(e.name) == "kaluza"; }

std::string AlphaTexture(const std::function<uint32_t(int)>& colour,
                         const std::function<int(int, int)>& shape) {
  std::string out = "3df v1.0\nargb4444\nlod range: " + std::to_string(kSize) + " " +
                    std::to_string(kSize) + "\naspect ratio: 1 1\n";
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int index = std::clamp(shape(x, y), 0, 255);
      const uint32_t c = colour(index), a = uint32_t(std::min(15, index));
      out += char(a << 4 | (c >> 20 & 15));
      out += char((c >> 12 & 15) << 4 | (c >> 4 & 15));
    }
  return out;
}

bool WriteEffects(const std::filesystem::path& root) {
  for (const EffectFrames& e : kEffects)
    for (int f = 0; f < e.frames; ++f) {
      const float t = e.frames > 1 ? float(f) / float(e.frames - 1) : 0.0f;
      const std::string file = std::string(e.name) + std::to_string(f) + ".3df";
      const auto shape = [&e, t](int x, int y) { return e.shape(x, y, t); };
      const std::filesystem::path folder = root / "effects" / e.name;
      const bool alpha = AlphaBlended(e);
      if (!Write(folder / (alpha ? "s_" + file : file), Texture(Ramp(e.colour), shape)) ||
          (alpha && !Write(folder / file, AlphaTexture(Ramp(e.colour), shape))))
        return false;
    }
  if (!Write(root / "textures" / "disturb.3df",
             Texture(Grey, [](int x, int y) { return Ring(x, y, 0.75f, 0.2f, 1.0f); })))
    return false;
  for (int i = 1; i <= 6; ++i)
    if (!Write(root / "textures" / ("flarka" + std::to_string(i) + ".3df"),
               Texture(Ramp(0xFFF0C0), [i](int x, int y) { return Rays(x, y, 0.25f * float(i)); })))
      return false;
  return true;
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
  written = written && WriteEffects(root);
  if (!written) {
    fprintf(stderr, "samplefx: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
