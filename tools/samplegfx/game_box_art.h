// The sample's game box art: the bar along the bottom of the screen with its buttons' wells,
// covers, pressed images and marks ("game_box.spr"), and the item list's window above it
// ("item_list.spr"), into the common sprite data.
#pragma once

#include <filesystem>

// OUTPUT/common gets the sprites.
bool WriteGameBoxArt(const std::filesystem::path& root);
