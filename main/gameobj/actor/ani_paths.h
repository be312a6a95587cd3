// Animation paths: short polylines over the background that actors follow point by point where
// walking cannot go (a ladder, a footbridge, a jump). Each joins a start cell and an end cell
// of the walk map, which the path finder then treats as neighbours, and may have a script of
// its own (".pth") called around every point and when the path starts and stops. A level's
// paths come from its ".ap" text file and live in one list, newest first, until the level is
// left.
#pragma once

#include <cstdint>

class DStream;
class Scripter;
struct Kanwa;

constexpr int32_t kAniPathNameSize = 32;
constexpr int32_t kAniPathPoints = 16;
constexpr int32_t kAniPathFileNameSize = 128;
// ".ap" lines keep at most this many characters; the rest of a longer line is dropped.
constexpr int32_t kAniPathLineLength = 400;

struct AniPathPoint {
  int32_t x = 0, y = 0;  // background pixels
};

class AniPath {
 public:
  // running = value; a value other than 0 calls the script's "start" when it has one.
  void Start(int32_t value);
  // When running, calls the script's "stop" when it has one; running = 0.
  void Stop();
  // Calls a script function of the path with (point index, direction) when the script has it;
  // false when it has not (the path follower's "BeforeNode" and "NodeResponse").
  bool CallNodeFunction(const char* function, int32_t point, int32_t direction);

  // Editor operations. A new point after point i at the integer midpoint of points i and i + 1;
  // allowed when 0 <= i < count - 1 and count <= 14.
  bool InsertPoint(int32_t i);
  // Removes an inner point: 1 <= i < count - 1 and count >= 3.
  bool DeletePoint(int32_t i);
  // The segments from point 0 to the last, shifted by the view scroll.
  void Draw(Kanwa& canvas) const;

  char name[kAniPathNameSize] = "unnamed";
  AniPathPoint points[kAniPathPoints] = {};
  float values[kAniPathPoints] = {};     // carried by the file; nothing reads them
  int32_t heights[kAniPathPoints] = {};  // above the level's floor
  int32_t count = 0;
  AniPath* next = nullptr;
  AniPath* previous = nullptr;
  uint8_t selected = 0;
  uint8_t selectedPoint = 0;
  int16_t sx = 0, sy = 0;  // start cell of the link
  int16_t dx = 0, dy = 0;  // end cell of the link
  int32_t running = 0;
  Scripter* script = nullptr;
  int32_t enabled = 1;  // a disabled path does not join its cells
  int32_t busy = 0;     // an actor is on it
};

// The head of the list (the newest path), or null.
AniPath* AniPathListHead();

// Replaces the list with the paths of the file, read through the stream "aniPaths"; a file that
// does not open leaves the level without paths. A malformed line is fatal ("Path file load
// error"). Each path's script is loaded after it.
void LoadAniPaths(const char* fileName);
// The reading of LoadAniPaths from an open stream, adding to the list; `fileName` names it in
// the log.
void ReadAniPaths(DStream& stream, const char* fileName);
// Writes the list to the file name the last load remembered (development tool); nothing when
// the file cannot be created.
void SaveAniPaths();
// Deletes every path with its script.
void FreeAniPaths();
// By exact name (letter case matters); null when missing.
AniPath* FindAniPath(const char* name);
// enabled (0 or 1), or -1 without such a path.
int32_t GetAniPathFlag(const char* name);
void EnableAniPath(const char* name);
void DisableAniPath(const char* name);
void SetAniPathsBusy(int32_t value);
// The path's own script "<path>_path_script" from "<path>.pth" of the level, when it has one;
// an earlier script of the path is deleted first.
void LoadPathScript(AniPath* path);

// Editor operations.
AniPath* CreateAniPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                       int32_t dx, int32_t dy);
void RemoveAniPath(AniPath* path);
// Clears selected on every path and sets it on `path` (none when null).
void SelectAniPath(AniPath* path);
// Mode 2: whether the point may be removed (neither the first nor the last). Otherwise selects
// the path, remembers the point and answers 1.
int32_t SelectAniPathPoint(int32_t mode, AniPath* path, int32_t point);
