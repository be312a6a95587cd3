// Object save records: a header (class, script, name, id) and a body (id, attribute block,
// script-variable block, extra-data block, each ended by an empty line) per object; an object
// list is the headers, an empty line, the bodies and "[]"; an object section is "[name]" and a
// list. A list is read in two steps: parsed whole into a SavedObjectList (the structure, the
// ids and classes, the byte blocks the attributes name), then built into objects. The save
// game checks the parsed image of a whole file before it builds anything, so in a game the
// raises of the building step are only the last guard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ut/save_record.h"

class DStream;
class GameObject;
struct LocationSnapshot;

// The name of the live world's section.
inline constexpr const char kWorldSectionName[] = "__game_objects__";

// The lines of a record and a list, for their writers and their reader. A header's class and
// script are the text from the eighth and ninth character on; its id line holds one number.
inline constexpr SaveLineForm kClassLine{"class:", SaveLineValue::kText, " "};
inline constexpr SaveLineForm kScriptLine{"script:", SaveLineValue::kText, " "};
inline constexpr SaveLineForm kScriptNameLine{"name:", SaveLineValue::kWord, " "};
inline constexpr SaveLineForm kIdLine{"id:", SaveLineValue::kExactNumber, " "};
inline constexpr SaveLineForm kListEnd{"[]"};
// An object section's first line: "[name]"; the name ends at the first "]".
inline constexpr SaveLineForm kSectionLine{"[", SaveLineValue::kText, "", "]"};

// A range [begin, end) of a save text.
struct SaveTextRange {
  size_t begin = 0;
  size_t end = 0;
};

// A byte block an attribute line names: its offset in the companion and its size.
struct SavedBlock {
  std::string attribute;
  int64_t offset = 0;
  int32_t count = 0;
};

struct SavedHeader {
  std::string className;
  bool scripted = false;  // with "script:" and "name:" lines
  std::string scriptFile;
  std::string scriptName;
  int32_t id = 0;
};

// A body: its id, the lines after its id line up to and with the empty line of its third block,
// and the byte blocks of its attributes (found through its class's list).
struct SavedBody {
  int32_t id = 0;
  SaveTextRange blocks;
  std::vector<SavedBlock> byteBlocks;
};

// Headers in their order; bodies in the file's order, each matching exactly one header.
struct SavedObjectList {
  std::vector<SavedHeader> headers;
  std::vector<SavedBody> bodies;
};

// Reads one list from the reader's position up to and with its "[]". False, with the reader's
// failure, when the structure does not hold: a header without "class:", a bad "id:" or "name:"
// line, a body that matches no header or a header without body, the text ending inside.
bool ParseObjectList(SaveTextReader& lines, SavedObjectList& list);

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
// at the tail of the world list, runs Init and ReadNameID.
void ReadObjectHeaders(const SavedObjectList& list);
// Loads each body, in the file's order, into the object of the world list with its id (none
// raises "Save file currupt"); text is the save text the list was parsed from.
void ReadObjectBodies(const SavedObjectList& list, std::string_view text, DStream& blob);
// Builds one section's parsed list. The world list is the section's list while it is built
// (objects an Init adds join it); the previous list comes back afterwards, also when the build
// raises (the section's objects are then destroyed). The world section stays the world list;
// any other becomes the location snapshot of that name, replacing one that exists. An object a
// Delayer holds leaves the list.
void ReadObjectSection(const std::string& name, const SavedObjectList& list, std::string_view text,
                       DStream& blob);
// The same from a stream standing at a list, which is parsed whole first: structural damage
// raises "Save file currupt" before any object is made. The stream is left after the "[]".
void ReadObjectSection(const char* name, DStream& text, DStream& blob);

// The development-mode ".var" file of the object's script: one value line per variable.
void WriteScriptVariableFile(GameObject& object);
