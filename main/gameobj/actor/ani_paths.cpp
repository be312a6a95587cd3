// The level's animation paths: the list, the ".ap" reader and writer, the path scripts and the
// editor operations.
#include "main/gameobj/actor/ani_paths.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/debug_flags.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/walk_data.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "renderapi/render_system.h"

namespace {

constexpr const char* kLoadError = "Path file load error";
// InsertPoint works up to this count, so editing grows a path to 15 points at most, while a file
// may bring 16.
constexpr int32_t kMostPointsBeforeInsert = 14;

struct AniPathList {
  AniPath* head = nullptr;
  char fileName[kAniPathFileNameSize] = {};
  bool displayShown = false;
};

// Constant initialisation makes the list usable before any dynamic initialiser of the program
// runs.
constinit AniPathList Paths;

// Does not unlink: the caller must take the path out of the list first, or its neighbours keep a
// dangling pointer.
void DeletePath(AniPath* path) {
  if (path->script != nullptr) DeleteScripterInstance(path->script);
  delete path;
}

// The paths are freed before the record is overwritten; the other way round the head would be lost
// and the paths leaked.
const StateReset aniPathReset(ResetLayer::kGame, [] {
  FreeAniPaths();
  Paths = AniPathList{};
});

// Each new path goes in front, so the list runs in the reverse of the order in which paths were
// read or created.
void LinkAtHead(AniPath* path) {
  path->previous = nullptr;
  path->next = Paths.head;
  if (Paths.head != nullptr) Paths.head->previous = path;
  Paths.head = path;
}

// Compares addresses only and never reads through the argument, so it can be asked about a pointer
// that is in doubt.
bool InList(const AniPath* path) {
  for (AniPath* at = Paths.head; at != nullptr; at = at->next)
    if (at == path) return true;
  return false;
}

// 40000 becomes 32767, where a plain cast would wrap to -25536.
int16_t Saturate16(int32_t value) { return int16_t(std::clamp<int32_t>(value, -32768, 32767)); }

// Reads the ".ap" lines in order; a line that is missing or does not match is fatal.
class ApReader {
 public:
  ApReader(DStream& stream, const char* fileName) : stream_(stream), fileName_(fileName) {}

  // Counts the line before reading it, so Fail reports the number of the line that was missing or
  // wrong. The returned text is the reader's own buffer and lasts until the next read.
  const char* Next(const char* what) {
    ++line_;
    if (stream_.ReadLine(text_, sizeof text_) == nullptr) Fail(what, "the file ends");
    return text_;
  }
  // The line after each path, not interpreted (the last one may be missing).
  void Skip() {
    ++line_;
    stream_.ReadLine(text_, sizeof text_);
  }
  [[noreturn]] void Fail(const char* what, const char* why) const {
    GameLogPrintf("Path file %s, line %d (%s): %s\n", fileName_, line_, what, why);
    RaiseError("%s", kLoadError);
  }

