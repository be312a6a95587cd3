// A combat driver in the combat screens' place, for headless fights: hero orders go through the
// combat controller (ExecuteAttack), the end of the player's turn waits for running actions and
// starts the enemy turn, and each tick runs the world's updates and then one UpdateEnemyTurn, as
// the monsters' turn screen does. Counter-attacks the enemy turn hands to the player are
// answered by a scripted choice. Random draws come from the game's one source (seed it with
// SeedGameRandom for a repeatable fight); nothing reads the clock. Header and source here; the
// programs that use it link the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Fighter;
class Weapon;

class CombatDriver {
 public:
  // The answer to a counter-attack: strike the cell with the weapon, or (weapon null) let it go.
  struct CounterAnswer {
    Weapon* weapon = nullptr;
    int32_t col = 0, row = 0;
  };
  using CounterChoice = std::function<CounterAnswer(Fighter& hero)>;

  // One logic tick: the counter, the objects' updates and forgetting, the enemy turn's step
  // while it runs (with a counter-attack hand-over answered at once), then the deletions.
  void Tick();
  // Ticks until every fighter is idle and not delaying, at most `limit`; the ticks run.
  int32_t SettleActions(int32_t limit = 2000);
  // A hero's attack from its cell; the controller's result. The attack then plays out in ticks.
  int32_t HeroAttack(Fighter& hero, Weapon& weapon, int32_t col, int32_t row);
  // The end of the player's turn: the running actions finish and every hero finishes its
  // action, then a monsters' turn (staging 0) or a staging run (1) is started and ticked until it
  // ends, at most `limit` ticks. At the end of a monsters' turn the player's turn starts: every
  // hero leaves its defend stance. The ticks the enemy turn ran, or -1 when it did not end within
  // the limit.
  int32_t EndPlayerTurn(int32_t staging = 0, int32_t limit = 20000);

  CounterChoice counterChoice;
  // What the driver saw, in order: "counter NAME", "counter NAME declined", "turn N ended".
  std::vector<std::string> events;
  int32_t ticks = 0;

 private:
  void AnswerCounter();
};
