// The level change: the party leaves one location for another by name, with a transition out
// of the old picture, the loading of the new location's data, objects, lights, background and
// camera, the music choice and a transition into the new picture. Synchronous: it runs inside
// the script call, scriptlet or screen that asked for it.
#pragma once

#include <cstdint>

// Counts the level changes that went past their guard; a tick or frame that sees it change
// under it stops (its world was replaced).
extern uint32_t LevelChangeCount;

// Fatal when the level cannot be loaded; a null name leaves the location without loading one.
// The second argument is not used; a non-zero after-battle flag runs the new level's
// "AfterBattle".
void ChangeLevel(const char* levelName, int32_t second, int32_t afterBattle);
// Whether ChangeLevel would find the location (its name and data file); changes nothing.
bool LocationExists(const char* name);
// Leaves the location: walk data and combat map freed, a snapshot stored, the non-persistent
// objects destroyed, the area polygons freed.
void LeaveLocation();
// A modal fade of the current picture to its tinted copy over `ticks` (at least 3) ticks at 30
// a second; Enter, Esc, space or a click ends it at once.
void RunLevelFadeOut(int32_t ticks);
// Loads every texture named in the list file into the texture manager and releases it at once,
// so it stays cached until the next clean-up. The flag is not used.
void PreloadTextureList(const char* listPath, int32_t flag);

// What the transitions do to the screen and its four transition pictures; the real operations
// by default. Tests record them.
struct LevelTransitionCalls {
  void (*allocBuffers)();
  void (*freeBuffers)();
  uint16_t* (*picture)(int32_t n);
  void (*capture)();
  void (*captureGrey)(int32_t kind);
  void (*captureTinted)(int32_t kind);
  void (*fill)(int32_t picture, int32_t colour);
  void (*blend)(int32_t kind, int32_t factor);
  void (*clearScreen)();
  void (*present)();
};
// Null restores the real operations.
void SetLevelTransitionCalls(const LevelTransitionCalls* calls);
const LevelTransitionCalls& TransitionCalls();

// The melt: ticks of narrowing before the rows open their gaps, then the steps they widen.
constexpr int32_t kMeltShrinkTicks = 8;
constexpr int32_t kMeltGapSteps = 10;
