// The combat controller, the one place through which combat actions go, which also holds the
// current combat map; and what the game tick calls of it around the objects' updates.
#pragma once

#include <cstdint>

class CombatMap;
class Fighter;
class GameObject;
class Weapon;

// ExecuteAttack's results, in this order.
enum AttackResult : int32_t {
  kAttackStarted = 0,
  kAttackNotDone = 1,  // no weapon, no attacker, or a cell outside the grid
  kAttackNoAmmo = 2,
  kAttackOutOfRange = 3,
};

class CombatController {
 public:
  int32_t ExecuteAttack(Fighter* attacker, int32_t fromCol, int32_t fromRow, int32_t toCol,
                        int32_t toRow, Weapon* weapon);
  // 1 when the item was a healing item (whether or not it took effect), else 0.
  int32_t UseHealItem(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow,
                      GameObject* item);
  // 1 when the push was started.
  int32_t Push(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow);
  // Clears the current map's fuel, fire, gas and occupants, when there is a map (a saved game
  // being restored).
  void ClearGrid();

  CombatMap* map = nullptr;  // null outside combat locations
};
extern CombatController TheCombatController;

// Queues the push of `pushed` onto (destCol, destRow) on the pusher.
void PushObject(Fighter* pusher, Fighter* pushed, int32_t destCol, int32_t destRow);

// The colours of the floating texts of an attack out of range, and of a weapon without
// ammunition or still recharging (tunables of the controller).
extern uint8_t cfcOutofrange[3];
extern uint8_t cfcNoammo[3];
