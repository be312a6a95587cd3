// The values of the enemy turn that actor commands 49 to 52 and Actor::StopQueue write: what the
// AI overlay shows of the acting enemy's plan, and the counter-attack hand-over. The enemy-turn
// driver reads and drives them.
#pragma once

#include <cstdint>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/attack_tile.h"

class Fighter;
class GameObject;

struct AiOverlay {
  int32_t showWalkRange = 0;
  int32_t showEffectArea = 0;
  int32_t showAttackRange = 0;
  // While above 0 the monsters' turn screen moves the view towards the acting enemy.
  int32_t overlayTimer = 0;
  // The acting enemy's plan, filled by Fighter::AiTakeTurn: the last attack's target cell and
  // the cells it could walk, attack and strike, and its own cells.
  int32_t targetCol = 0, targetRow = 0;
  std::vector<CellPoint> walkCells;
  std::vector<AttackTile> attackCells;
  std::vector<AreaTile> effectCells;
  std::vector<CellPoint> ownCells;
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

  // --- The driver's own (enemy_turn.cpp) ---
  int32_t staging = 0;  // 1 during a staging run (scripted entrances only)
  // 1 the enemies' start-of-turn effects, 0 the enemies act, 2 the heroes' end-of-turn effects.
  int32_t phase = 0;
  int32_t phaseDelay = 0;          // ticks after a shown status effect
  int32_t startDelay = 0;          // ticks before anything else runs
  int32_t turnObjectsPending = 0;  // 1 bombs and balls still step, 2 after one was removed
  int32_t waiting = 0;             // phase 0: 1 once no enemy is left to act (entrances)
  // The enemies still to act this turn, in the order they act; rebuilt whenever one is chosen.
  std::vector<Fighter*> acting;
  // The cell of the bomb or ball whose turn step runs (the monsters' turn screen reads it).
  int32_t eventCol = 0, eventRow = 0;
  int32_t invisibleRemovalPending = 0;
  // The rolling balls (by id) that have had their step this turn: their turn-done flags.
  std::vector<int32_t> ballsDone;
  // Ticks a dead currentFighter has held phase 1 or 2 without being removed.
  int32_t deadHoldTicks = 0;
};

extern AiOverlay TheAiOverlay;
extern EnemyTurnState TheEnemyTurn;
