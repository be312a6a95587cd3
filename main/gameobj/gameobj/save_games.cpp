// Save games: writing a slot safely, checking a save whole before it replaces the game, and the
// rebuild of the game from it.
#include "main/gameobj/gameobj/save_games.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/debug_flags.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "core/ut/save_record.h"
#include "main/debug_console.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/actor/walking.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/kstream.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gameobj/gameobj_services.h"
#include "main/gui/gui_services.h"
#include "main/gui/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/script_loader.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t save_encryption = 0;
void (*SaveGameStepHook)(int32_t step) = nullptr;

namespace {

IntAdjustable saveEncryptionTunable("save_encryption", &save_encryption);
const StateReset saveHookReset(ResetLayer::kGame, [] { SaveGameStepHook = nullptr; });

// Larger files are refused before anything is allocated for them.
constexpr int64_t kLargestSaveFile = int64_t(64) << 20;
constexpr int32_t kLineBuffer = 255;
constexpr size_t kNameLimit = 64;

void Step(int32_t step) {
  if (SaveGameStepHook != nullptr) SaveGameStepHook(step);
}

// --- Files ---

std::string CompanionPath(const std::string& path) { return path + ".dat"; }
std::string TemporaryText(const std::string& path) { return path + ".new"; }
std::string TemporaryCompanion(const std::string& path) { return path + ".dat.new"; }
std::string CommitMarker(const std::string& path) { return path + ".commit"; }

// The path as the file layer opens it.
std::filesystem::path HostPath(const std::string& path) {
  char* normalised = NormalisePath(path.c_str());
  std::string host = normalised != nullptr ? normalised : "";
  free(normalised);
  return host;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(HostPath(path), error);
}

bool MoveFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(HostPath(from), HostPath(to), error);
  return !error;
}

void DeleteFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(HostPath(path), error);
}

bool SyncFile(const std::string& path) {
  FILE* file = PortFopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  int result = PortSyncFile(file);
  fclose(file);
  return result == 0;
}

bool MakeFolderOf(const std::string& path) {
  std::filesystem::path folder = HostPath(path).parent_path();
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

std::unique_ptr<DStream> NewTextStream() {
  if (save_encryption != 0) return std::make_unique<KStream>();
  return std::make_unique<DStream>();
}

// The whole file through the stream; false when it does not open or is too large.
bool ReadWholeFile(DStream& stream, const std::string& path, std::string& out) {
  stream.Open(path.c_str(), 'r', 0);
  if (stream.kodw != kStreamOk) return false;
  int64_t size = stream.Size();
  if (size < 0 || size > kLargestSaveFile) return false;
  out.assign(size_t(size), '\0');
  if (size > 0) stream.Read(out.data(), int32_t(size));
  bool good = stream.kodw == kStreamOk;
  stream.Close();
  return good;
}

// --- Writing ---

std::string FirstLine(const char* text) {
  std::string line = text != nullptr ? text : "";
  return line.substr(0, line.find_first_of("\r\n"));
}

void WriteLine(DStream& text, const std::string& line) { text.WriteText((line + "\n").c_str()); }

void WriteShadows(DStream& text) {
  text.WriteText("\n[__shadows__]\n");
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    WriteLine(text, snapshot->name);
    for (ObjectShadow* shadow = snapshot->shadows; shadow != nullptr; shadow = shadow->next) {
      GameObject* live = FindObjectByName(shadow->name);
      if (live == nullptr) continue;
      WriteLine(text, "id: " + std::to_string(live->id));
      shadow->Write(text);
      text.WriteText("\n");
    }
    text.WriteText("\n");
  }
}

void WriteAreas(DStream& text) {
  text.WriteText("\n[__areas__]\n");
  char line[kLineBuffer + 32];
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    WriteLine(text, snapshot->name);
    for (int32_t i = 0; i < snapshot->areaStateCount; ++i) {
      const SnapshotAreaState& state = snapshot->areaStates[i];
      snprintf(line, sizeof line, "%s,%d,%d\n", state.areaName, state.walkState, state.walkValue);
      text.WriteText(line);
    }
    text.WriteText("\n");
  }
  text.WriteText("__go__\n");
  for (AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next) {
    if (area->walkMode == kAreaNoWalkMark) continue;
    snprintf(line, sizeof line, "%s,%d,%d\n", area->name, int32_t(area->walkMode), area->walkMap);
    text.WriteText(line);
  }
  text.WriteText("\n\n");
}