 private:
  DStream& stream_;
  const char* fileName_;
  int32_t line_ = 0;
  char text_[kAniPathLineLength + 1] = {};
};

// Reads one path in the fixed order that SaveAniPaths writes: name, link, point count, the points,
// one closing line. A name ends at its first blank and holds at most 31 characters.
void ReadPath(ApReader& reader, AniPath& path) {
  if (sscanf(reader.Next("name"), " pathName: %31s", path.name) != 1)
    reader.Fail("name", "no \"pathName: NAME\"");
  if (sscanf(reader.Next("link"), " link: sx %hd, sy %hd, dx %hd, dy %hd", &path.sx, &path.sy,
             &path.dx, &path.dy) != 4)
    reader.Fail("link", "no \"link: sx N, sy N, dx N, dy N\"");
  int32_t points = 0;
  if (sscanf(reader.Next("point count"), " pointCnt=%d", &points) != 1)
    reader.Fail("point count", "no \"pointCnt=N\"");
  // Checked before the loop, which uses the count to index the path's fixed arrays.
  if (points < 0 || points > kAniPathPoints)
    reader.Fail("point count", "a path holds 0 to 16 points");
  for (int32_t i = 0; i < points; ++i) {
    ++path.count;
    if (sscanf(reader.Next("point"), " %d,%d,%f,%d", &path.points[i].x, &path.points[i].y,
               &path.values[i], &path.heights[i]) != 4)
      reader.Fail("point", "no \"X,Y,VALUE,HEIGHT\"");
  }
  reader.Skip();
}

// The remembered ".ap" name without its folder and extension.
std::string LevelBaseName() {
  std::string base = Paths.fileName;
  size_t slash = base.find_last_of("\\/");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  // The folder is already gone, so a dot in a folder name cannot be mistaken for the extension:
  // "maps.old\town.ap" gives "town".
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  return base;
}

// A path without a script, an unknown name or a script lacking the function is normal and simply
// calls nothing.
void CallWithoutArguments(Scripter* script, const char* function) {
  if (script == nullptr) return;
  const int32_t id = FindNameId(function);
  if (id < 0 || script->HasFunction(id) == 0) return;
  CurrentScripterGuard guard;
  script->CallFunction(id, nullptr);
}

void WriteLine(DStream& out, const char* format, ...) QUARNEL_PRINTF(2, 3);
void WriteLine(DStream& out, const char* format, ...) {
  char text[kAniPathLineLength + 1];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out.WriteText(text);
}

}  // namespace

// ---- One path ----

void AniPath::Start(int32_t value) {
  // Set before the call, so the script's "start" already sees the path as running. A value of 0
  // clears the flag without calling "stop"; Stop does that.
  running = value;
  if (value != 0) CallWithoutArguments(script, "start");
}

// running is cleared before the call: the script may free the path (a level change).
void AniPath::Stop() {
  if (running == 0) return;
  running = 0;
  CallWithoutArguments(script, "stop");
}

// Returns true only when the script has the function and it was called; what the function itself
// returned is dropped.
bool AniPath::CallNodeFunction(const char* function, int32_t point, int32_t direction) {
  if (script == nullptr || function == nullptr) return false;
  const int32_t id = FindNameId(function);
  if (id < 0 || script->HasFunction(id) == 0) return false;
  ScriptValue args[3] = {ScriptValue::Int(point), ScriptValue::Int(direction), ScriptValue::None()};
  CurrentScripterGuard guard;
  script->CallFunction(id, args);
  return true;
}

// Puts a point halfway between point i and its successor, so the last point is refused. With (0,0)
// and (10,20), inserting at 0 moves the second to index 2 and places (5,10) at index 1. The new
// point starts with value and height 0.
bool AniPath::InsertPoint(int32_t i) {
  if (i < 0 || i >= count - 1 || count > kMostPointsBeforeInsert) return false;
  // Runs from the end downwards so that no entry is overwritten before it has been copied.
  for (int32_t j = count; j > i + 1; --j) {
    points[j] = points[j - 1];
    values[j] = values[j - 1];
    heights[j] = heights[j - 1];
  }
  // After the shift, i + 2 is the point that used to follow i.
  points[i + 1] = {(points[i].x + points[i + 2].x) / 2, (points[i].y + points[i + 2].y) / 2};
  values[i + 1] = 0.0f;
  heights[i + 1] = 0;
  ++count;
  return true;
}

// The end points cannot be deleted, so a path keeps at least two. With four points, deleting 1
// moves points 2 and 3 down to 1 and 2 and clears slot 3.
bool AniPath::DeletePoint(int32_t i) {
  if (i < 1 || i >= count - 1 || count < 3) return false;
  for (int32_t j = i; j < count - 1; ++j) {
    points[j] = points[j + 1];
    values[j] = values[j + 1];
    heights[j] = heights[j + 1];
  }
  --count;
  points[count] = {};
  values[count] = 0.0f;
  heights[count] = 0;
  return true;
}

