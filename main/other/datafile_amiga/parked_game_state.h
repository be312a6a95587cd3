// Game-object state parked in the data-file layer: the level manager and the save-game reader
// (in the game library) write it; OpenScript, which lies below the game library, reads it to
// resolve script names against the location.
#pragma once

#include <cstdint>

constexpr int kLocationNameSize = 260;

// The location currently loaded; empty when none.
extern char CurrentLocationName[kLocationNameSize];
// Set while a save game gives its restored objects their scripts: script names then carry
// their location after "?".
extern uint8_t ScriptNameHasLocation;

// Back to no location, as at program start.
void ResetParkedGameState();
