// "CZC1" fonts: the input is the font file. A font that loads draws and measures every
// character, with and without colour tags, as masks and as keyed images, on canvases of each
// pixel kind, at origins inside and outside, under extreme spacing.
#include "core/gr2d/kanwa/font.h"

#include <cstdint>
#include <string>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_canvas.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// Every byte value (each glyph is laid out), three lines, tags that set and restore colour.
std::string EveryCharacterText() {
  std::string line = "<red>";
  for (int c = 1; c < 256; ++c) line += char(c == '\n' ? ' ' : c);
  return line + "\n<kol>" + line + "<white>\n" + line;
}

struct Use {
  FuzzPixels pixels;
  int32_t originX, originY, x, y;
  int32_t charSpacing, lineSpacing, glyphMode, tagSwitch;
};

constexpr Use kUses[] = {
    {FuzzPixels::kRgb565, 0, 0, 0, 0, 0, 0, 1, 1},
    {FuzzPixels::kPalette8, -3, 2, 5, -4, 1, -1, 0, 0},
    {FuzzPixels::kArgb8888, 7, -9, -2, 3, -7, 3, 0, 2},
    {FuzzPixels::kRgb565, 0, 0, INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, INT32_MIN, 1, 1},
    {FuzzPixels::kRgb888, 1, 1, -40, -40, INT32_MIN, INT32_MAX, 0, 1},
};

void UseFont(const KanwaFont& font, const std::string& text) {
  for (const Use& use : kUses) {
    GuardedCanvas guarded(40, 24, use.pixels);
    Kanwa& k = guarded.canvas;
    k.originX = use.originX;
    k.originY = use.originY;
    k.charSpacing = use.charSpacing;
    k.lineSpacing = use.lineSpacing;
    k.glyphMode = use.glyphMode;
    k.tagSwitch = use.tagSwitch;
    k.textColour = 0x1234;
    k.SetClip(2, 1, 30, 20);
    k.DrawText(&font, use.x, use.y, text.c_str());
    k.TextWidth(&font, text.c_str());
    k.TextHeight(&font, text.c_str());
    guarded.CheckGuards("DrawText");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return 0;
  static const std::string text = EveryCharacterText();
  RunFuzzInput([&] {
    DStream stream;
    stream.OpenMemory(data, int32_t(size), 1);  // as a data file's entry is opened
    KanwaFont font;
    font.Init();
    font.LoadCzc1(stream);  // a refused font must leave no block behind
    UseFont(font, text);
    font.Free();
  });
  return 0;
}
