// Scriptlets: text files of one command per line that play scripted sequences (heroes walking
// in, animations, dialog lines, fades, camera moves) over several logic ticks. A line either
// takes effect at once, and the next follows in the same tick, or sets a wait that is tested
// once per tick. The player may skip the rest, which runs the remaining lines at once with the
// waits cut short. The commands are scriptlet_commands.cpp, the waits scriptlet_waits.cpp.
#pragma once

#include <cstdint>

#include "core/rdzen/stream.h"
#include "main/script/scriptlets/scriptlets.h"

constexpr int32_t kScriptletLineSize = 255;  // 254 characters and the end
constexpr int32_t kScriptletPathSize = 128;  // 127 characters and the end
constexpr int32_t kScriptletNameSize = 32;   // actor, point, object and animation names
constexpr int32_t kScriptletPointNameSize = 16;
constexpr int32_t kScriptletPointCapacity = 256;
constexpr int32_t kScriptletArgumentCapacity = 16;
// A wait that can never end by itself (a fade, a height, the letterbox, a background animation
// or an actor that never settles) gives up after 60 seconds of ticks and says so.
constexpr int32_t kScriptletWaitBound = 60 * 30;

enum ScriptletWaitKind : uint8_t {
  WAIT_NONE = 0,
  WAIT_WALK = 1,
  WAIT_ACTOR = 2,
  WAIT_ANIM_NAME = 3,
  WAIT_ANIM_KIND = 4,
  WAIT_IMPULSE = 5,
  WAIT_BG_ANIMATION = 6,
  WAIT_DELAY = 7,
  WAIT_DIALOG = 8,
  WAIT_FADE = 9,
  WAIT_PANORAMA_OFF = 10,
  WAIT_ACTOR_HEIGHT = 11,
};

struct ScriptletPoint {
  char name[kScriptletPointNameSize];
  int32_t x, y;
  float angle;  // radians
};

struct Scriptlet {
  DStream stream;
  char path[kScriptletPathSize] = {};
  char line[kScriptletLineSize] = {};
  uint8_t finished = 0;
  uint8_t ready = 0;
  ScriptletWaitKind waitKind = WAIT_NONE;
  char actorName[kScriptletNameSize] = {};
  char pointName[kScriptletNameSize] = {};
  // The actor of WAIT_ACTOR_HEIGHT, by name: it is found again each tick, so one deleted
  // meanwhile only ends the wait.
  char targetActor[kScriptletNameSize] = {};
  char objectName[kScriptletNameSize] = {};
  float valueA = 0.0f, valueB = 0.0f;
  int32_t countA = 0, countB = 0;
  int32_t waitTicks = 0;  // ticks the current wait has been tested
  ScriptletPoint points[kScriptletPointCapacity] = {};
  int32_t pointCount = 0;
  uint8_t stepping = 0;
  // Stopped while its own step was on the call stack: already out of the list, freed by
  // UpdateScriptlets once the step has returned.
  uint8_t ended = 0;
  // The UpdateScriptlets call that stepped it last (or began it): one step per call.
  uint32_t updateStamp = 0;
  Scriptlet* prev = nullptr;
  Scriptlet* next = nullptr;
};

// The module's state: one record, put back to this by the state reset.
struct ScriptletModule {
  Scriptlet* ScriptletRunningList = nullptr;  // newest first; in practice at most one
  char QueuedScriptletName[kScriptletNameSize] = {};
  int32_t NoSkipFlag = 0;
  uint8_t SkipRequest = 0;
  uint8_t ScriptletHoldFlag = 0;
  int32_t ScriptletMusicSlot = -1;
  // Stopped scriptlets whose step still runs (see Scriptlet::ended).
  Scriptlet* endedList = nullptr;
};
extern ScriptletModule Scriptlets;

// What the rest of the game calls (InitScriptlets, BeginScriptlet, QueueScriptlet,
// ResetScriptlets, UpdateScriptlets, ScriptletRunning, SkipScriptlet) is declared in
// scriptlets.h.
// Reads and runs the next command line: 0 at the end of the file (or a stream in error).
int32_t ExecScriptletLine(Scriptlet& scriptlet);
// One step: 1 when the scriptlet has ended, 0 while it waits.
int32_t StepScriptlet(Scriptlet& scriptlet);
// The named points of the ".pts" file beside the scriptlet path; a missing file gives none.
void LoadScriptletPoints(Scriptlet& scriptlet, const char* scriptletPath);
// The first point of that name (letter case ignored), or null.
const ScriptletPoint* FindScriptletPoint(const Scriptlet& scriptlet, const char* name);
// The same from the points text (tests, fuzzing).
void ParseScriptletPoints(Scriptlet& scriptlet, DStream& stream);
