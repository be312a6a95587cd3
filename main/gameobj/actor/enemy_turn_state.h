// The values of the enemy turn that actor commands 49 to 52 and Actor::StopQueue write: what the
// AI overlay shows of the acting enemy's plan, and the counter-attack hand-over. The enemy-turn
// driver reads and drives them.
#pragma once

#include <cstdint>

class Fighter;
class GameObject;

struct AiOverlay {
  int32_t showWalkRange = 0;
  int32_t showEffectArea = 0;
  int32_t showAttackRange = 0;
  // While above 0 the monsters' turn screen moves the view towards the acting enemy.
  int32_t overlayTimer = 0;
};

struct EnemyTurnState {
  // Set while the enemy turn runs: conditions applied now last a turn longer.
  int32_t active = 0;
  // Set while enemies act: a fighter hit now may roll a counter-attack.
  int32_t enemyActing = 0;
  int32_t counterReady = 0;
  int32_t pendingCounters = 0;
  // Held by id, so that a deleted attacker is seen as gone; -1 none.
  int32_t counterAttackerId = -1;
  // The enemy acting now; a fighter forgets itself here when it is marked or deleted.
  Fighter* currentFighter = nullptr;
  // Ticks before the next enemy is picked (an enemy whose attack is the last thing it does).
  int32_t fighterDelay = 0;
};

extern AiOverlay TheAiOverlay;
extern EnemyTurnState TheEnemyTurn;
