// Save games: writing a slot safely, and the load: the save parsed into its image and checked
// whole before it replaces the game, then the game rebuilt from the image.
#include "main/gameobj/gameobj/save_games.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "core/debug_flags.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "core/ut/save_record.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/area_polygons.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/kstream.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_save.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/save_check.h"
#include "main/gameobj/gameobj/save_image.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/script_loader.h"
#include "main/utility/adjust/adjustable.h"

constinit int32_t save_encryption = 0;
// Called during SaveGame with 1 when both temporaries are written but not yet flushed, 2 when the
// commit marker is on disk, and 3 when the companion has been moved but the text has not.
void (*SaveGameStepHook)(int32_t step) = nullptr;

namespace {

IntAdjustable saveEncryptionTunable("save_encryption", &save_encryption);
const StateReset saveHookReset(ResetLayer::kGame, [] { SaveGameStepHook = nullptr; });

// Set once a load's check has passed and the world is being replaced.
constinit bool LoadReplacedWorld = false;
const StateReset loadReplacedReset(ResetLayer::kGame, [] { LoadReplacedWorld = false; });

// Larger files are refused before anything is allocated for them.
constexpr int64_t kLargestSaveFile = int64_t(64) << 20;

void Step(int32_t step) {
  if (SaveGameStepHook != nullptr) SaveGameStepHook(step);
}

// --- Files ---

std::string CompanionPath(const std::string& path) { return path + ".dat"; }
// For the slot "a.sav" the files are "a.sav" and "a.sav.dat", their temporaries "a.sav.new" and
// "a.sav.dat.new", and the marker "a.sav.commit". RecoverSaveSlot finds an interrupted save by
// these names alone.
std::string TemporaryText(const std::string& path) { return path + ".new"; }
std::string TemporaryCompanion(const std::string& path) { return path + ".dat.new"; }
std::string CommitMarker(const std::string& path) { return path + ".commit"; }

// The path as the file layer opens it.
std::filesystem::path HostPath(const std::string& path) {
  // The returned string belongs to this function and is released with free; a null result becomes
  // an empty path.
  char* normalised = NormalisePath(path.c_str());
  std::string host = normalised != nullptr ? normalised : "";
  free(normalised);
  return host;
}

bool FileExists(const std::string& path) {
  // The error_code overloads used by these helpers report failure as a value instead of throwing,
  // so a file system error cannot leave a save halfway by an exception.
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

// The result of create_directories is ignored because it is also false when the folder already
// exists; is_directory decides. A path without a folder part needs nothing made.
bool MakeFolderOf(const std::string& path) {
  std::filesystem::path folder = HostPath(path).parent_path();
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

// Saving, loading and reading a description all choose the text stream here, from the current
// save_encryption. The companion and the marker use a plain DStream.
std::unique_ptr<DStream> NewTextStream() {
  if (save_encryption != 0) return std::make_unique<KStream>();
  return std::make_unique<DStream>();
}

// The whole file through the stream; false when it does not open or is too large.
bool ReadWholeFile(DStream& stream, const std::string& path, std::string& out) {
  stream.Open(path.c_str(), 'r', 0);
  if (stream.kodw != kStreamOk) return false;
  int64_t size = stream.Size();
  // The limit of 64 MiB also keeps the casts to int32_t, here and where LoadGame opens the
  // companion in memory, within range.
  if (size < 0 || size > kLargestSaveFile) return false;
  out.assign(size_t(size), '\0');
  if (size > 0) stream.Read(out.data(), int32_t(size));
  // The state is taken before Close, so that it tells of the read itself.
  bool good = stream.kodw == kStreamOk;
  stream.Close();
  return good;
}

// --- Writing ---

std::string FirstLine(const char* text) {
  // A null text gives an empty line, and "Night\nTwo" gives "Night". The description is the save's
  // first line and the level name its second, so a line break left inside would shift everything
  // after it.
  std::string line = text != nullptr ? text : "";
  return line.substr(0, line.find_first_of("\r\n"));
}

void WriteLine(DStream& text, const std::string& line) { text.WriteText((line + "\n").c_str()); }

// Only shadows a load can give back: of a live object of their name that keeps shadows.
void WriteShadows(DStream& text) {
  text.WriteText("\n");
  kShadowsLine.Write(text);
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    WriteLine(text, snapshot->name);
    for (ObjectShadow* shadow = snapshot->shadows; shadow != nullptr; shadow = shadow->next) {
      // The shadow is found by name but saved under the live object's id, because the load looks
      // the object up by id and calls its MakeShadow.
      GameObject* live = FindObjectByName(shadow->name);
      if (live == nullptr || live->IsActor() == 0) continue;
      kIdLine.Write(text, live->id);
      shadow->Write(text);
      text.WriteText("\n");
    }
    text.WriteText("\n");
  }
}

void WriteAreaMark(DStream& text, const char* area, int32_t mode, int32_t index) {
  WriteLine(text, FormatAreaMark(area, mode, index));
}

// Writes two kinds of marks: those stored in each location's snapshot under its name, then those
// on the live polygons under the current-marks line. Polygons without a walk mark are left out.
void WriteAreas(DStream& text) {
  text.WriteText("\n");
  kAreasLine.Write(text);
  for (LocationSnapshot* snapshot = LocationSnapshots; snapshot != nullptr;
       snapshot = snapshot->next) {
    WriteLine(text, snapshot->name);
    for (int32_t i = 0; i < snapshot->areaStateCount; ++i) {
      const SnapshotAreaState& state = snapshot->areaStates[i];
      WriteAreaMark(text, state.areaName, state.walkState, state.walkValue);
    }
    text.WriteText("\n");
  }
  kCurrentMarksLine.Write(text);
  for (AreaPolygon* area = AreaPolygonList(); area != nullptr; area = area->next)
    if (area->walkMode != kAreaNoWalkMark)
      WriteAreaMark(text, area->name, int32_t(area->walkMode), area->walkMap);
  text.WriteText("\n\n");
}

// The order of the parts is part of the format. The location sections and the world come before
// shadows and area marks, because both the check and the rebuild go through the parts in order and
// need the locations and objects they refer to.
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
  kSectionLine.Write(text, kWorldSectionName);
  WriteObjectList(WorldList.head, text, blob);
  kLastIdLine.Write(text, NextObjectId);
  WriteShadows(text);
  text.WriteText("\n");
  // The position is taken before the image is written, so the line names where the image starts in
  // the companion, behind the attribute blocks of all objects.
  kProtectionsLine.Write(text, blob.Tell());
  WriteProtectionImage(Protections, blob);
  WriteAreas(text);
  GameLogPrintf("save ok\n");
}

// True only when both temporaries are written, closed and synced. The slot's own files are not
// touched, so a failure here leaves the earlier save as it was.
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
  // Read after the flushes, so that an error in writing out buffered data still counts.
  bool written = text->kodw == kStreamOk && blob.kodw == kStreamOk;
  text->Close();
  blob.Close();
  return written && SyncFile(TemporaryText(path)) && SyncFile(TemporaryCompanion(path));
}

