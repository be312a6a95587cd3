// The sample's pictures of the end of the demo: three 640x480 JPEG files "demo1.jpg" ..
// "demo3.jpg" for the game's folder, each a coloured field with its number in large letters,
// and the credits' background "credits.spr" (a dark gradient) for the common sprite data.
#pragma once

#include <filesystem>

// OUTPUT/loose gets the pictures, OUTPUT/common the sprite.
bool WriteDemoArt(const std::filesystem::path& root);
