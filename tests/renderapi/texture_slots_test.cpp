// Texture slots without a display: the software upload with its colour tables and keys, the GL
// upload and binding through a recorder in the GL function table, and damaged files.
#include "renderapi/texture_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/soft_raster_state.h"
#include "renderapi/software_texture_table.h"
#include "tests/renderapi/texture_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class TextureSlotsTest : public TextureFilesTest {
 protected:
  void SetUp() override {
    TextureFilesTest::SetUp();
    // Render states and error text are global. A slot number left as bound by an earlier test
    // could make a bind send nothing, and old error text could pass for a new failure.
    RenderStates = RenderStateCache{};
    ClearErrorText();
  }
  // Binds and tells whether that raised; the reason is in KernelErrorText.
  static bool BindRaises(int32_t index) {
    try {
      BindTexture(index);
    } catch (const Exception&) {
      return true;
    }
    return false;
  }
};

std::vector<uint8_t> Bytes(const TdfTexture& t) {
  return std::vector<uint8_t>(t.texels.begin(), t.texels.end());
}

// The colour table the software upload should build from RGBA entries.
std::vector<ShadeTable> ExpectedTable(const std::vector<uint8_t>& rgba, int32_t mode) {
  // Mode 0 is the shaded table and mode 1 the unshaded one, each with its own length. The shift
  // arguments have to match those in force after SetScreenColourShifts, or the upload's tables
  // would differ from this one.
  std::vector<ShadeTable> table(mode == 0 ? kShadedTableWords : kUnshadedTableWords);
  BuildShadeTable(table.data(), rgba.data(), 3, 11, 2, 5, 3, 0, mode);
  return table;
}

// The count must belong to the kind of table the slot holds, since the pointer carries no length.
std::vector<ShadeTable> TableOf(const TextureSlot& slot, int32_t words) {
  return std::vector<ShadeTable>(slot.software.colourTable, slot.software.colourTable + words);
}

}  // namespace

TEST_F(TextureSlotsTest, SoftwareKeepsPalettisedTexturesWithAllLevels) {
  TdfTexture p8 = TdfPattern("p8", 1, 8);
  TdfTexture yiq = TdfPattern("yiq", 1, 8, 1, 2);
  UseFiles({{"t\\p8.3df", TdfBytes(p8)}, {"t\\yiq.3df", TdfBytes(yiq)}});
  UseSoftwareRenderer();
  struct Case {
    const char* name;
    const TdfTexture& file;
    std::vector<uint8_t> palette;
    // The bytes add up the levels: 64 + 16 + 4 + 1 = 85 for the square file. With a ratio of 1:2
    // the second file is 4x8, 2x4, 1x2 and 1x1, which gives 43 bytes and logarithms 2 and 3.
    int32_t log2Width, log2Height, levels, bytes;
  } cases[] = {{"t\\p8.3df", p8, PaletteRGBA(p8), 3, 3, 4, 85},
               {"t\\yiq.3df", yiq, YiqPaletteRGBA(yiq), 2, 3, 4, 32 + 8 + 2 + 1}};
  for (const Case& c : cases) {
    CreateTextureFromFile(2, c.name, 0);
    EXPECT_EQ(TextureSlotAt(2)->software.texels, nullptr);  // nothing read before the bind
    BindTexture(2);
    const TextureSlot* slot = TextureSlotAt(2);
    ASSERT_NE(slot, nullptr) << c.name;
    EXPECT_EQ(slot->software.log2Width, c.log2Width) << c.name;
    EXPECT_EQ(slot->software.log2Height, c.log2Height) << c.name;
    EXPECT_EQ(slot->software.levelCount, c.levels) << c.name;
    EXPECT_EQ(slot->software.keyIndex, kKeyNone) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(slot->software.texels, slot->software.texels + c.bytes),
              Bytes(c.file))
        << c.name;
    EXPECT_EQ(TableOf(*slot, kShadedTableWords), ExpectedTable(c.palette, 0)) << c.name;
    // The rasteriser points into the slot itself, which is why freeing the slot has to clear this
    // pointer.
    EXPECT_EQ(Raster.texture, &slot->software);
    EXPECT_EQ(RenderStates.boundTexture, 2);
    // Just the texels are counted here; the colour table adds nothing.
    EXPECT_EQ(TextureMemoryBytes(), c.bytes);
    EXPECT_EQ(TexturesInMemory(), 1);
    FreeTexture(2);
    EXPECT_EQ(TextureSlotAt(2), nullptr);
    EXPECT_EQ(Raster.texture, nullptr);  // never left pointing at freed texels
    EXPECT_EQ(TextureMemoryBytes(), 0);
    EXPECT_EQ(TexturesInMemory(), 0);
  }
}

