// The world object list, which owns every live game object, and the game state around it: the
// level manager, the location and game flags, the world reset and the start of a new game.
//
// Passes over the list survive what the visited objects do. The list keeps an epoch, raised
// whenever objects are unlinked outside the tick's own deletion pass or the list is emptied or
// replaced (linking at the head or the tail does not raise it: who sees a new object is part of
// the game's rules). A pass takes the next object before it calls the current one and stops
// when the epoch changed. An object destroyed while any pass or engine script call runs is
// unlinked at once and deleted when the outermost of them ends, so a method whose script
// changed the location never returns into freed memory; outside them destruction is immediate.
#pragma once

#include <cstdint>

#include "main/gameobj/gameobj/game_object.h"

struct WorldObjectList {
  GameObject* head = nullptr;
  uint32_t epoch = 0;
  int32_t passDepth = 0;  // passes and script calls running (DeferDestruction)
  // Destroyed while destruction was deferred, deleted in this order when the last deferral
  // ends (a chain through prev and next).
  GameObject* doomed = nullptr;
  GameObject* lastDoomed = nullptr;
};
extern WorldObjectList WorldList;

// The level manager of the loaded location (type code 9), null when none.
extern GameObject* CurrentLevel;
// The level manager that was current when the latest level change passed its transition.
extern GameObject* PreviousLevel;
extern uint8_t LocationLoaded;
// Set by a new game or a loaded game; the menu and the game-over screen read it.
extern uint8_t GameInProgress;
// Set only while StartNewGame runs its level change: no location snapshot is stored then.
extern uint8_t NewGameStarting;

// While one lives, a destroyed object is only unlinked; the last one to end deletes what was
// destroyed meanwhile. Every pass holds one, and so does every engine call into an object's
// script, so the object whose script runs stays valid memory until the call returns.
class DeferDestruction {
 public:
  DeferDestruction();
  ~DeferDestruction();
  DeferDestruction(const DeferDestruction&) = delete;
  DeferDestruction& operator=(const DeferDestruction&) = delete;
};

// One walk from head to tail:  for (WorldPass pass; GameObject* o = pass.Next();) o->Update();
class WorldPass {
 public:
  WorldPass();
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;
  // The next object, or null at the end or once the list changed under the walk.
  GameObject* Next();

 private:
  DeferDestruction defer_;
  GameObject* next_;
  uint32_t epoch_;
};

template <class Visit>
void ForEachWorldObject(Visit&& visit) {
  for (WorldPass pass; GameObject* object = pass.Next();) visit(*object);
}

GameObject* WorldObjectListHead();

// Links at the head and initialises (Init, ReadNameID, PostInit). An object already marked
// to_kill is destroyed instead and never joins the list: the caller must not use it afterwards.
void AddObject(GameObject* object);
// As AddObject, at the tail.
void AppendObject(GameObject* object);
// Unlinks and destroys.
void RemoveObject(GameObject* object);
// keep 0: destroys every object. Otherwise keeps the persistent ones, in reverse order.
void ClearWorld(int32_t keep);
// Links at the head without initialising (the loaders and the delayed sounds do their own).
void LinkObjectAtHead(GameObject* object);
// Links at the tail without initialising (the save-game reader keeps the records' order).
void LinkObjectAtTail(GameObject* object);
// Takes an object out of the world list without destroying it (snapshots keep such objects).
void UnlinkObject(GameObject* object);
// Destroys an object that is in no list (deferred while a pass runs).
void DestroyObject(GameObject* object);
// The destructor's part: an object deleted while still listed leaves its list, and the level
// pointers forget it.
void ForgetDestroyedObject(GameObject* object);

// The first match from the head, or null. Names are compared without regard to case.
GameObject* FindObjectByName(const char* name);
GameObject* FindObjectById(int32_t id);
GameObject* FindObjectByType(int32_t code);
// Marks the first object of that type code, only the first.
void KillObjectByType(int32_t code);

// The end-of-tick deletion pass: removes every object marked to_kill that is enabled (a
// disabled one stays) and rebuilds the hero list when a hero went.
void DeleteKilledObjects();

// Forgets the whole game state of the world: runs every reset of the game lifetime
// (core/rdzen/state_reset.h), which stops the scriptlets, destroys the objects, the stored
// locations and the factory's list, and clears the level pointers and the interface's flags.
// A long-running fuzz target uses it to go back to a game's start between inputs.
void ResetWorld();
// Builds the world of a new game; its caller then loads the first location.
void StartNewGame();
