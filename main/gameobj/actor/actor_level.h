// What the level change calls of the actors.
#pragma once

class GameObject;

// Puts the actors that ask for it back on their walk maps (before the location is left).
void ReplaceActorsOnWalkMaps();
// Readies a hero (type code 6) for the next location: an actor's queue is cleared, an idle
// starts and its blend is finished (Actor::ResetForNewLevel).
void ResetHeroForNewLevel(GameObject& hero);
