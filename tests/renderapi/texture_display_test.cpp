// Texture slots on open displays: GL textures read back from Mesa (offscreen), and every
// upload made again after a display re-initialisation, on both paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "platform/minigl_procs.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/texture_slots.h"
#include "tests/renderapi/texture_fixture.h"
#include "tests/support/gl_display.h"

namespace {

using Rgba = std::vector<uint8_t>;

class TextureDisplayTest : public TextureFilesTest {
 protected:
  void SetUp() override {
    TextureFilesTest::SetUp();
    UseTestWindow();
    RenderStates = RenderStateCache{};
  }
  void TearDown() override {
    CallMessageProcsReverse(MSG_SHUTDOWN, 0);
    TextureFilesTest::TearDown();
  }
  static void Start(int32_t choice) { OpenDisplay(choice); }
  // The slot's GL texture as Mesa holds it, RGBA bytes of the largest level.
  static Rgba ReadBack(int32_t index, int32_t texels) {
    using GetTexImage = void (*)(GLenum, GLint, GLenum, GLenum, void*);
    auto getTexImage = reinterpret_cast<GetTexImage>(MiniGLProcAddress("glGetTexImage"));
    Rgba pixels(size_t(texels) * 4, 0xEE);
    const TextureSlot* slot = TextureSlotAt(index);
    if (getTexImage == nullptr || slot == nullptr || slot->glName == 0) return {};
    GLFunctionTable.glBindTexture(kGlTexture2D, slot->glName);
    getTexImage(kGlTexture2D, 0, kGlRgba, kGlUnsignedByte, pixels.data());
    return pixels;
  }
};

uint8_t Widen(uint32_t value, int bits) {
  uint32_t top = (1u << bits) - 1;
  return uint8_t((value * 255 + top / 2) / top);
}

// What GL should hold for the largest level (alpha 255 where the format has none).
Rgba Expected(const std::string& format, const TdfTexture& t, int32_t texels) {
  Rgba out;
  std::vector<uint8_t> palette = format == "yiq" ? YiqPaletteRGBA(t) : PaletteRGBA(t);
  for (int32_t i = 0; i < texels; ++i) {
    uint32_t v = t.texels[size_t(i)];
    if (format == "p8" || format == "yiq") {
      out.insert(out.end(), {palette[v * 4], palette[v * 4 + 1], palette[v * 4 + 2], 255});
    } else if (format == "rgb565") {
      out.insert(out.end(), {Widen(v >> 11, 5), Widen((v >> 5) & 63, 6), Widen(v & 31, 5), 255});
    } else if (format == "rgb332") {
      out.insert(out.end(), {Widen(v >> 5, 3), Widen((v >> 2) & 7, 3), Widen(v & 3, 2), 255});
    } else {  // argb4444, converted to bytes at upload
      uint8_t p = uint8_t(v >> 8), q = uint8_t(v);
      out.insert(out.end(), {uint8_t((p & 0x0F) << 4), uint8_t(q & 0xF0), uint8_t((q & 0x0F) << 4),
                             uint8_t(p & 0xF0)});
    }
  }
  return out;
}

// The largest channel difference, or 256 when the sizes differ.
int MaxDifference(const Rgba& a, const Rgba& b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

}  // namespace

TEST_F(TextureDisplayTest, GLHoldsTheLargestLevelOfEachFormat) {
  const std::vector<std::string> formats = {"p8", "yiq", "rgb565", "rgb332", "argb4444"};
  std::vector<DataFileFixtureEntry> files;
  std::vector<TdfTexture> textures;
  for (const std::string& format : formats) {
    textures.push_back(TdfPattern(format, 1, 8, 1, 2, 5));  // 4x8, with smaller levels
    files.push_back({format + ".3df", TdfBytes(textures.back())});
  }
  UseFiles(files);
  Start(1);
  REQUIRE_GL_PATH();
  for (size_t n = 0; n < formats.size(); ++n) {
    CreateTextureFromFile(int32_t(n), files[n].name.c_str(), 0);
    BindTexture(int32_t(n));
    // Mesa rounds the narrow channels its own way: one step of tolerance.
    EXPECT_LE(MaxDifference(ReadBack(int32_t(n), 32), Expected(formats[n], textures[n], 32)), 1)
        << formats[n];
  }
}

TEST_F(TextureDisplayTest, EveryUploadIsMadeAgainAfterTheDisplayIsReinitialised) {
  TdfTexture p8 = TdfPattern("p8", 1, 4, 1, 1, 11);
  UseFiles({{"w\\p8.3df", TdfBytes(p8)}});
  Rgba want = Expected("p8", p8, 16);
  Start(1);
  REQUIRE_GL_PATH();
  CreateTextureFromFile(0, "w\\p8.3df", 0);
  BindTexture(0);
  EXPECT_EQ(ReadBack(0, 16), want);

  struct Step {
    const char* what;
    int32_t renderer;  // 1 GL, 0 software
  } steps[] = {{"GL again", 1}, {"software", 0}, {"software again", 0}, {"GL after software", 1}};
  for (const Step& step : steps) {
    RendererChoice = step.renderer;
    initVideo(0);
    ASSERT_EQ(IsSoftwareRenderer(), step.renderer == 0 ? 1 : 0) << step.what;
    const TextureSlot* slot = TextureSlotAt(0);
    ASSERT_NE(slot, nullptr) << step.what;  // the slot and its file stay
    EXPECT_STREQ(slot->fileName, "w\\p8.3df");
    EXPECT_EQ(slot->glName, 0u) << step.what;
    EXPECT_EQ(slot->software.texels, nullptr) << step.what;
    EXPECT_EQ(slot->appliedMinFilter, -1);
    EXPECT_EQ(TexturesInMemory(), 0) << step.what;
    EXPECT_EQ(RenderStates.boundTexture, -1);
    BindTexture(0);
    slot = TextureSlotAt(0);
    if (step.renderer == 1) {
      EXPECT_EQ(ReadBack(0, 16), want) << step.what;
    } else {
      ASSERT_NE(slot->software.texels, nullptr) << step.what;
      EXPECT_EQ(std::vector<uint8_t>(slot->software.texels, slot->software.texels + 21),
                std::vector<uint8_t>(p8.texels.begin(), p8.texels.end()));
      EXPECT_EQ(TexturesInMemory(), 1);
    }
  }
  // The console's "invalltex" drops them the same way without a new display.
  ReleaseTextureUploads();
  EXPECT_EQ(TextureSlotAt(0)->glName, 0u);
  BindTexture(0);
  EXPECT_EQ(ReadBack(0, 16), want);
}
