// Text drawing and measuring: the first bytes choose the font, the canvas and the text state,
// the rest is the text (up to its first NUL). Fonts: the built-in one, and a loaded one whose
// glyphs mix mask and keyed images with glyphs of no pixels and the largest sides allowed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_canvas.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr int32_t kValues[] = {
    0, 1, -1, 2, 7, -9, 40, -40, 300, -300, INT32_MAX, INT32_MIN, kMaxGlyphSide, 1 << 30};

int32_t Value(FuzzBytes& in) { return kValues[in.Below(sizeof kValues / sizeof kValues[0])]; }

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A "CZC1" file with a few glyphs; every other character has none.
std::vector<uint8_t> TestFontFile() {
  struct Glyph {
    int code, width, height, bytes, key;
  };
  const Glyph glyphs[] = {{' ', 4, 7, 1, 0},
                          {'A', 3, 5, 1, 0},
                          {'B', 5, 3, 2, 7},
                          {'C', 2, 2, 4, 0},
                          {'W', kMaxGlyphSide, 0, 1, 0},
                          {0xFF, 0, kMaxGlyphSide, 2, 0},
                          {'<', 1, 1, 3, 0}};
  std::vector<uint8_t> block;
  uint32_t offsets[256];
  memset(offsets, 0xFF, sizeof offsets);
  for (const Glyph& g : glyphs) {
    offsets[g.code] = uint32_t(block.size());
    PutWord(block, uint32_t(g.width));
    PutWord(block, uint32_t(g.height));
    PutWord(block, uint32_t(g.bytes));
    PutWord(block, uint32_t(g.key));
    for (int i = 0; i < g.width * g.height * g.bytes; ++i) block.push_back(uint8_t(i * 37 + 5));
    while (block.size() % 4 != 0) block.push_back(0);
  }
  std::vector<uint8_t> file = {'C', 'Z', 'C', '1'};
  PutWord(file, uint32_t(block.size()));
  for (uint32_t offset : offsets) PutWord(file, offset);
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

void DrawAndMeasure(FuzzBytes& in) {
  static const std::vector<uint8_t> fontFile = TestFontFile();
  KanwaFont loaded;
  loaded.Init();
  const bool useLoaded = in.Below(2) != 0;
  if (useLoaded) {
    DStream stream;
    stream.OpenMemory(fontFile.data(), int32_t(fontFile.size()), 1);
    loaded.LoadCzc1(stream);
  }
  const KanwaFont* font = useLoaded ? &loaded : BuiltinFont();
  static constexpr FuzzPixels kKinds[] = {FuzzPixels::kRgb565, FuzzPixels::kPalette8,
                                          FuzzPixels::kArgb8888, FuzzPixels::kRgb888};
  GuardedCanvas guarded(48, 32, kKinds[in.Below(4)]);
  Kanwa& k = guarded.canvas;
  k.glyphMode = int32_t(in.Below(2));
  k.tagSwitch = int32_t(in.Below(3));
  k.charSpacing = Value(in);
  k.lineSpacing = Value(in);
  k.originX = int32_t(in.Below(64)) - 32;
  k.originY = int32_t(in.Below(64)) - 32;
  k.textColour = 0xBEEF;
  const int32_t x = Value(in), y = Value(in);
  k.font = const_cast<KanwaFont*>(font);
  const std::string text(in.Rest().substr(0, in.Rest().find('\0')));
  k.DrawText(font, x, y, text.c_str());
  k.Printf(y, x, "%s", text.c_str());
  k.TextWidth(font, text.c_str());
  k.TextHeight(font, text.c_str());
  guarded.CheckGuards("DrawText");
  loaded.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzInput([&] {
    FuzzBytes in(data, size);
    DrawAndMeasure(in);
  });
  return 0;
}
