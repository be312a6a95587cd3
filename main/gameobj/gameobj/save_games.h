// What the level code calls of the save games.
#pragma once

// Writes the game to the save file (its binary companion beside it) with the description.
void SaveGame(const char* path, const char* description);
// Replaces the game by the one in the save file.
void LoadGame(const char* path);
