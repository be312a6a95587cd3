// The interface seam's calls of the combat screens.
#include "main/gui/combat_end_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/game_gui.h"
#include "main/gui/monsters_task.h"

// Forwards the interface's combat calls to the free functions of the same names. The leading ::
// picks the global function; without it each method would call itself without end.
void GameGui::OpenCmbGameOver() { ::OpenCmbGameOver(); }
void GameGui::OpenMonstersTask(int32_t mode) { ::OpenMonstersTask(mode); }
void GameGui::OpenCmbWaitForEnd() { ::OpenCmbWaitForEnd(); }
void GameGui::OpenCmbVictory() { ::OpenCmbVictory(); }
void GameGui::RefreshCombatWalkRange() { ::RefreshCombatWalkRange(); }
void GameGui::BeginPlayerTurn() { ::BeginPlayerTurn(); }
void GameGui::StartHeroCounterAttack(Fighter* hero) { ::StartHeroCounterAttack(hero); }