// The marker declares both temporaries complete, so it may only be written after WriteTemporaries
// succeeds. Its presence is what counts; the text inside is not read. The folder is synced too, so
// that the new file names reach the disk as well as the contents.
bool WriteMarker(const std::string& path) {
  DStream marker;
  marker.Open(CommitMarker(path).c_str(), 'c', 0);
  if (marker.kodw != kStreamOk) return false;
  marker.WriteText("commit\n");
  marker.Close();
  return SyncFile(CommitMarker(path)) && PortSyncFolderOf(path.c_str()) == 0;
}

// --- Loading ---

[[noreturn]] void Corrupt() { RaiseError("Save file currupt"); }

// The shadows at the tail of their snapshot's list: it keeps the order they were saved in.
void ReadShadowsSection(const ShadowsPart& part, std::string_view text) {
  for (const ShadowBlock& block : part.blocks) {
    LocationSnapshot* snapshot = FindSnapshot(block.location.c_str());
    if (snapshot == nullptr) Corrupt();
    for (const SavedShadow& saved : block.shadows) {
      GameObject* object = FindObjectById(saved.id);
      ObjectShadow* shadow = object != nullptr ? object->MakeShadow() : nullptr;
      // Corrupt raises, so a shadow already made is deleted first; deleting null does nothing.
      if (shadow == nullptr || saved.lines.end > text.size()) {
        delete shadow;
        Corrupt();
      }
      DStream lines("save shadow");
      // The range was measured in the same text during parsing, so text must be the very string
      // the image was parsed from. The stream sees only this shadow's lines.
      lines.OpenMemory(text.data() + saved.lines.begin,
                       int32_t(saved.lines.end - saved.lines.begin), 0);
      shadow->Read(lines);
      shadow->next = nullptr;
      shadow->prev = nullptr;
      // end points at the link to fill, first the list head and then each next field, so an empty
      // list needs no case of its own. prev follows as the last node passed.
      ObjectShadow** end = &snapshot->shadows;
      while (*end != nullptr) {
        shadow->prev = *end;
        end = &(*end)->next;
      }
      *end = shadow;
    }
  }
}

