// The sample's interface art: the sprites every screen shares (pointer, borders, fighter
// tooltip, scroll-bar thumb, the sheet fonts' glyph sheets, the signature picture) into the
// common sprite data, and the fonts (the four GUI fonts, the three sheet fonts, the 3D message
// font with its texture) and the selection marker's texture into the common data; the 3D main
// menu's sprites, fonts, logo and effect textures likewise. The letters
// are the program's built-in 6x8 font, scaled and coloured.
#pragma once

#include <filesystem>

// OUTPUT/common gets the sprites, OUTPUT/other the common data files.
bool WriteInterfaceArt(const std::filesystem::path& root);
