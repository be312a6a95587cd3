// What the game tick and the level render call of the actors and combat, once per tick or
// frame (actor.h, combat_controller.h, combat_map.h, ani_paths.h define them).
#pragma once

#include <cstdint>

// The game tick's hook after every object's update; nothing to do.
void ActorsEndFrame();
// The combat controller's steps around the objects' updates.
void CombatControllerBeginFrame();
void CombatControllerEndFrame();
// 1 when a combat map exists and its grid display state is not 0.
int32_t CombatGridShown();
// Draws the current map's grid in the 3D scene.
void DrawCombatGrid();
// Every animation path on the screen canvas.
void DrawAniPaths();
// The debug display of the location's animation paths (key "5"), which the level's overlay
// pass draws with DrawAniPaths while it is on.
void ToggleAniPathDisplay();
bool AniPathDisplayShown();
