// What the level change and the loading of a save call of the actors and combat.
#pragma once

#include <cstdint>

class GameObject;

// Puts the actors that ask for it back on their walk maps (before the location is left).
void ReplaceActorsOnWalkMaps();
// The re-placement switch that ReplaceActorsOnWalkMaps tests (on at start; a game load turns
// it off around its own level change).
void SetActorReplacement(int32_t on);
int32_t ActorReplacement();
// Readies an actor for the next location (Actor::ResetForNewLevel): its queue is cleared, an
// idle starts and its blend is finished. Any other object is left as it is.
void ResetActorForNewLevel(GameObject& object);
// Clears the current combat map's fuel, fire, gas and occupants, when there is a map (a saved
// game being restored: CombatController::ClearGrid).
void ClearCombatGrid();
