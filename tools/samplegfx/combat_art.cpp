#include "tools/samplegfx/combat_art.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "tools/sample_support.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

constexpr int kPointerFrames = 17, kFirstAttackFrame = 6;
constexpr int kBarWidth = 64, kBarHeight = 8;
constexpr int kIconSide = 16, kProtections = 7, kArmourLevels = 4;
constexpr int kReportWidth = 620, kReportHeight = 380;
constexpr int kKillIconWidth = 70, kKillIconHeight = 56;

// The arrow of frames 0 to 5 (fills of the screens' pointers) and the sight of the attack
// frames, its ring going from red (0-9 %) to green (100 %).
uint16_t PointerPixel(int x, int y, int n) {
  if (n >= kFirstAttackFrame) {
    const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
    const int share = (n - kFirstAttackFrame) * 255 / (kPointerFrames - 1 - kFirstAttackFrame);
    if (d > 5.5f && d < 7.5f) return Rgb555(255 - share, share, 40);
    if ((x == 7 || x == 8) != (y == 7 || y == 8) && d < 4.5f) return Rgb555(255, 255, 255);
    return kKey555;
  }
  if (x > y || y > 15 || (y > 11 && x > 3)) return kKey555;
  static const uint16_t kFill[] = {Rgb555(255, 255, 255), Rgb555(220, 220, 255),
                                   Rgb555(120, 255, 120), Rgb555(255, 220, 120),
                                   Rgb555(120, 200, 255), Rgb555(255, 160, 160)};
  return (x == 0 || x == y) ? Rgb555(0, 0, 0) : kFill[n];
}

uint16_t BarFrame(int x, int y, int) {
  return x == 0 || y == 0 || x == kBarWidth - 1 || y == kBarHeight - 1 ? Rgb555(200, 200, 210)
                                                                       : Rgb555(30, 20, 20);
}
uint16_t BarFill(int, int y, int) { return y == 0 ? Rgb555(140, 255, 140) : Rgb555(40, 200, 60); }

// A protection icon: a shield in the protection's colour (frames 2 to 8), or an armour plate
// with as many bars as its level (frames 9 on).
uint16_t IconPixel(int x, int y, int n) {
  static const uint16_t kShields[kProtections] = {
      Rgb555(255, 110, 40),  Rgb555(250, 240, 80),  Rgb555(200, 200, 200), Rgb555(120, 120, 255),
      Rgb555(140, 230, 255), Rgb555(200, 120, 255), Rgb555(140, 220, 80)};
  const bool edge = x == 0 || y == 0 || x == kIconSide - 1 || y == kIconSide - 1;
  if (n < kProtections) {
    const int half = std::abs(x * 2 - (kIconSide - 1));
    if (y > 11 && half > (kIconSide - y) * 2) return kKey555;
    return edge || half >= kIconSide - 2 ? Rgb555(20, 20, 30) : kShields[n];
  }
  const int level = n - kProtections;
  if (edge) return Rgb555(200, 200, 210);
  const bool bar = y % 4 == 2 && y / 4 <= level;
  return bar ? Rgb555(240, 240, 250) : Rgb555(90, 90, 110);
}

// The report: a dark window with a border, a line between the rows, the scroll bar's track and
// the button's frame along the bottom.
uint16_t ReportPixel(int x, int y, int) {
  if (x < 3 || y < 3 || x >= kReportWidth - 3 || y >= kReportHeight - 3)
    return Rgb555(150, 170, 180);
  if (x >= 591 && x < 603 && y >= 35 && y < 303) return Rgb555(50, 60, 70);
  if (x >= 13 && x <= 606 && (y == 349 || y == 374)) return Rgb555(150, 170, 180);
  if (x >= 13 && x <= 583 && (y == 102 || y == 204 || y == 306)) return Rgb555(70, 80, 90);
  return Rgb555(18, 24, 30);
}

// The arena monster's kill icon (a stinger's): its green head.
uint16_t StingerIcon(int x, int y, int) {
  const float dx = float(x) - 35.0f, dy = float(y) - 30.0f;
  if (dx * dx / 500.0f + dy * dy / 400.0f >= 1.0f) return kKey555;
  if ((std::abs(dx - 9.0f) < 3.0f || std::abs(dx + 9.0f) < 3.0f) && std::abs(dy + 4.0f) < 3.0f)
    return Rgb555(255, 60, 40);
  return Rgb555(70, 150, 60);
}

// The facing arrow on a transparent square, pointing to the texture's top; the palette's index
// is the alpha.
int ArrowTexel(int x, int y) {
  const int dx = std::abs(x * 2 - 31);
  const bool head = y >= 4 && y < 16 && dx <= (y - 4) * 2 + 1;
  const bool shaft = y >= 16 && y < 28 && dx <= 7;
  return head || shaft ? 255 : 0;
}

// The software path's copy, paletted and keyed by its first texel (the clear ground).
std::string ArrowTexture() {
  std::string out = Paletted3dfHeader(32, 32, [](int i) { return uint32_t(i) << 24 | 0xFFF070u; });
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) out += char(ArrowTexel(x, y));
  return out;
}

// The arrow is drawn alpha-blended, and a paletted texture has no alpha on GL: ARGB4444, the
// same yellow (F, F, 7) opaque on a clear ground, each texel big-endian.
std::string AlphaArrowTexture() {
  std::string out = "3df v1.0\nargb4444\nlod range: 32 32\naspect ratio: 1 1\n";
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool ink = ArrowTexel(x, y) != 0;
      out += char(ink ? 0xFF : 0x00);
      out += char(ink ? 0xF7 : 0x00);
    }
  return out;
}

}  // namespace

std::string MouseSprite() {
  std::vector<Frame> frames;
  frames.reserve(kPointerFrames);
  for (int n = 0; n < kPointerFrames; ++n)
    frames.push_back(RunLengthFrame(16, 16, PointerPixel, n));
  return Sprite(1, frames);
}

std::string FighterInfoSprite() {
  std::vector<Frame> frames = {RunLengthFrame(kBarWidth, kBarHeight, BarFrame, 0),
                               RunLengthFrame(kBarWidth - 2, kBarHeight - 2, BarFill, 0)};
  for (int n = 0; n < kProtections + kArmourLevels; ++n)
    frames.push_back(RunLengthFrame(kIconSide, kIconSide, IconPixel, n));
  return Sprite(1, frames);
}

bool WriteCombatArt(const std::filesystem::path& root) {
  const std::filesystem::path sprites = root / "common", data = root / "other";
  return Write(sprites / "raport.spr",
               Sprite(1, {RunLengthFrame(kReportWidth, kReportHeight, ReportPixel, 0)})) &&
         Write(sprites / "icons" / "stinger.spr",
               Sprite(1, {RunLengthFrame(kKillIconWidth, kKillIconHeight, StingerIcon, 0)})) &&
         Write(data / "gfx_3d" / "textures" / "facingarrow.3df", AlphaArrowTexture()) &&
         Write(data / "gfx_3d" / "textures" / "s_facingarrow.3df", ArrowTexture());
}