void ReadAreasSection(const AreasPart& part) {
  for (const AreaBlock& block : part.blocks) {
    if (block.current) {
      for (const AreaMark& mark : block.marks)
        if (AreaPolygon* area = FindAreaPolygon(mark.area.c_str())) {
          // Marks go straight to the live polygon; a name without a polygon is skipped.
          area->walkMode = uint8_t(mark.mode);
          area->walkMap = mark.index;
        }
      continue;
    }
    LocationSnapshot* snapshot = FindSnapshot(block.location.c_str());
    if (snapshot == nullptr) Corrupt();
    // Reset first, so the saved marks replace any the snapshot already holds instead of adding to
    // them.
    snapshot->areaStateCount = 0;
    for (const AreaMark& mark : block.marks) {
      // Keeps the index inside the fixed array even if the part did not go through CheckSaveImage.
      if (snapshot->areaStateCount >= kSnapshotAreaStateCapacity) break;
      SnapshotAreaState& state = snapshot->areaStates[snapshot->areaStateCount++];
      snprintf(state.areaName, sizeof state.areaName, "%s", mark.area.c_str());
      state.walkState = mark.mode;
      state.walkValue = mark.index;
    }
  }
}

// Clears the actor re-placement switch for the level load, also when it raises.
class NoActorReplacement {
 public:
  NoActorReplacement() { SetActorReplacement(0); }
  // Sets the switch to 1 whatever it was before, so the scope does not nest: an inner one would
  // turn the switch on while the outer still runs.
  ~NoActorReplacement() { SetActorReplacement(1); }
  NoActorReplacement(const NoActorReplacement&) = delete;
  NoActorReplacement& operator=(const NoActorReplacement&) = delete;
};

// The saved level's background, areas and walk maps, without its objects.
void LoadSavedLevel(const std::string& level) {
  {
    // The inner block ends the guard right after the level change, so the reset below already runs
    // with the switch back on.
    NoActorReplacement off;
    ChangeLevel(level.c_str(), 0, 0);
  }
  ResetWorld();
  LocationLoaded = 1;
  ClearCombatGrid();
}

// Where the id counter starts the rebuild: at the last saved counter, above every saved id.
int32_t RestartedIdCounter(const SaveImage& image) {
  // With a counter of 50 and 41 as the highest id the result is 50; with a counter of 40 it is 42.
  // An image without headers keeps -1 as the highest, so the counter is used even when it is 0.
  int32_t counter = 0, highest = -1;
  for (const SavePart& part : image.parts) {
    if (const auto* saved = std::get_if<LastIdPart>(&part)) counter = saved->value;
    if (const auto* section = std::get_if<ObjectSectionPart>(&part))
      for (const SavedHeader& header : section->list.headers)
        highest = std::max(highest, header.id);
  }
  return highest < counter ? counter : highest + 1;
}

// The parts in the file's order, as the sections of the text come.
void ReadSaveParts(const SaveImage& image, std::string_view text, DStream& blob) {
  // The world is empty now (the level change's objects went with the reset), so the counter
  // can start where the saved game left it; only objects the rebuild makes raise it further.
  const int32_t restart = RestartedIdCounter(image);
  // If objects still exist, the counter is not lowered, as a lower one could give an id that is in
  // use.
  NextObjectId = WorldList.head == nullptr ? restart : std::max(NextObjectId, restart);
  for (const SavePart& part : image.parts) {
    if (const auto* section = std::get_if<ObjectSectionPart>(&part)) {
      GameLogPrintf("Loading level objects: %s\n", section->name.c_str());
      ReadObjectSection(section->name, section->list, text, blob);
    } else if (const auto* counter = std::get_if<LastIdPart>(&part)) {
      // Objects made while the sections were built may have raised the counter past the saved
      // value, so it is only moved up here.
      NextObjectId = std::max(NextObjectId, counter->value);
    } else if (const auto* shadows = std::get_if<ShadowsPart>(&part)) {
      ReadShadowsSection(*shadows, text);
    } else if (const auto* protections = std::get_if<ProtectionsPart>(&part)) {
      // The table was already decoded into the image by parsing, so the companion stream is not
      // read here.
      Protections = protections->table;
    } else if (const auto* areas = std::get_if<AreasPart>(&part)) {
      ReadAreasSection(*areas);
      // Must follow ReadAreasSection, which has just set the polygons' marks.
      ReapplyAreaWalkMarks();
    }
  }
}

// Empty when the save is sound, else what failed.
std::string ReadSaveImage(const std::string& text, const std::string& companion, SaveImage& image) {
  // The check runs only on an image that parsed whole; the first failure of either step is the
  // result.
  std::string failure = ParseSaveImage(text, companion, image);
  return failure.empty() ? CheckSaveImage(image, companion) : failure;
}

