// What the fighters' rules call of the combat screens besides game over: the victory screen and
// the walk-range display. combat_screens_standin.cpp backs them until the screens are built.
#pragma once

class Fighter;

void OpenCmbVictory();
// Redraws the walk range of the fighter (null: of whoever is selected).
void RefreshCombatWalkRange(Fighter* fighter);