TEST_F(TextureSlotsTest, SoftwareDropsTexturesWithoutAPalette) {
  std::vector<DataFileFixtureEntry> files;
  for (const char* format : {"rgb565", "rgb332", "argb4444", "a8", "i8"})
    files.push_back({std::string(format) + ".3df", TdfBytes(TdfPattern(format, 1, 4))});
  UseFiles(files);
  UseSoftwareRenderer();
  for (const DataFileFixtureEntry& file : files) {
    CreateTextureFromFile(5, file.name.c_str(), 0);
    BindTexture(5);
    // A format without a palette raises no error on this path: the bind empties the slot, which
    // the next file then takes.
    EXPECT_EQ(TextureSlotAt(5), nullptr) << file.name;
    EXPECT_EQ(TexturesInMemory(), 0);
  }
}

TEST_F(TextureSlotsTest, SoftwareTableChoosesKeysAndSubstitutes) {
  TdfTexture tex = TdfPattern("p8", 1, 2);  // 2x2 and 1x1
  tex.texels = {4, 7, 9, 7, 3};             // index 3 only in the smaller level
  for (uint32_t& entry : tex.palette) entry = 0xFFC0C0C0;
  tex.palette[3] = 0xFF000000;  // the darkest colour, but not in the largest level
  tex.palette[7] = 0xFF101010;  // the darkest the largest level uses
  tex.palette[9] = 0xFF101010;  // as dark, later index
  // The substitute differs just in its texels. That lets one palette serve the expected table of
  // each case, and the first texel, 4 or 42, tells which file was read.
  TdfTexture substitute = tex;
  substitute.texels = {42, 1, 2, 3, 4};
  UseFiles({{"g\\masked.3df", TdfBytes(tex)},
            {"g\\keyed.3df", TdfBytes(tex)},
            {"g\\swap.3df", TdfBytes(tex)},
            {"g\\s_swap.3df", TdfBytes(substitute)},
            {"swap.3df", TdfBytes(tex)},
            {"g\\plain.3df", TdfBytes(tex)},
            {"g\\other.3df", TdfBytes(tex)},
            {"gfx_3d\\textures\\1.spt",
             "masked.3df m_a\nkeyed.3df k_b\nswap.3df s_c\nother.3df x_d\n"}});
  // The letter before the underscore picks the treatment: m keys on the darkest index the largest
  // level uses, k on 255, s reads another file, and x changes nothing. The table has to be loaded
  // before the binds that look names up in it.
  LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
  UseSoftwareRenderer();
  struct Case {
    const char* name;
    int32_t key;
    // True where a key is expected: in these cases a keyed texture has the unshaded table and one
    // without a key the shaded table.
    bool unshaded;
    uint8_t firstTexel;
  } cases[] = {
      {"g\\masked.3df", 7, true, 4},     // darkest used index, the first of equals
      {"g\\keyed.3df", 255, true, 4},    // 255 even though no texel uses it
      {"g\\swap.3df", 42, true, 42},     // "g\s_swap.3df" read, keyed by its first texel
      {"swap.3df", kKeyNone, false, 4},  // no folder: no substitute
      {"g\\plain.3df", kKeyNone, false, 4}, {"g\\other.3df", kKeyNone, false, 4},
  };
  for (const Case& c : cases) {
    CreateTextureFromFile(0, c.name, 0);
    BindTexture(0);
    const TextureSlot* slot = TextureSlotAt(0);
    ASSERT_NE(slot, nullptr) << c.name;
    EXPECT_EQ(slot->software.keyIndex, c.key) << c.name;
    EXPECT_EQ(slot->software.texels[0], c.firstTexel) << c.name;
    const std::vector<uint8_t> palette = PaletteRGBA(tex);
    if (c.unshaded)
      EXPECT_EQ(TableOf(*slot, kUnshadedTableWords), ExpectedTable(palette, 1)) << c.name;
    else
      EXPECT_EQ(TableOf(*slot, kShadedTableWords), ExpectedTable(palette, 0)) << c.name;
  }
}

