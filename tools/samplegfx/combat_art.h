// The sample's combat screen art: the pointer with its attack frames, the fighter tooltip's
// bar and icons, the combat report's window, the brute's kill icon, and the facing screen's
// arrow texture.
#pragma once

#include <filesystem>
#include <string>

// "mouse.spr": frame 0 the pointer, 1 to 5 the screens' other pointers, 6 to 16 the attack
// pointer by hit percent (red to green).
std::string MouseSprite();
// "FighterInfo.spr": 0 the hit-point bar's frame, 1 its fill, 2 to 8 the protections, 9 on the
// armour levels.
std::string FighterInfoSprite();
// OUTPUT/common gets "raport.spr" and the kill icon, OUTPUT/other the arrow texture.
bool WriteCombatArt(const std::filesystem::path& root);
