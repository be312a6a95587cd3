// The interface's files built in code, for tests: sheet-font and 3D-font glyph files, ".inf"
// texts, and the smallest set of resources that LoadGuiResources takes (its sprites for the
// common sprite data, its fonts for the common data), so a game or a test can load the
// interface without the sample data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_file_writer.h"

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

// A ".inf" file: each entry a key line (as given, "\n" added) and its text line, CR LF.
std::string InfFileText(const std::vector<std::pair<std::string, std::string>>& entries);

// The sprites LoadGuiResources acquires ("mouse.spr" ... "GScrollBar.spr", "fonts.spr") and
// "intro.spr", each a small RGB565 frame or two: entries for the common sprite data.
std::vector<DataFileFixtureEntry> GuiSpriteEntries();
// The three sheet fonts and the glyph files of "3d_msg" ("3d_msg_1.fnt"): entries for the
// common data. The GUI fonts and the textures are left out (their absence is no error).
std::vector<DataFileFixtureEntry> GuiFontEntries();
