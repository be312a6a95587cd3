// The image of a save game, parsed once from its plain text and companion: the description, the
// level, and the parts in the file's order (object sections, the id counter, the shadows, the
// protections, the area marks), with the protection table read from the companion. The load
// checks the image whole (save_check.h) and then builds the game from it; the writer writes the
// same lines through the same forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/ut/save_record.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/object_save.h"

// The save's own lines. Each "[" line the table does not name starts an object section.
inline constexpr SaveLineForm kLastIdLine{"[lastID=", SaveLineValue::kNumber, "", "]"};
inline constexpr SaveLineForm kShadowsLine{"[__shadows__", SaveLineValue::kNone, "", "]"};
inline constexpr SaveLineForm kProtectionsLine{"[__protections__", SaveLineValue::kNumber, " ",
                                               "]"};
inline constexpr SaveLineForm kAreasLine{"[__areas__", SaveLineValue::kNone, "", "]"};
// Starts the current location's marks; the reader finds it anywhere in a block's first line.
inline constexpr SaveLineForm kCurrentMarksLine{"__go__"};

// One area mark, the line "name,mode,index".
struct AreaMark {
  std::string area;
  int32_t mode = 0;
  int32_t index = 0;
};
std::string FormatAreaMark(std::string_view area, int32_t mode, int32_t index);
// False for a line of fewer than three comma-separated fields, which holds no mark.
bool ReadAreaMark(std::string_view line, AreaMark* mark);

struct ObjectSectionPart {
  std::string name;
  SavedObjectList list;
};

struct LastIdPart {
  int32_t value = 0;
};

// A shadow: the id of the world object it belongs to and its own lines, up to and with their
// empty line.
struct SavedShadow {
  int32_t id = 0;
  SaveTextRange lines;
};

struct ShadowBlock {
  std::string location;
  std::vector<SavedShadow> shadows;
};

struct ShadowsPart {
  std::vector<ShadowBlock> blocks;
};

struct ProtectionsPart {
  int32_t offset = 0;
  ProtectionTable table{};
};

// A location's stored marks, or (current) the marks of the location the save was made in.
struct AreaBlock {
  bool current = false;
  std::string location;
  std::vector<AreaMark> marks;
};

struct AreasPart {
  std::vector<AreaBlock> blocks;
};

using SavePart =
    std::variant<ObjectSectionPart, LastIdPart, ShadowsPart, ProtectionsPart, AreasPart>;

struct SaveImage {
  std::string description;
  std::string level;
  std::vector<SavePart> parts;
  // Lines with text the reader passes over, whole or in part: outside any part, or area lines
  // that are not exactly a mark.
  std::vector<std::string> ignored;
};

// Parses the plain (unscrambled) text and reads the protection table from the companion. Empty
// when the structure holds, else what failed.
std::string ParseSaveImage(std::string_view text, std::string_view companion, SaveImage& image);