TEST_F(TextureSlotsTest, MissingFilesAreFatalWithTheNameTried) {
  // Neither file tried below exists. gone.3df is listed with a capital S, which still asks for the
  // substitute, so the error names g\s_gone.3df and not the name given.
  UseFiles({{"gfx_3d\\textures\\1.spt", "gone.3df S_X\n"}});
  LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
  UseSoftwareRenderer();
  struct Case {
    const char* name;
    const char* tried;
  } cases[] = {{"g\\absent.3df", "Brak dostepu do pliku g\\absent.3df\n"},
               {"g\\gone.3df", "Brak dostepu do pliku g\\s_gone.3df\n"}};
  for (const Case& c : cases) {
    ClearErrorText();
    CreateTextureFromFile(1, c.name, 0);
    EXPECT_TRUE(BindRaises(1)) << c.name;
    EXPECT_STREQ(KernelErrorText, c.tried);
    // The failed bind leaves the slot in place without texels, unlike a format that the software
    // path drops.
    EXPECT_EQ(TextureSlotAt(1)->software.texels, nullptr);
  }
}

TEST_F(TextureSlotsTest, FlareFixFillsTheLastRowWithTheFirstTexel) {
  TdfTexture p8 = TdfPattern("p8", 1, 4);  // 4x4, 2x2, 1x1
  TdfTexture rgb = TdfPattern("rgb565", 4, 4);
  UseFiles({{"m\\menuflare.3df", TdfBytes(p8)}, {"n\\menuflare.3df", TdfBytes(rgb)}});
  UseSoftwareRenderer();
  // The name differs in case from the one stored, so both the file lookup and the recognition of
  // this texture have to ignore case.
  CreateTextureFromFile(0, "m\\MenuFlare.3DF", 0);
  BindTexture(0);
  std::vector<uint8_t> expected = Bytes(p8);
  // In 4x4 texels the last row starts at 3 * 4 = 12. The smaller levels at 16 to 20 must stay as
  // they were, which is why 21 bytes are compared.
  for (int x = 0; x < 4; ++x) expected[12 + x] = expected[0];
  const TextureSlot* slot = TextureSlotAt(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(slot->software.texels, slot->software.texels + 21), expected);

  // Two-byte texels: the whole row in texels, nothing past the texture.
  InstallTextureGLRecorder(false);
  // Installing the recorder has also turned the software renderer off, so this texture goes
  // through the GL upload.
  CreateTextureFromFile(1, "n\\menuflare.3df", 0);
  BindTexture(1);
  ASSERT_EQ(TextureCalls.images.size(), 1u);
  std::vector<uint16_t> shown(16);
  memcpy(shown.data(), TextureCalls.images[0].pixels.data(), 32);
  std::vector<uint16_t> want(rgb.texels.begin(), rgb.texels.end());
  for (int x = 0; x < 4; ++x) want[12 + x] = want[0];
  EXPECT_EQ(shown, want);
}

TEST_F(TextureSlotsTest, GLUploadsTheLargestLevelOfEveryFormat) {
  std::vector<std::string> formats = {"p8", "yiq", "rgb565", "rgb332", "argb4444", "a8", "i8"};
  std::vector<DataFileFixtureEntry> files;
  std::vector<TdfTexture> textures;
  for (const std::string& format : formats) {
    textures.push_back(TdfPattern(format, 1, 4, 2, 1, 9));  // 4x2, 2x1, 1x1
    files.push_back({format + ".3df", TdfBytes(textures.back())});
  }
  UseFiles(files);
  for (size_t n = 0; n < formats.size(); ++n) {
    const std::string& format = formats[n];
    const TdfTexture& t = textures[n];
    // Installed again for each format, so the record starts empty and the texture name is 1 each
    // time.
    InstallTextureGLRecorder(false);
    CreateTextureFromFile(4, files[n].name.c_str(), 0);
    // a8 and i8 do not raise: the upload prints to stderr and sends no image, yet the slot keeps
    // its GL name.
    testing::internal::CaptureStderr();
    BindTexture(4);
    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(TextureSlotAt(4), nullptr);
    EXPECT_EQ(TextureSlotAt(4)->glName, 1u) << format;
    if (format == "a8" || format == "i8") {
      EXPECT_EQ(errors, "UNSUPPORTED TEXTURE\n");
      EXPECT_TRUE(TextureCalls.images.empty()) << format;
      continue;
    }
    EXPECT_EQ(errors, "") << format;
    ASSERT_EQ(TextureCalls.images.size(), 1u) << format;
    const TextureImageCall& image = TextureCalls.images[0];
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    std::vector<uint8_t> want;
    uint32_t internal = 0x1907, glFormat = 0x1907, type = 0x1401;
    if (format == "p8" || format == "yiq") {
      std::vector<uint8_t> palette = format == "p8" ? PaletteRGBA(t) : YiqPaletteRGBA(t);
      // Without the palette extension each index is turned into three colour bytes, the entry's
      // fourth byte left out. The first 8 texels are the 4x2 level.
      for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c) want.push_back(palette[t.texels[i] * 4 + c]);
    } else if (format == "rgb565" || format == "rgb332") {
      type = format == "rgb565" ? 0x8363 : 0x8032;
      for (int i = 0; i < 8; ++i) {
        uint16_t texel = t.texels[i];  // host order for the 16-bit upload
        if (format == "rgb565")
          want.insert(want.end(), reinterpret_cast<uint8_t*>(&texel),
                      reinterpret_cast<uint8_t*>(&texel) + 2);
        else
          want.push_back(uint8_t(texel));
      }
    } else {
      internal = glFormat = 0x1908;
      for (int i = 0; i < 8; ++i) {
        // Each four-bit channel becomes the high half of a byte with zeros below: 0xF123 gives p =
        // 0xF1 and q = 0x23, sent as 10 20 30 F0. A full channel is therefore 0xF0, not 0xFF.
        uint8_t p = uint8_t(t.texels[i] >> 8), q = uint8_t(t.texels[i]);
        want.insert(want.end(), {uint8_t((p & 0x0F) << 4), uint8_t(q & 0xF0),
                                 uint8_t((q & 0x0F) << 4), uint8_t(p & 0xF0)});
      }
    }
    EXPECT_EQ(uint32_t(image.internalFormat), internal) << format;
    EXPECT_EQ(image.format, glFormat) << format;
    EXPECT_EQ(image.type, type) << format;
    EXPECT_EQ(image.pixels, want) << format;
    FreeTexture(4);
  }
}

