// The player's choices kept in settings.ini: read once at start-up, written back at shutdown.
#pragma once

#include <cstdint>

// Gamma, shadows and the three volumes from section "Config"; no value is range-checked.
void loadSettings();
// "noshadow", the volumes (only while sound is available, so a run without sound keeps the
// stored ones) and "renderer"; each is its own rewrite of the file.
void saveSettings();

// Set by loadSettings when "music_volume" is 0: the game initialisation then starts no music.
extern uint8_t MusicOffAtStart;
// "noshadow": 1 draws no shadows; 0 draws them when the display has a shadow texture.
extern int32_t ShadowOption;

// The registry-style key path of the configuration reader.
extern const char kConfigKeyPath[];
