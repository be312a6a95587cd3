// The 3D main menu's files built in code, for tests: the "menu" model with its sequence "menu",
// the menu fonts (the built-in letters of the 3D message font, with their textures), the
// effect, logo, cursor and arrow textures, and the sprites "ScrollBar1.spr" and "save.spr", so
// a game or a test can open the menu without the sample data.
#pragma once

#include <string>
#include <vector>

#include "tests/support/data_file_writer.h"

// The menu sequence's frames.
constexpr int32_t kMenuSceneFrames = 6;

// Entries for the common data: model, animation, fonts and textures.
std::vector<DataFileFixtureEntry> MenuSceneEntries();
// The software texture table's lines of the menu's textures (keyed on their darkest colour).
std::string MenuSoftwareTextures();
// Entries for the common sprite data.
std::vector<DataFileFixtureEntry> MenuSpriteEntries();
