/*
 * Stands in for a GL context and supplies data files, so texture uploads and binds can be checked
 * by what they send. InstallTextureGLRecorder fills the GL function table with functions that
 * append to one global record, which the tests read and clear themselves. UseFiles packs fixtures
 * into common.dat and opens it as the shared data file, and TearDown undoes both. The palette
 * helpers work out the expected colours from the fixture's own words.
 */
#include "tests/renderapi/texture_fixture.h"

#include <cstdio>

#include "main/other/datafile_amiga/data_file.h"
#include "renderapi/3df/texture_3df.h"
#include "renderapi/render_amiga/gl_loader.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

TextureGLRecord TextureCalls;

namespace {

std::string Hex(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "0x%x", value);
  return text;
}

size_t BytesPerTexel(GLenum format, GLenum type) {
  if (type == 0x8363) return 2;                      // 5_6_5
  if (type == 0x8032 || format == 0x1900) return 1;  // 3_3_2, colour index
  return format == 0x1908 ? 4 : 3;                   // RGBA, RGB
}

}  // namespace

void InstallTextureGLRecorder(bool palettedExtension) {
  // A fresh record restarts the texture names at 1, which the tests rely on after each install.
  TextureCalls = TextureGLRecord();
  SetSoftwareRenderer(0);
  // This resets the function table, so it has to come before the entries below are set, or they
  // would be lost.
  LoadGLFunctions(0);
  GLExtensionFlags = {};
  GLExtensionFlags.palettedTexture = palettedExtension ? 1 : 0;
  GLFunctionPointers& f = GLFunctionTable;
  // The table takes plain function pointers, so these lambdas capture nothing and reach the record
  // through the global.
  f.glGenTextures = [](GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = TextureCalls.nextName++;
    TextureCalls.calls.push_back("glGenTextures");
  };
  f.glDeleteTextures = [](GLsizei, const GLuint* names) {
    TextureCalls.calls.push_back("glDeleteTextures(" + std::to_string(names[0]) + ")");
  };
  f.glBindTexture = [](GLenum, GLuint name) {
    TextureCalls.calls.push_back("glBindTexture(" + std::to_string(name) + ")");
  };
  f.glEnable = [](GLenum cap) { TextureCalls.calls.push_back("glEnable(" + Hex(cap) + ")"); };
  f.glDisable = [](GLenum cap) { TextureCalls.calls.push_back("glDisable(" + Hex(cap) + ")"); };
  f.glTexParameteri = [](GLenum, GLenum name, GLint value) {
    TextureCalls.calls.push_back("glTexParameteri(" + Hex(name) + "," + Hex(uint32_t(value)) + ")");
  };
  f.glTexImage2D = [](GLenum, GLint, GLint internal, GLsizei w, GLsizei h, GLint, GLenum format,
                      GLenum type, const void* pixels) {
    TextureCalls.calls.push_back("glTexImage2D");
    TextureImageCall image{internal, w, h, format, type, {}};
    if (pixels != nullptr) {
      const auto* bytes = static_cast<const uint8_t*>(pixels);
      // The pixels are copied because the caller's buffer may be gone by the time a test looks. A
      // 4x4 image of type 0x8363 takes 4 * 4 * 2 = 32 bytes.
      image.pixels.assign(bytes, bytes + size_t(w) * size_t(h) * BytesPerTexel(format, type));
    }
    TextureCalls.images.push_back(image);
  };
  f.glColorTableEXT = [](GLenum target, GLenum internal, GLsizei width, GLenum format, GLenum type,
                         const void* table) {
    TextureCalls.calls.push_back("glColorTableEXT");
    const auto* bytes = static_cast<const uint8_t*>(table);
    TextureCalls.colourTables.push_back(
        {target, internal, format, type, width, std::vector<uint8_t>(bytes, bytes + width * 4)});
  };
}

void RemoveTextureGLRecorder() {
  LoadGLFunctions(0);
  GLFunctionTable.glColorTableEXT = nullptr;
  GLExtensionFlags = {};
}

void TextureFilesTest::TearDown() {
  RemoveTextureGLRecorder();
  // The data file is closed before the base class ends the temporary folder it lies in.
  CommonDataFile.Close();
  InTempDirTest::TearDown();
}

void TextureFilesTest::UseFiles(const std::vector<DataFileFixtureEntry>& entries) {
  CommonDataFile.Close();
  WriteFixtureFile("common.dat", DataFileImage(entries));
  ASSERT_EQ(CommonDataFile.Open("common.dat", "", 0), 1);
}

void TextureFilesTest::UseSoftwareRenderer() {
  SetSoftwareRenderer(1);
  SetScreenColourShifts();
}

std::vector<uint8_t> PaletteRGBA(const TdfTexture& texture) {
  std::vector<uint8_t> rgba;
  for (uint32_t entry : texture.palette) {
    rgba.push_back(uint8_t(entry >> 16));
    rgba.push_back(uint8_t(entry >> 8));
    rgba.push_back(uint8_t(entry));
    rgba.push_back(uint8_t(entry >> 24));
  }
  return rgba;
}

std::vector<uint8_t> YiqPaletteRGBA(const TdfTexture& t) {
  NccTable ncc = {};
  for (int i = 0; i < 16; ++i) ncc.y[i] = uint8_t(t.ncc[i]);
  // A word with its top bit set keeps the low byte plus 256, so 0xFFF6 becomes 0x1F6; others pass
  // unchanged.
  auto nine = [](uint16_t w) { return (w & 0x8000) ? uint16_t((w & 0xFF) + 256) : w; };
  for (int e = 0; e < 4; ++e) {
    for (int c = 0; c < 3; ++c) {
      ncc.i[e][c] = nine(t.ncc[16 + e * 3 + c]);
      ncc.q[e][c] = nine(t.ncc[28 + e * 3 + c]);
    }
  }
  std::vector<uint8_t> palette(kTexturePaletteBytes);
  ConvertYiqPalette(ncc, palette.data());
  return palette;
}
