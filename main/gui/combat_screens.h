// What the fighters' rules and the enemy turn call of the combat screens besides game over: the
// victory screen, the walk-range display, the player's turn, the counter-attack hand-over and
// the tile frames of the AI overlay. combat_screens_standin.cpp backs them until the screens are
// built.
#pragma once

#include <cstdint>

class Fighter;

void OpenCmbVictory();
// Redraws the walk range of the fighter (null: of whoever is selected).
void RefreshCombatWalkRange(Fighter* fighter);
// The start of the player's combat turn.
void BeginPlayerTurn();
// Hands a counter-attack of the hero to the player during the monsters' turn.
void StartHeroCounterAttack(Fighter* hero);
// A coloured frame of one grid tile in the 3D scene at the height; colour components 0..1.
void DrawTileFrame(int32_t col, int32_t row, int32_t style, float red, float green, float blue,
                   float height);
