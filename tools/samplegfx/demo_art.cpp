/*
 * Builds the credits background as a one-frame sprite and three numbered pictures as JPEG data in
 * memory, then writes them below the given root. Each picture is computed pixel by pixel, row by
 * row, as the encoder asks for scanlines. The first failed write stops the rest.
 */
#include "tools/samplegfx/demo_art.h"

#include <jpeglib.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "tools/sample_support.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Division truncates towards zero, so a slightly negative x or y would count as cell 0; DemoPixel
// tests left and top before it calls this.
bool Ink(char c, int x, int y, int scale) {
  const KanwaImage* glyph = BuiltinFont()->glyphs[uint8_t(c)];
  x /= scale;
  y /= scale;
  if (glyph == nullptr || x < 0 || y < 0 || x >= glyph->width || y >= glyph->height) return false;
  return glyph->Pixels()[y * glyph->width + x] != 0;
}

// Picture n: its own hue fading downwards, "DEMO n" in the middle.
void DemoPixel(int n, int x, int y, unsigned char* rgb) {
  static const int kHues[3][3] = {{40, 90, 170}, {150, 60, 40}, {40, 130, 70}};
  const std::string text = "DEMO " + std::to_string(n + 1);
  // Six characters of 60 pixels make 360, so left is 140.
  const int scale = 10, left = (kWidth - int(text.size()) * 6 * scale) / 2, top = 200;
  const int letter = (x - left) / (6 * scale);
  const bool ink = x >= left && y >= top && letter < int(text.size()) &&
                   Ink(text[size_t(letter)], (x - left) % (6 * scale), y - top, scale);
  // The factor falls from 1 at the top to about half at the bottom: a 170 ends as 170 * 241 / 480
  // = 85.
  for (int i = 0; i < 3; ++i)
    rgb[i] = ink ? 240 : (unsigned char)(kHues[n][i] * (kHeight - y / 2) / kHeight);
}

std::string Jpeg(int n) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the memory itself; buffer and size are final only
  // after jpeg_finish_compress, and destroying the compressor leaves the buffer for free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; the quality then replaces the
  // default tables.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(kWidth) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < kWidth; ++x) DemoPixel(n, x, int(info.next_scanline), &row[size_t(x) * 3]);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

uint16_t CreditsBackground(int x, int y, int) {
  return Rgb555(10 + y / 24, 12 + y / 20, 30 + y / 8 + (x % 64 == 0 ? 10 : 0));
}

}  // namespace

bool WriteDemoArt(const std::filesystem::path& root) {
  bool written = Write(root / "common" / "credits.spr",
                       Sprite(1, {RunLengthFrame(kWidth, kHeight, CreditsBackground, 0)}));
  for (int n = 0; n < 3; ++n)
    written = written && Write(root / "loose" / ("demo" + std::to_string(n + 1) + ".jpg"), Jpeg(n));
  return written;
}