void FinishLoad() {
  if (!trybBD) LocationDataFile.Close();
  GameInProgress = 1;
  Gui().ResetGuiState();
  Gui().EnableGui();
  StartFade(0.0f, -0.1f);
  RefreshHeroList();
  // CurrentLevel may be null or of another class; the cast then gives null and the camera is left
  // alone.
  if (auto* level = dynamic_cast<Level*>(CurrentLevel)) level->ApplyCamera();
  // Comes last, when the rebuilt actors and the area marks are in place.
  ReplaceActorsOnWalkMaps();
}

}  // namespace

// Brings a slot to one whole save after an interruption. With a marker, both temporaries were
// complete, so the moves are finished; one that was already done has no temporary left and is
// skipped. Without a marker the temporaries may be partial, so they are deleted and the earlier
// save stands.
void RecoverSaveSlot(const char* slot) {
  if (slot == nullptr) return;
  const std::string path = slot;
  if (FileExists(CommitMarker(path))) {
    if (FileExists(TemporaryCompanion(path)))
      MoveFile(TemporaryCompanion(path), CompanionPath(path));
    if (FileExists(TemporaryText(path))) MoveFile(TemporaryText(path), path);
    // The moves must reach the disk before the marker goes. Otherwise a crash could leave the new
    // companion beside a text temporary that the next recovery would delete as unfinished.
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
  // An earlier interrupted save is settled first; a marker left from it would otherwise vouch for
  // the temporaries about to be written.
  RecoverSaveSlot(slot);
  bool saved =
      MakeFolderOf(path) && WriteTemporaries(path, FirstLine(description)) && WriteMarker(path);
  // The && chain stops at the first step that fails, so the marker is not written over incomplete
  // temporaries. Neither of the slot's own files has been replaced yet.
  if (!saved) {
    DeleteFile(TemporaryText(path));
    DeleteFile(TemporaryCompanion(path));
    GameLogPrintf("Save game %s could not be written\n", slot);
    return false;
  }
  Step(2);
  // From the marker on, the new save counts as made. Between the two moves the slot pairs a new
  // companion with the old text; the marker lets RecoverSaveSlot finish the second move.
  MoveFile(TemporaryCompanion(path), CompanionPath(path));
  Step(3);
  MoveFile(TemporaryText(path), path);
  PortSyncFolderOf(path.c_str());
  DeleteFile(CommitMarker(path));
  return true;
}

// Gives the same verdict as LoadGame's check and drops the image, so the running game is not
// changed.
std::string CheckSaveGame(const std::string& text, const std::string& companion) {
  SaveImage image;
  return ReadSaveImage(text, companion, image);
}

bool LastLoadReplacedWorld() { return LoadReplacedWorld; }

// False has two meanings, told apart by LastLoadReplacedWorld: the earlier game is still there
// when the read or the check failed, and gone when the rebuild raised.
bool LoadGame(const char* slot) {
  LoadReplacedWorld = false;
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
  // The whole save is parsed and checked before the game changes.
  SaveImage image;
  const std::string failure = ReadSaveImage(text, companion, image);
  if (!failure.empty()) {
    ReportMessage("Save file currupt: %s (%s)\n", failure.c_str(), slot);
    return false;
  }
  // Set before the first call that changes the game, so it holds true however early the rebuild
  // raises.
  LoadReplacedWorld = true;
  try {
    Gui().DisableGui();
    ResetWorld();
    StartNewGame();
    LoadSavedLevel(image.level);
    DStream saved;
    // The stream reads the companion's bytes in memory, so that string must stay alive and
    // unchanged until ReadSaveParts is done.
    saved.OpenMemory(companion.data(), int32_t(companion.size()), 0);
    ReadSaveParts(image, text, saved);
  } catch (const Exception&) {
    // The error text is cut to 200 characters because ReportMessage holds 255 in all, and the slot
    // name has to fit as well.
    ReportMessage("Save file currupt: the rebuild of %s failed: %.200s\n", slot, KernelErrorText);
    return false;
  }
  FinishLoad();
  return true;
}

int32_t ReadSaveDescription(const char* slot, char* buffer, int32_t size) {
  if (slot == nullptr || buffer == nullptr || size <= 0) return 0;
  // Settles an interrupted save first, so the description belongs to the save that a load would
  // read.
  RecoverSaveSlot(slot);
  buffer[0] = '\0';
  std::unique_ptr<DStream> text = NewTextStream();
  text->Open(slot, 'r', 0);
  if (text->kodw != kStreamOk) return 0;
  if (text->ReadLine(buffer, size) != nullptr) {
    // ReadLine leaves the line break in the buffer, so the last character is dropped: "Night\n"
    // has length 6 and index 5 becomes the terminator. An empty result is left alone, since length
    // - 1 would wrap around.
    size_t length = strlen(buffer);
    if (length > 0) buffer[length - 1] = '\0';
  }
  // Also 1 when no line could be read; 0 is for bad arguments or a file that does not open.
  return 1;
}