void AniPath::Draw(Kanwa& canvas) const {
  // A channel's whole mask is that channel at full strength in the canvas's own pixel format.
  const uint32_t colour = selected != 0 ? canvas.format.red.mask : canvas.format.green.mask;
  const int32_t scrollX = TheBitmapEngine.scrollX, scrollY = TheBitmapEngine.scrollY;
  // One line per pair of neighbours, so a path with fewer than two points draws nothing.
  for (int32_t i = 0; i + 1 < std::min(count, kAniPathPoints); ++i)
    canvas.DrawLine(points[i].x - scrollX, points[i].y - scrollY, points[i + 1].x - scrollX,
                    points[i + 1].y - scrollY, colour);
}

// ---- The list ----

AniPath* AniPathListHead() { return Paths.head; }

void LoadAniPaths(const char* fileName) {
  FreeAniPaths();
  // Remembered even when the file does not open: SaveAniPaths writes to this name and
  // LevelBaseName takes the script folder from it.
  snprintf(Paths.fileName, sizeof Paths.fileName, "%s", fileName != nullptr ? fileName : "");
  DStream stream("aniPaths");
  if (trybBD)
    stream.Open(Paths.fileName, 'r', 0);
  else
    LevelDataFile.OpenStream(stream, Paths.fileName);
  if (stream.kodw != kStreamOk) return;  // the level has no paths
  ReadAniPaths(stream, Paths.fileName);
  stream.Close();
}

// Adds to the list without clearing it; LoadAniPaths frees the old paths beforehand.
void ReadAniPaths(DStream& stream, const char* fileName) {
  ApReader reader(stream, fileName != nullptr ? fileName : "");
  int32_t pathCount = 0;
  if (sscanf(reader.Next("path count"), " pathCnt=%d", &pathCount) != 1)
    reader.Fail("path count", "no \"pathCnt=N\"");
  // Every path reads lines, so a count beyond the file ends with its last line.
  for (int32_t i = 0; i < pathCount; ++i) {
    AniPath* path = new AniPath;
    // Linked before it is read, so a path whose reading fails is already within reach of
    // FreeAniPaths.
    LinkAtHead(path);
    ReadPath(reader, *path);
    // Must follow ReadPath, because the script's file name is built from the path's name.
    LoadPathScript(path);
  }
}

void SaveAniPaths() {
  DStream out("aniPaths");
  out.Open(Paths.fileName, 'c', 0);
  if (out.kodw != kStreamOk) return;
  int32_t count = 0;
  // The count stands on the first line, so the list is walked once before anything is written.
  for (AniPath* path = Paths.head; path != nullptr; path = path->next) ++count;
  WriteLine(out, "pathCnt=%d\n", count);
  for (AniPath* path = Paths.head; path != nullptr; path = path->next) {
    WriteLine(out, "pathName: %s\n", path->name);
    WriteLine(out, "    link: sx %d, sy %d, dx %d, dy %d\n", path->sx, path->sy, path->dx,
              path->dy);
    WriteLine(out, "    pointCnt=%d\n", path->count);
    for (int32_t i = 0; i < path->count; ++i)
      WriteLine(out, "        %d,%d,%f,%d\n", path->points[i].x, path->points[i].y,
                double(path->values[i]), path->heights[i]);
    // This blank line is the one ReadPath skips after each path; without it the reader would
    // swallow the next path's name.
    WriteLine(out, "\n");
  }
  out.Close();
}

void FreeAniPaths() {
  // The walk maps' last searches point at the paths.
  if (Paths.head != nullptr) ForgetWalkSearches();
  while (AniPath* path = Paths.head) {
    // The head moves on before the path is deleted, so the list no longer starts at a freed path.
    Paths.head = path->next;
    DeletePath(path);
  }
}

// The match is exact, including case. Of two paths with the same name, the one linked last is
// found, as it stands nearer the head.
AniPath* FindAniPath(const char* name) {
  if (name == nullptr) return nullptr;
  for (AniPath* path = Paths.head; path != nullptr; path = path->next)
    if (strcmp(path->name, name) == 0) return path;
  return nullptr;
}

// -1 tells an unknown path from a disabled one, which gives 0.
int32_t GetAniPathFlag(const char* name) {
  AniPath* path = FindAniPath(name);
  return path != nullptr ? path->enabled : -1;
}

