#include "main/gameobj/actor/enemy_turn_state.h"

#include "core/rdzen/state_reset.h"

constinit AiOverlay TheAiOverlay;
constinit EnemyTurnState TheEnemyTurn;

namespace {
const StateReset enemyTurnReset(ResetLayer::kGame, [] {
  TheAiOverlay = AiOverlay();
  TheEnemyTurn = EnemyTurnState();
});
}  // namespace
