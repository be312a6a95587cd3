// The level change the natives LEVEL_Load and LEVEL_LoadAB start: ChangeLevel, unless a test
// put a double in its place.
#pragma once

#include <cstdint>

using LevelChangeFunction = void (*)(const char* levelName, int32_t second, int32_t afterBattle);
// Null (and the state reset) brings ChangeLevel back.
void SetNativeLevelChange(LevelChangeFunction change);
