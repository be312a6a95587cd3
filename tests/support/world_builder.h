// A world for the save-game tests: the locations "first" (areas, a sprite) and "second" (which
// keeps shadows of the party), one object of every registered class with distinct attribute
// values (the Delayer holding a floating text of its own), some in the world of "first" and the
// rest stored in the snapshot of "second", the party's shadows, stored and current area walk
// marks; and a dump of all of it.
#pragma once

#include <string>

class LocationBuilder;

namespace world_builder {

// The level scripts, areas, sprite and the object scripts the world's objects use.
void AddLocations(LocationBuilder& locations);
// After StartNewGame: enters "second", makes its objects, goes to "first" (so "second" is
// stored with shadows of the party) and makes the rest there.
void Build();
// The world list and every snapshot, object by object (class, id, name, attribute lines with
// byte blocks as hex, script variables), the shadows, area states and marks, the next id and
// the protection table.
std::string Dump();
// The number of registered classes the world holds an object of.
int CountClassesInDump(const std::string& dump);

}  // namespace world_builder