TEST_F(TextureSlotsTest, GLWithThePaletteExtensionSendsIndexesAndTheTable) {
  TdfTexture p8 = TdfPattern("p8", 1, 4);
  UseFiles({{"p8.3df", TdfBytes(p8)}});
  InstallTextureGLRecorder(true);
  CreateTextureFromFile(0, "p8.3df", 0);
  BindTexture(0);
  ASSERT_EQ(TextureCalls.colourTables.size(), 1u);
  const TextureColourTableCall& table = TextureCalls.colourTables[0];
  EXPECT_EQ(table.target, 0x0DE1u);
  EXPECT_EQ(table.internalFormat, 0x1907u);
  EXPECT_EQ(table.width, 256);
  EXPECT_EQ(table.format, 0x1908u);
  EXPECT_EQ(table.type, 0x1401u);
  // The table goes out with all four bytes of each entry, and the image carries the 16 raw indexes
  // of the 4x4 level instead of colours.
  EXPECT_EQ(table.palette, PaletteRGBA(p8));
  ASSERT_EQ(TextureCalls.images.size(), 1u);
  EXPECT_EQ(TextureCalls.images[0].internalFormat, 0x80E5);
  EXPECT_EQ(TextureCalls.images[0].format, 0x1900u);
  EXPECT_EQ(TextureCalls.images[0].pixels,
            std::vector<uint8_t>(p8.texels.begin(), p8.texels.begin() + 16));
}

TEST_F(TextureSlotsTest, GLBindSendsOnlyWhatChanged) {
  UseFiles({{"t.3df", TdfBytes(TdfPattern("p8", 4, 4))}});
  InstallTextureGLRecorder(false);
  CreateTextureFromFile(3, "t.3df", 0);
  BindTexture(3);
  // The first bind makes the name, sends the image, sets filters and wrap from their unset state
  // and then enables texturing. The order and the repeated glBindTexture calls are part of what is
  // checked.
  EXPECT_EQ(TextureCalls.calls,
            (Calls{"glGenTextures", "glBindTexture(1)", "glTexImage2D", "glBindTexture(1)",
                   "glTexParameteri(0x2801,0x2601)", "glTexParameteri(0x2800,0x2601)",
                   "glTexParameteri(0x2802,0x2901)", "glTexParameteri(0x2803,0x2901)",
                   "glEnable(0xde1)", "glBindTexture(1)", "glBindTexture(1)"}));
  // The steps run in order and each starts from the state the last one left: the second clamp
  // sends no parameters because the first is remembered, and "texturing off" starts with no slot
  // bound.
  struct Step {
    const char* what;
    void (*run)();
    Calls calls;
  } steps[] = {
      {"the bound slot again", [] { BindTexture(3); }, {}},
      {"after a texture mode",
       [] {
         SetTextureMode(3);
         // Drops what SetTextureMode itself sent, so just the bind that follows is compared. The
         // mode change is why slot 3 is sent again although it was bound already.
         TextureCalls.calls.clear();
         BindTexture(3);
       },
       {"glEnable(0xde1)", "glBindTexture(1)", "glBindTexture(1)"}},
      {"clamp",
       [] { SetTextureWrap(0); },
       {"glBindTexture(1)", "glTexParameteri(0x2802,0x2900)", "glTexParameteri(0x2803,0x2900)"}},
      {"clamp again", [] { SetTextureWrap(0); }, {"glBindTexture(1)"}},
      {"nearest",
       [] {
         RenderStates.bilinear = RenderStates.mipmap = 0;
         ApplyTextureFilter();
       },
       {"glBindTexture(1)", "glTexParameteri(0x2801,0x2600)", "glTexParameteri(0x2800,0x2600)"}},
      {"unbind", [] { BindTexture(-1); }, {"glDisable(0xde1)"}},
      {"empty slot", [] { BindTexture(7); }, {"glDisable(0xde1)"}},
      {"outside the table", [] { BindTexture(512); }, {"glDisable(0xde1)"}},
      {"texturing off",
       [] {
         // With texturing off the bind sends nothing, not even a disable, though slot 3 is filled.
         RenderStates.texturingOff = 1;
         BindTexture(3);
       },
       {}},
      {"free", [] { FreeTexture(3); }, {"glDeleteTextures(1)"}},
  };
  for (const Step& step : steps) {
    TextureCalls.calls.clear();
    step.run();
    EXPECT_EQ(TextureCalls.calls, step.calls) << step.what;
  }
  EXPECT_EQ(TextureSlotAt(3), nullptr);
  EXPECT_EQ(RenderStates.boundTexture, -1);
}

