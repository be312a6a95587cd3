#include "main/gameobj/actor/enemy_turn_state.h"

#include <string>

#include "core/rdzen/state_reset.h"

constinit AiOverlay TheAiOverlay;
constinit EnemyTurnState TheEnemyTurn;

namespace {
void ResetWholeTurn() {
  TheAiOverlay = AiOverlay();
  TheEnemyTurn = EnemyTurnState();
}
const StateReset enemyTurnReset(ResetLayer::kGame, ResetWholeTurn);

// What a monsters' turn starts from, whatever the last one left; the driver then sets the
// turn's own start values. The staging flag of the last run, the counter-attack hand-over, the
// pause before the next enemy, the pending removal and the AI's plan carry over.
void ResetTurn() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.active = 0;
  turn.phase = 0;
  turn.phaseDelay = 0;
  turn.startDelay = 0;
  turn.turnObjectsPending = 0;
  turn.waiting = 0;
  turn.currentFighter = nullptr;
  turn.deadHoldTicks = 0;
  TheAiOverlay.showWalkRange = 0;
  TheAiOverlay.showEffectArea = 0;
  TheAiOverlay.showAttackRange = 0;
}
std::string DescribeTurn() {
  const EnemyTurnState& turn = TheEnemyTurn;
  const AiOverlay& overlay = TheAiOverlay;
  return "active=" + std::to_string(turn.active) + " phase=" + std::to_string(turn.phase) +
         " delays=" + std::to_string(turn.phaseDelay) + "," + std::to_string(turn.startDelay) +
         "," + std::to_string(turn.deadHoldTicks) +
         " pending=" + std::to_string(turn.turnObjectsPending) +
         " waiting=" + std::to_string(turn.waiting) +
         " current=" + std::to_string(turn.currentFighter != nullptr) +
         " overlay=" + std::to_string(overlay.showWalkRange) +
         std::to_string(overlay.showEffectArea) + std::to_string(overlay.showAttackRange);
}
const StateReset turnReset(ResetLifetime::kCombatTurn, ResetLayer::kGame, "enemy turn", ResetTurn,
                           DescribeTurn);

// A battle can end inside a monsters' turn (a counter-attack kills the last enemy, a game over
// reloads); the turn and the fighter it points at never outlive the game or the location.
std::string DescribeWholeTurn() {
  const EnemyTurnState& turn = TheEnemyTurn;
  return DescribeTurn() + " acting=" + std::to_string(turn.enemyActing) +
         " staging=" + std::to_string(turn.staging) +
         " fighterDelay=" + std::to_string(turn.fighterDelay) +
         " removal=" + std::to_string(turn.invisibleRemovalPending);
}
const StateReset gameTurnReset(ResetLifetime::kGame, ResetLayer::kGame, "enemy turn (game)",
                               ResetWholeTurn, DescribeWholeTurn);
const StateReset locationTurnReset(ResetLifetime::kLocation, ResetLayer::kGame,
                                   "enemy turn (location)", ResetWholeTurn, DescribeWholeTurn);
}  // namespace
