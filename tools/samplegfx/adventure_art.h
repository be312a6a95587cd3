// The sample's art of the adventure screens: the examine box, the container box, the safe's
// key pad with its pressed keys and the dialog box's arrow, into the common sprite data.
#pragma once

#include <filesystem>

// OUTPUT/common gets the sprites.
bool WriteAdventureArt(const std::filesystem::path& root);
