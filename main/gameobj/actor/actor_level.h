// What the level calls of the actors: at a level change and at the end of each tick's updates.
#pragma once

class GameObject;

// Puts the actors that ask for it back on their walk maps (before the location is left).
void ReplaceActorsOnWalkMaps();
// Readies a hero (type code 6) for the next location.
void ResetHeroForNewLevel(GameObject& hero);
// The actor module's end-of-frame hook, after every object's update.
void ActorsEndOfFrame();