void WriteSave(DStream& text, DStream& blob) {
  GameLogPrintf("save start\n");
  WriteLine(text, CurrentLocationName);
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    GameLogPrintf("Saving lev: %s\n", snapshot->name);
    WriteLocationSection(*snapshot, text, blob);
    text.WriteText("\n");
    GameLogPrintf("ok\n");
  }
  WriteLine(text, std::string("[") + kWorldSectionName + "]");
  WriteObjectList(WorldList.head, text, blob);
  WriteLine(text, "[lastID=" + std::to_string(NextObjectId) + "]");
  WriteShadows(text);
  WriteLine(text, "\n[__protections__ " + std::to_string(blob.Tell()) + "]");
  WriteProtectionImage(Protections, blob);
  WriteAreas(text);
  GameLogPrintf("save ok\n");
}

bool WriteTemporaries(const std::string& path, const std::string& description) {
  std::unique_ptr<DStream> text = NewTextStream();
  DStream blob;
  text->Open(TemporaryText(path).c_str(), 'c', 0);
  blob.Open(TemporaryCompanion(path).c_str(), 'c', 0);
  if (text->kodw != kStreamOk || blob.kodw != kStreamOk) return false;
  WriteLine(*text, description);
  WriteSave(*text, blob);
  Step(1);
  text->Flush();
  blob.Flush();
  bool written = text->kodw == kStreamOk && blob.kodw == kStreamOk;
  text->Close();
  blob.Close();
  return written && SyncFile(TemporaryText(path)) && SyncFile(TemporaryCompanion(path));
}

bool WriteMarker(const std::string& path) {
  DStream marker;
  marker.Open(CommitMarker(path).c_str(), 'c', 0);
  if (marker.kodw != kStreamOk) return false;
  marker.WriteText("commit\n");
  marker.Close();
  return SyncFile(CommitMarker(path)) && PortSyncFolderOf(path.c_str()) == 0;
}

// --- Checking ---

bool AcceptableName(const std::string& name, size_t limit) {
  return !name.empty() && name.size() < limit && name.find("..") == std::string::npos &&
         name.find_first_of("/\\:") == std::string::npos;
}

// Script file names name a pack and a file inside it ("dat\Level\other.dat?door.obs").
bool AcceptableScriptName(const std::string& name) {
  return !name.empty() && name.size() < size_t(kScriptFileNameLength) &&
         name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
         name[0] != '/' && name[0] != '\\';
}

bool LevelDataPresent(const std::string& level) {
  std::string path = "dat\\" + level + "\\other.dat";
  std::string source = "dat\\" + level + "\\other";
  DataFile probe;
  try {
    return probe.Open(path.c_str(), source.c_str(), 0) != 0;
  } catch (const Exception&) {
    return false;
  }
}