TEST_F(TextureSlotsTest, AShortFileNeverShowsTheTexelsOfTheTextureBefore) {
  TdfTexture big = TdfPattern("p8", 8, 8, 1, 1, 3);
  TdfTexture small = TdfPattern("p8", 4, 4, 1, 1, 4);
  std::string cut = TdfBytes(small);
  // The 16 texels lose 5, so the header and palette are whole and the failure comes in the texels.
  cut.resize(cut.size() - 5);
  UseFiles({{"big.3df", TdfBytes(big)}, {"cut.3df", cut}});
  InstallTextureGLRecorder(false);
  CreateTextureFromFile(0, "big.3df", 0);
  // Uploaded first, so that 64 older texels exist which a short read might otherwise show.
  BindTexture(0);
  CreateTextureFromFile(1, "cut.3df", 0);
  // The second attempt shows that a failure does not count as a finished load: the header is left
  // at width 0 with no texels, so the next bind reads the file and raises again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    TextureCalls.images.clear();
    ClearErrorText();
    EXPECT_TRUE(BindRaises(1));
    EXPECT_STREQ(KernelErrorText, "stream \"tex\" : odczyt poza strumieniem\n");
    EXPECT_EQ(KernelErrorCode, 21);
    EXPECT_TRUE(TextureCalls.images.empty());
    EXPECT_EQ(TextureSlotAt(1)->header->texels, nullptr);
    EXPECT_EQ(TextureSlotAt(1)->header->width, 0);
  }
  UseSoftwareRenderer();
  EXPECT_TRUE(BindRaises(1));
  EXPECT_EQ(TextureSlotAt(1)->software.texels, nullptr);
}

TEST_F(TextureSlotsTest, HeadersInMemoryAreUsedAsTheyStand) {
  std::vector<uint8_t> palette(kTexturePaletteBytes, 0x80), texels = {1, 2, 3, 4, 5};
  // Levels 0 to 1 mean 2x2 and 1x1, so 4 + 1 = 5 texels of one byte each.
  Texture3dfHeader header = {2, 2, 0, 1, 0, kTextureFormatP8, palette.data(), texels.data(), 5};
  UseSoftwareRenderer();
  CreateTextureFromHeader(9, header, 0);
  EXPECT_EQ(TextureSlotAt(9)->fileName, nullptr);
  BindTexture(9);
  ASSERT_NE(TextureSlotAt(9), nullptr);
  EXPECT_EQ(TextureSlotAt(9)->software.levelCount, 2);
  EXPECT_EQ(TextureSlotAt(9)->software.texels[4], 5);
  // One that cannot describe its texels is dropped, never read.
  header.texelBytes = 3;
  // Three bytes are fewer than the five these levels need. The slot already held an upload, so the
  // count of 0 at the end shows that this was released as well.
  CreateTextureFromHeader(9, header, 0);
  BindTexture(9);
  EXPECT_EQ(TextureSlotAt(9), nullptr);
  EXPECT_EQ(TexturesInMemory(), 0);
}
