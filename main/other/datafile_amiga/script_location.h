// What DStream::OpenScript needs to know of the game objects' location state.
// Plain globals for now; the game-object subsystem writes them.
#pragma once

#include <cstdint>

constexpr int kLocationNameSize = 260;

// The location currently loaded; empty when none.
extern char CurrentLocationName[kLocationNameSize];
// Set while a save game gives its restored objects their scripts: script names then carry
// their location after "?".
extern uint8_t ScriptNameHasLocation;
