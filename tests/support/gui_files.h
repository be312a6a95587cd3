// The interface's files built in code, for tests: sheet-font and 3D-font glyph files, ".inf"
// texts, fonts whose letters are the program's built-in 6x8 font (a GUI font, a sheet font with
// its glyph sheet, the 3D message font with its texture), the textured square "kwadrat", and
// the resources that LoadGuiResources takes (its sprites for the common sprite data, its fonts
// for the common data), so a game or a test can load the interface without the sample data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_file_writer.h"
#include "tests/support/tdf_writer.h"

// One sheet-font glyph: its inclusive rectangle on the frame, advance and baseline row.
struct SheetGlyphSpec {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, baseline = 0;
};
// 256 records of six little-endian int32 (codes the vector lacks are all zero).
std::string SheetFontBytes(const std::vector<std::pair<int, SheetGlyphSpec>>& glyphs);

struct Font3DGlyphSpec {
  int32_t x = 0, y = 0, w = 0, h = 0;
};
// 256 records of four little-endian int32 (codes the vector lacks have w 0: no glyph).
std::string Font3DGlyphBytes(const std::vector<std::pair<int, Font3DGlyphSpec>>& glyphs);

// A ".inf" file: each entry a key line (as given) and its text line, CR LF.
std::string InfFileText(const std::vector<std::pair<std::string, std::string>>& entries);

// Built-in letters (codes 32-126), scaled by `scale` (bold: one more column of ink), as a
// "CZC1" GUI font of one-byte masks with one blank column after each glyph.
std::string LetterGuiFont(int32_t scale, bool bold);
// A sheet font's glyph sheet (a raw RGB565 frame, ink `colour`, key 0xF81F) and its records:
// 16 glyphs a row of (6 x scale + 2) x (8 x scale + 2) cells, the baseline the body's last row.
std::vector<uint16_t> LetterSheetPixels(int32_t scale, uint16_t colour, int32_t* width,
                                        int32_t* height);
std::string LetterSheetFont(int32_t scale);
// The 3D message font: white letters twice the built-in size in 16x16 cells of a 256x256
// paletted texture, and the glyph file naming them.
TdfTexture LetterTexture3D();
std::string LetterGlyphs3D();
// A soft round glow on a 32x32 paletted texture (the selection marker's "sel.3df").
TdfTexture GlowTexture();
// "kwadrat": a unit square in its model's x-y plane, wound both ways.
std::string SquareModelBytes();

// The sprites LoadGuiResources acquires ("mouse.spr" ... "GScrollBar.spr", "fonts.spr") and
// "intro.spr", each a small RGB565 frame or two: entries for the common sprite data.
std::vector<DataFileFixtureEntry> GuiSpriteEntries();
// The three sheet fonts and the glyph files of "3d_msg" ("3d_msg_1.fnt"): entries for the
// common data. The GUI fonts and the textures are left out (their absence is no error).
std::vector<DataFileFixtureEntry> GuiFontEntries();
