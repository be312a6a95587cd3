// Object save records: a header (class, script, name, id) and a body (id, attribute block,
// script-variable block, extra-data block, each ended by an empty line) per object; an object
// list is the headers, an empty line, the bodies and "[]"; an object section is "[name]" and a
// list. Structural damage raises "Save file currupt"; the save game checks a whole file before
// it rebuilds anything, so in a game these raises are only the last guard.
#pragma once

#include <cstdint>

class DStream;
class GameObject;
struct LocationSnapshot;

// The name of the live world's section.
inline constexpr const char kWorldSectionName[] = "__game_objects__";

// Writes the block; an object without a script writes the empty line alone. A string variable
// is written up to its first line break, which would split the record.
void WriteScriptVariables(GameObject& object, DStream& text);
// Reads the block up to its empty line into the object's script variables: a variable holding
// a string takes the text, any other the number (through a float).
void ReadScriptVariables(GameObject& object, DStream& text);

// The headers, an empty line, the bodies and "[]" of the list from first along next.
void WriteObjectList(GameObject* first, DStream& text, DStream& blob);
// "[name]" and the list of the snapshot's stored objects.
void WriteLocationSection(LocationSnapshot& snapshot, DStream& text, DStream& blob);

// Creates an object per header with its saved id (the id counter is left as it was), links it
// at the tail of the world list, runs Init and ReadNameID. Returns the first one created.
GameObject* ReadObjectHeaders(DStream& text, DStream& blob);
// Reads bodies up to "[]", each into the object of the world list with its id.
void ReadObjectBodies(DStream& text, DStream& blob);
// Reads one section's list. The world list is the section's list while it is read (objects an
// Init adds join it); the previous list comes back afterwards, also when the read raises (the
// section's objects are then destroyed). The world section stays the world list; any other
// becomes the location snapshot of that name, replacing one that exists. An object a Delayer
// holds leaves the list.
void ReadObjectSection(const char* name, DStream& text, DStream& blob);

// The development-mode ".var" file of the object's script: one value line per variable.
void WriteScriptVariableFile(GameObject& object);
