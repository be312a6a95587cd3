// Shared set-up of the texture slot tests: a common data file of ".3df" fixtures in a fresh
// folder, and a recorder in the GL function table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_file_writer.h"
#include "tests/support/tdf_writer.h"
#include "tests/support/temp_dir.h"

struct TextureImageCall {
  int32_t internalFormat, width, height;
  uint32_t format, type;
  std::vector<uint8_t> pixels;
};
struct TextureColourTableCall {
  uint32_t target, internalFormat, format, type;
  int32_t width;
  std::vector<uint8_t> palette;
};

// Every recorded GL call as text ("glBindTexture(1)", "glTexParameteri(0x2801,0x2601)", ...);
// texture names count from 1.
struct TextureGLRecord {
  std::vector<std::string> calls;
  std::vector<TextureImageCall> images;
  std::vector<TextureColourTableCall> colourTables;
  uint32_t nextName = 1;
};
extern TextureGLRecord TextureCalls;

// The GL path with no context: every core pointer a no-op, the texture calls recorded.
void InstallTextureGLRecorder(bool palettedExtension);
void RemoveTextureGLRecorder();

class TextureFilesTest : public InTempDirTest {
 protected:
  void TearDown() override;
  // A fresh common data file holding the entries.
  void UseFiles(const std::vector<DataFileFixtureEntry>& entries);
  // The software renderer with the screen's colour shifts, no display needed.
  static void UseSoftwareRenderer();
};

// The RGBA entries (red, green, blue, alpha) a p8 file's palette becomes.
std::vector<uint8_t> PaletteRGBA(const TdfTexture& texture);
// The palette a yiq file's NCC words stand for (red, green, blue, 0).
std::vector<uint8_t> YiqPaletteRGBA(const TdfTexture& texture);
