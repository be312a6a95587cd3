// The sample's panel art: the hero statistics and weapon skill panels ("HeroStats.spr",
// "WeaponSkill.spr"), the inventory's screen ("inventory.spr"), the give window ("GiveMan.spr")
// and the weapon icons the sample's weapon skills show ("icons\%s.spr") into
// the common sprite data, with the dialogs' portraits of speakers that are no actor ("Head
// Quarters", "Lamare"); the actors' portraits, which actors load as files, into the game's
// folder ("icons\walker.spr", "icons\champion.spr", "icons\zazuz.spr").
#pragma once

#include <filesystem>

// OUTPUT/common gets the sprites, OUTPUT/loose/icons the portraits.
bool WritePanelArt(const std::filesystem::path& root);
