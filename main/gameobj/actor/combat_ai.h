// The combat AI: when the enemy turn picks an enemy, its whole action is planned at once (moves,
// the best attack on the way, the position reached) and queued.
#pragma once

#include <cstdint>
#include <vector>

class Fighter;
class GameObject;

// What one enemy's planning sees; valid during that planning.
struct AiContext {
  // Occupants of type code 29 on the grid, listed at the start of each enemy turn.
  std::vector<GameObject*> aiDistractors;
};
extern AiContext TheAiContext;

// Plans and starts the enemy's action.
void StartFighterTurn(Fighter& fighter);
// Rebuilds the danger marks of every hero.
void BuildThreatMap();