void EnableAniPath(const char* name) {
  if (AniPath* path = FindAniPath(name)) path->enabled = 1;
}

void DisableAniPath(const char* name) {
  if (AniPath* path = FindAniPath(name)) path->enabled = 0;
}

void SetAniPathsBusy(int32_t value) {
  for (AniPath* path = Paths.head; path != nullptr; path = path->next) path->busy = value;
}

// Replaces the path's script. With trybBD set it probes for a loose file, otherwise it looks in
// the level's data file; when neither has one, the path is left without a script.
void LoadPathScript(AniPath* path) {
  if (path == nullptr) return;
  if (path->script != nullptr) {
    Scripter* old = path->script;
    // Cleared before the deletion, so the path never points at a deleted script, even on the early
    // returns below.
    path->script = nullptr;
    DeleteScripterInstance(old);
  }
  char file[2 * kAniPathFileNameSize];
  if (trybBD) {
    // For level file "town.ap" and path "gate" this is "dat\town\Scripts\gate.pth".
    snprintf(file, sizeof file, "dat\\%s\\Scripts\\%s.pth", LevelBaseName().c_str(), path->name);
    DStream probe;
    probe.Open(file, 'r', 0);
    if (probe.kodw != kStreamOk) return;
  } else {
    snprintf(file, sizeof file, "%s.pth", path->name);
    uint8_t* data = nullptr;
    int32_t size = 0;
    if (!LevelDataFile.Find(file, &data, &size, 1) || data == nullptr) return;
  }
  // The 16 extra bytes hold "_path_script" and its terminator, 13 in all.
  char objectName[kAniPathNameSize + 16];
  snprintf(objectName, sizeof objectName, "%s_path_script", path->name);
  path->script = LoadObjectScript(objectName, file);
}

// ---- Editor operations ----

AniPath* CreateAniPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                       int32_t dx, int32_t dy) {
  // The list owns the new path, which starts as a straight line of two points; RemoveAniPath is
  // the way to free it.
  AniPath* path = new AniPath;
  path->points[0] = {x1, y1};
  path->points[1] = {x2, y2};
  path->count = 2;
  path->sx = Saturate16(sx);
  path->sy = Saturate16(sy);
  path->dx = Saturate16(dx);
  path->dy = Saturate16(dy);
  LinkAtHead(path);
  return path;
}

void RemoveAniPath(AniPath* path) {
  if (path == nullptr || !InList(path)) return;
  // Remembered walk searches may point at this path, so they are dropped before it is freed.
  ForgetWalkSearches();
  if (path->previous != nullptr)
    path->previous->next = path->next;
  else
    Paths.head = path->next;
  if (path->next != nullptr) path->next->previous = path->previous;
  DeletePath(path);
}

// Clears every other selection first, so at most one listed path is selected; null just deselects.
void SelectAniPath(AniPath* path) {
  for (AniPath* at = Paths.head; at != nullptr; at = at->next) at->selected = 0;
  if (path != nullptr) path->selected = 1;
}

int32_t SelectAniPathPoint(int32_t mode, AniPath* path, int32_t point) {
  // Mode 2 changes nothing and only asks whether the point is an inner one, as DeletePoint
  // requires: of five points, 1 to 3 qualify.
  if (mode == 2) return path != nullptr && point > 0 && point < path->count - 1 ? 1 : 0;
  SelectAniPath(path);
  if (path != nullptr) path->selectedPoint = uint8_t(point);
  return 1;
}

// Draws without looking at the display flag; a caller that wants to honour it must ask
// AniPathDisplayShown.
void DrawAniPaths() {
  Kanwa* canvas = GetScreenCanvas();
  if (canvas == nullptr) return;
  for (AniPath* path = Paths.head; path != nullptr; path = path->next) path->Draw(*canvas);
}

void ToggleAniPathDisplay() { Paths.displayShown = !Paths.displayShown; }

bool AniPathDisplayShown() { return Paths.displayShown; }
