// The sample's 3D message font on the screen, on both renderers: drawn with alpha blending
// (opaque and half faded, as the floating texts fade) and additively (as the fighters' and the
// bombs' captions draw it) over the striped background. Only the letters change the picture:
// the ground of the glyph rectangles leaves the background as it was, with no box round the
// letters on either path. The frames go to test-pictures/font3d_message_{sw,gl}.bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/gui/font/font3d.h"
#include "renderapi/render_state.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/vertex_colour.h"
#include "tests/support/gui_driver.h"
#include "tests/support/temp_dir.h"

namespace {

const std::filesystem::path kSampleOther =
    std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "sample-other";
constexpr char kText[] = "The courtyard";
constexpr float kScale = 2.0f, kLeft = 120.0f;

std::string SampleFile(const std::filesystem::path& path) {
  std::ifstream in(kSampleOther / path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << path;
  return bytes;
}

// The sample's files of "3d_msg" under the font name "sample_msg" (the driver's folder has its
// own "3d_msg"), with the sample's software texture table naming them so.
GuiDriverData SampleFontData() {
  std::string table = SampleFile("gfx_3d/textures/1.spt");
  for (size_t at = table.find("3d_msg_1"); at != std::string::npos;
       at = table.find("3d_msg_1", at + 1))
    table.replace(at, 8, "sample_msg_1");
  GuiDriverData data;
  data.common = {
      {"sample_msg_1.fnt", SampleFile("3d_msg_1.fnt")},
      {"gfx_3d\\textures\\sample_msg_1.3df", SampleFile("gfx_3d/textures/3d_msg_1.3df")},
      {"gfx_3d\\textures\\s_sample_msg_1.3df", SampleFile("gfx_3d/textures/s_3d_msg_1.3df")},
      {"gfx_3d\\textures\\2.spt", table}};
  return data;
}

struct Line {
  const char* name;
  int32_t blendMode;
  uint8_t alpha;
  float y;  // the text line; the glyphs stand about three quarters above it
};
constexpr Line kLines[] = {{"alpha, opaque", 2, 255, 140.0f},
                           {"alpha, half", 2, 128, 260.0f},
                           {"additive", 1, 255, 380.0f}};

struct Counts {
  int32_t ground = 0, letters = 0, box = 0;
};

bool Close(ScreenRgb a, ScreenRgb b, int32_t tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Over the glyph rectangles of a line: pixels left as the background was, pixels the orange
// letters lightened, and pixels darkened in every channel (what a box of the black ground
// would make of the stripes).
Counts CountLine(const Font3D& font, const Line& line, const std::vector<uint16_t>& shown,
                 const std::vector<uint16_t>& background) {
  const float height = float(font.glyphs[size_t{'T'}].h + 1) * kScale;
  const int32_t top = int32_t(line.y - 0.75f * height), bottom = int32_t(line.y + 0.25f * height);
  const int32_t right = int32_t(kLeft + font.TextWidth(kText) * kScale);
  Counts counts;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = int32_t(kLeft); x < right; ++x) {
      const size_t at = size_t(y) * 640 + size_t(x);
      const ScreenRgb now = RgbOf(shown[at]), was = RgbOf(background[at]);
      if (Close(now, was, 8))
        ++counts.ground;
      else if (now.r > was.r + 24)
        ++counts.letters;
      else if (now.r < was.r - 24 && now.g < was.g - 24 && now.b < was.b - 24)
        ++counts.box;
    }
  return counts;
}

class Font3DPictures : public InTempDirTest {};

TEST_F(Font3DPictures, TheMessageFontDrawsLettersWithoutAGroundOnBothRenderers) {
  if (!std::filesystem::exists(kSampleOther / "3d_msg_1.fnt"))
    GTEST_SKIP() << "build the sample data first";
  for (int32_t renderer : {0, 1}) {
    GuiDriver driver;
    ASSERT_TRUE(driver.Start(renderer, SampleFontData()));
    SCOPED_TRACE(driver.PathName());
    LoadSoftwareTextureTable("gfx_3d\\textures\\2.spt");
    Font3D font;
    font.Load("sample_msg", 256, 256, 0);
    const std::vector<uint16_t> background = driver.Background();
    const std::vector<uint16_t> shown = driver.Frame({}, [&font] {
      PushDepthTest();
      PushDepthWrite();
      PushBlendMode();
      SetDepthTest(0);
      SetDepthWrite(0);
      for (const Line& line : kLines) {
        SetBlendMode(line.blendMode);
        font.DrawText(kText, PackVertexColour(255, 120, 60, line.alpha), 0, kLeft, line.y, kScale);
      }
      PopBlendMode();
      PopDepthWrite();
      PopDepthTest();
    });
    driver.Picture("font3d_message", shown);
    for (const Line& line : kLines) {
      const Counts counts = CountLine(font, line, shown, background);
      const int32_t all = counts.ground + counts.letters + counts.box;
      // The letters take about a quarter of their cells; the rest is ground, left alone.
      EXPECT_GT(counts.letters, all / 8) << line.name;
      EXPECT_GT(counts.ground, all / 2) << line.name;
      // GL filters the ink's edge with the transparent black ground: a rim of a texel or so
      // darkens a little; a ground drawn at the text's alpha would darken most of the cells.
      EXPECT_LT(counts.box, all / 8) << line.name << ": " << counts.box << " of " << all;
    }
    font.Free();
  }
}

}  // namespace