bool ParseId(const std::string& line, int32_t* id) {
  char rest;
  return sscanf(line.c_str(), "id: %d%c", id, &rest) == 1;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

const ClassTableRow* FindTableRow(const std::string& name) {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (name == table[i].name) return &table[i];
  return nullptr;
}

// Lines as the readers see them: at most 254 characters, the line end removed, a NUL ending
// the text.
class LineCursor {
 public:
  explicit LineCursor(const std::string& text) : text_(text) {}
  bool Next(std::string& line) {
    if (at_ >= text_.size()) return false;
    size_t end = text_.find('\n', at_);
    size_t stop = end == std::string::npos ? text_.size() : end;
    line.assign(text_, at_, stop - at_);
    at_ = end == std::string::npos ? text_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(std::min(strlen(line.c_str()), size_t(kLineBuffer - 1)));
    return true;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

struct SaveCheck {
  explicit SaveCheck(const std::string& text, const std::string& blob)
      : lines(text), companionSize(int64_t(blob.size())), companion(blob) {}

  LineCursor lines;
  int64_t companionSize;
  const std::string& companion;
  std::string failure;
  std::set<int32_t> ids;
  std::set<int32_t> worldIds;
  std::set<std::string> locations;  // first 32 characters, as FindSnapshot compares
  bool world = false, lastIdSeen = false, protections = false;
  int32_t lastId = 0;

  bool Fail(const std::string& what) {
    if (failure.empty()) failure = what;
    return false;
  }
  bool Line(std::string& line, const char* where) {
    return lines.Next(line) || Fail(std::string("the text ends inside ") + where);
  }
  // Up to the block's empty line.
  bool SkipBlock(const char* where) {
    std::string line;
    while (Line(line, where))
      if (line.empty()) return true;
    return false;
  }

  bool AttributeBlock(const ClassTableRow& row, int32_t id) {
    VariableManager& manager = row.list();
    std::vector<std::pair<std::string, int32_t>> seen;
    std::string line;
    while (Line(line, "an attribute block")) {
      if (line.empty()) return true;
      size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string name = line.substr(0, equals);
      int32_t occurrence = 0;
      auto found = std::find_if(seen.begin(), seen.end(), [&](auto& e) { return e.first == name; });
      if (found == seen.end())
        seen.emplace_back(name, 1);
      else
        occurrence = found->second++;
      GOVariable* descriptor = manager.Find(name.c_str(), occurrence);
      auto* block = dynamic_cast<GOBytesVariable*>(descriptor);
      if (block == nullptr) continue;
      int64_t position = save_record::ParseSigned(line.substr(equals + 1));
      if (position < 0 || position > companionSize || block->count > companionSize - position)
        return Fail("the byte block " + name + " of object " + std::to_string(id) +
                    " lies outside the companion");
    }
    return false;
  }

  bool ObjectList(const std::string& section) {
    std::vector<std::pair<int32_t, const ClassTableRow*>> headers;
    std::string line;
    while (true) {
      if (!Line(line, "the headers")) return false;
      if (line.empty()) break;
      if (line.compare(0, 6, "class:") != 0) return Fail("a header without \"class:\"");
      std::string className = line.size() > 7 ? line.substr(7) : "";
      const ClassTableRow* row = FindTableRow(className);
      if (row == nullptr || FindClassRecord(className.c_str()) == nullptr)
        return Fail("the class \"" + className + "\" is not registered");
      if (!Line(line, "the headers")) return false;
      int32_t id = 0;
      if (line.compare(0, 7, "script:") == 0) {
        std::string file = line.size() > 8 ? line.substr(8) : "";
        if (!AcceptableScriptName(file)) return Fail("the script name \"" + file + "\"");
        if (!Line(line, "the headers")) return false;
        char name[kLineBuffer] = {};
        if (sscanf(line.c_str(), "name: %254s", name) != 1 || !AcceptableName(name, kNameLimit))
          return Fail("a header's \"name:\" line");
        if (!Line(line, "the headers")) return false;
      }
      if (!ParseId(line, &id) || id < 0) return Fail("a header's \"id:\" line");
      if (!ids.insert(id).second) return Fail("the id " + std::to_string(id) + " twice");
      headers.emplace_back(id, row);
    }
    std::set<int32_t> bodies;
    while (true) {
      if (!Line(line, "the bodies")) return false;
      if (line.compare(0, 2, "[]") == 0) break;
      int32_t id = 0;
      if (!ParseId(line, &id)) return Fail("a body without its \"id:\" line");
      auto header =
          std::find_if(headers.begin(), headers.end(), [&](auto& h) { return h.first == id; });
      if (header == headers.end() || !bodies.insert(id).second)
        return Fail("a body of id " + std::to_string(id) + " that matches no header");
      if (!AttributeBlock(*header->second, id) || !SkipBlock("a script-variable block") ||
          !SkipBlock("an extra-data block"))
        return false;
    }
    if (bodies.size() != headers.size()) return Fail("a header without its body");
    if (section == kWorldSectionName)
      for (auto& header : headers) worldIds.insert(header.first);
    return true;
  }

  bool KnownLocation(const std::string& name) { return locations.count(name.substr(0, 32)) != 0; }

  bool Shadows() {
    std::string line;
    while (Line(line, "the shadows")) {
      if (line.empty()) return true;
      if (!KnownLocation(line)) return Fail("shadows of \"" + line + "\", which no section made");
      while (true) {
        if (!Line(line, "the shadows")) return false;
        if (line.empty()) break;
        int32_t id = 0;
        if (!ParseId(line, &id) || worldIds.count(id) == 0)
          return Fail("a shadow of \"" + line + "\", no saved world object");
        if (!SkipBlock("a shadow")) return false;
      }
    }
    return false;
  }

  bool AreaLine(const std::string& line) {
    std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 3) return true;
    return fields[0].size() <= size_t(kSnapshotNameLength) ||
           Fail("the area name \"" + fields[0] + "\" is too long");
  }

  bool Areas() {
    std::string line;
    while (Line(line, "the areas")) {
      if (line.empty()) return true;
      bool current = line.find("__go__") != std::string::npos;
      if (!current && !KnownLocation(line))
        return Fail("areas of \"" + line + "\", which no section made");
      int32_t marks = 0;
      while (true) {
        if (!Line(line, "the areas")) return false;
        if (line.empty()) break;
        if (!AreaLine(line)) return false;
        if (!current && SplitFields(line).size() >= 3 && ++marks > kSnapshotAreaStateCapacity)
          return Fail("more than 32 area marks of one location");
      }
    }
    return false;
  }

  bool Protections(const std::string& line) {
    int32_t offset = 0;
    if (sscanf(line.c_str() + 1, "__protections__ %d", &offset) != 1 || offset < 0 ||
        offset > companionSize)
      return Fail("the protections' offset");
    ProtectionTable table;
    if (!ParseProtectionImage(table, reinterpret_cast<const uint8_t*>(companion.data()) + offset,
                              companionSize - offset))
      return Fail("the protection table in the companion");
    protections = true;
    return true;
  }

  bool Run() {
    std::string line;
    if (!Line(line, "the description") || !Line(line, "the level name")) return false;
    if (!AcceptableName(line, kNameLimit)) return Fail("the level name \"" + line + "\"");
    if (!LevelDataPresent(line)) return Fail("the level's data file of \"" + line + "\"");
    while (lines.Next(line)) {
      if (line.empty() || line[0] != '[') continue;
      if (line.compare(0, 8, "[lastID=") == 0) {
        if (sscanf(line.c_str(), "[lastID=%d", &lastId) != 1) return Fail("the id counter");
        lastIdSeen = true;
      } else if (line.compare(1, 11, "__shadows__") == 0) {
        if (!Shadows()) return false;
      } else if (line.compare(1, 15, "__protections__") == 0) {
        if (!Protections(line)) return false;
      } else if (line.compare(1, 9, "__areas__") == 0) {
        if (!Areas()) return false;
      } else {
        std::string name = line.substr(
            1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
        bool isWorld = name == kWorldSectionName;
        if (isWorld && world) return Fail("a second world section");
        if (!isWorld && !AcceptableName(name, kNameLimit))
          return Fail("the section name \"" + name + "\"");
        if (!ObjectList(name)) return false;
        if (isWorld)
          world = true;
        else
          locations.insert(name.substr(0, 32));
      }
    }
    if (!world) return Fail("the world section is missing");
    if (!lastIdSeen) return Fail("the id counter is missing");
    if (!protections) return Fail("the protections are missing");
    if (!ids.empty() && *ids.rbegin() >= lastId)
      return Fail("the id " + std::to_string(*ids.rbegin()) + " is not below the id counter");
    return true;
  }
};

// --- Rebuilding ---

[[noreturn]] void Corrupt() { RaiseError("Save file currupt"); }

bool ReadTextLine(DStream& text, char* line) {
  if (text.ReadLine(line, kLineBuffer) == nullptr) return false;
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
  return true;
}

void SkipToEmptyLine(DStream& text) {
  char line[kLineBuffer];
  while (ReadTextLine(text, line) && line[0] != '\0') {
  }
}

void ReadShadowsSection(DStream& text) {
  char line[kLineBuffer];
  while (ReadTextLine(text, line) && line[0] != '\0') {
    LocationSnapshot* snapshot = FindSnapshot(line);
    while (ReadTextLine(text, line) && line[0] != '\0') {
      int32_t id = 0;
      char rest;
      if (sscanf(line, "id: %d%c", &id, &rest) != 1) Corrupt();
      GameObject* object = FindObjectById(id);
      ObjectShadow* shadow = object != nullptr ? object->MakeShadow() : nullptr;
      if (shadow == nullptr || snapshot == nullptr) {
        delete shadow;
        SkipToEmptyLine(text);
        continue;
      }
      // At the tail: the list keeps the order it was saved in.
      shadow->Read(text);
      shadow->next = nullptr;
      shadow->prev = nullptr;
      ObjectShadow** end = &snapshot->shadows;
      while (*end != nullptr) {
        shadow->prev = *end;
        end = &(*end)->next;
      }
      *end = shadow;
    }
  }
}

struct AreaFields {
  std::string name;
  int32_t mode;
  int32_t index;
};

bool ParseAreaLine(const char* line, AreaFields* out) {
  std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < 3) return false;
  *out = {fields[0], atoi(fields[1].c_str()), atoi(fields[2].c_str())};
  return true;
}

void ReadAreasSection(DStream& text) {
  char line[kLineBuffer];
  while (ReadTextLine(text, line) && line[0] != '\0') {
    const bool current = strstr(line, "__go__") != nullptr;
    LocationSnapshot* snapshot = current ? nullptr : FindSnapshot(line);
    if (snapshot != nullptr) snapshot->areaStateCount = 0;
    while (ReadTextLine(text, line) && line[0] != '\0') {
      AreaFields fields;
      if (!ParseAreaLine(line, &fields)) continue;
      if (current) {
        if (AreaPolygon* area = FindAreaPolygon(fields.name.c_str())) {
          area->walkMode = uint8_t(fields.mode);
          area->walkMap = fields.index;
        }
      } else if (snapshot != nullptr && snapshot->areaStateCount < kSnapshotAreaStateCapacity) {
        SnapshotAreaState& state = snapshot->areaStates[snapshot->areaStateCount++];
        snprintf(state.areaName, sizeof state.areaName, "%s", fields.name.c_str());
        state.walkState = fields.mode;
        state.walkValue = fields.index;
      }
    }
  }
}

// Clears the actor re-placement switch for the level load, also when it raises.
class NoActorReplacement {
 public:
  NoActorReplacement() { SetActorReplacement(0); }
  ~NoActorReplacement() { SetActorReplacement(1); }
  NoActorReplacement(const NoActorReplacement&) = delete;
  NoActorReplacement& operator=(const NoActorReplacement&) = delete;
};

void Rebuild(const std::string& saved, const std::string& companion, const SaveCheck& check) {
  DStream text;
  text.OpenMemory(saved.data(), int32_t(saved.size()), 0);
  DStream blob;
  blob.OpenMemory(companion.data(), int32_t(companion.size()), 0);
  char line[kLineBuffer];
  ReadTextLine(text, line);
  char level[kLineBuffer] = {};
  ReadTextLine(text, level);
  Gui().DisableGui();
  ResetWorld();
  StartNewGame();
  {
    NoActorReplacement off;
    ChangeLevel(level, 0, 0);
  }
  ResetWorld();
  LocationLoaded = 1;
  TheCombatController.ClearGrid();
  int32_t highest = check.ids.empty() ? 0 : *check.ids.rbegin() + 1;
  // The world is empty now (the level change's objects went with the reset), so the counter
  // can start where the saved game left it; only objects the rebuild makes raise it further.
  const int32_t restart = std::max(check.lastId, highest);
  NextObjectId = WorldList.head == nullptr ? restart : std::max(NextObjectId, restart);
  while (ReadTextLine(text, line)) {
    if (line[0] != '[') continue;
    if (strncmp(line, "[lastID=", 8) == 0) {
      int32_t saved = 0;
      if (sscanf(line, "[lastID=%d", &saved) == 1) NextObjectId = std::max(NextObjectId, saved);
    } else if (strncmp(line + 1, "__shadows__", 11) == 0) {
      ReadShadowsSection(text);
    } else if (strncmp(line + 1, "__protections__", 15) == 0) {
      int32_t offset = 0;
      if (sscanf(line + 1, "__protections__ %d", &offset) == 1) {
        blob.Seek(offset);
        ReadProtectionImage(Protections, blob);
      }
    } else if (strncmp(line + 1, "__areas__", 9) == 0) {
      ReadAreasSection(text);
      ReapplyAreaWalkMarks();
    } else {
      char* close = strchr(line, ']');
      if (close != nullptr) *close = '\0';
      GameLogPrintf("Loading level objects: %s\n", line + 1);
      ReadObjectSection(line + 1, text, blob);
    }
  }
}

void FinishLoad() {
  if (!trybBD) LocationDataFile.Close();
  GameInProgress = 1;
  Gui().ResetGuiState();
  Gui().EnableGui();
  StartFade(0.0f, -0.1f);
  RefreshHeroList();
  if (auto* level = dynamic_cast<Level*>(CurrentLevel)) level->ApplyCamera();
  ReplaceActorsOnWalkMaps();
}

}  // namespace

void RecoverSaveSlot(const char* slot) {
  if (slot == nullptr) return;
  const std::string path = slot;
  if (FileExists(CommitMarker(path))) {
    if (FileExists(TemporaryCompanion(path)))
      MoveFile(TemporaryCompanion(path), CompanionPath(path));
    if (FileExists(TemporaryText(path))) MoveFile(TemporaryText(path), path);
    PortSyncFolderOf(path.c_str());
    DeleteFile(CommitMarker(path));
    return;
  }
  DeleteFile(TemporaryText(path));
  DeleteFile(TemporaryCompanion(path));
}

bool SaveGame(const char* slot, const char* description) {
  if (slot == nullptr || slot[0] == '\0') return false;
  const std::string path = slot;
  RecoverSaveSlot(slot);
  bool saved =
      MakeFolderOf(path) && WriteTemporaries(path, FirstLine(description)) && WriteMarker(path);
  if (!saved) {
    DeleteFile(TemporaryText(path));
    DeleteFile(TemporaryCompanion(path));
    GameLogPrintf("Save game %s could not be written\n", slot);
    return false;
  }
  Step(2);
  MoveFile(TemporaryCompanion(path), CompanionPath(path));
  Step(3);
  MoveFile(TemporaryText(path), path);
  PortSyncFolderOf(path.c_str());
  DeleteFile(CommitMarker(path));
  return true;
}

std::string CheckSaveGame(const std::string& text, const std::string& companion) {
  SaveCheck check(text, companion);
  if (!check.Run() && check.failure.empty()) check.failure = "the save";
  return check.failure;
}

bool LoadGame(const char* slot) {
  if (slot == nullptr) return false;
  const std::string path = slot;
  RecoverSaveSlot(slot);
  std::string text, companion;
  std::unique_ptr<DStream> textStream = NewTextStream();
  DStream blob;
  if (!ReadWholeFile(*textStream, path, text) ||
      !ReadWholeFile(blob, CompanionPath(path), companion)) {
    GameLogPrintf("Save game %s could not be read\n", slot);
    return false;
  }
  SaveCheck check(text, companion);
  if (!check.Run()) {
    ReportMessage("Save file currupt: %s (%s)\n", check.failure.c_str(), slot);
    return false;
  }
  try {
    Rebuild(text, companion, check);
  } catch (const Exception&) {
    ReportMessage("Save file currupt: the rebuild of %s failed: %.200s\n", slot, KernelErrorText);
    return false;
  }
  FinishLoad();
  return true;
}

int32_t ReadSaveDescription(const char* slot, char* buffer, int32_t size) {
  if (slot == nullptr || buffer == nullptr || size <= 0) return 0;
  RecoverSaveSlot(slot);
  buffer[0] = '\0';
  std::unique_ptr<DStream> text = NewTextStream();
  text->Open(slot, 'r', 0);
  if (text->kodw != kStreamOk) return 0;
  if (text->ReadLine(buffer, size) != nullptr) {
    size_t length = strlen(buffer);
    if (length > 0) buffer[length - 1] = '\0';
  }
  return 1;
}
