// What the scriptlet runner, its command table and its waits share.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/angles.h"
#include "main/script/scriptlets/scriptlet.h"

// One scanned argument: a text (quoted, or a "#" global string) or an integer.
struct ScriptletArgument {
  bool isString = false;
  const char* text = "";  // into the line buffer or the global strings
  int32_t number = 0;
};

struct ScriptletArguments {
  ScriptletArgument items[kScriptletArgumentCapacity];
  int32_t count = 0;

  bool IsString(int32_t i) const { return i < count && items[i].isString; }
  bool IsInt(int32_t i) const { return i < count && !items[i].isString; }
  const char* Text(int32_t i) const { return IsString(i) ? items[i].text : ""; }
  int32_t Int(int32_t i, int32_t fallback = 0) const {
    return IsInt(i) ? items[i].number : fallback;
  }
};

// A point's heading in [0, 2 pi), as the walks to points take it.
inline float NormalisedHeading(float angle) {
  constexpr float kTurn = 2.0f * kPiF;
  return std::fmod(std::fmod(angle, kTurn) + kTurn, kTurn);
}

// Scans the arguments after the line's first "(" in place (closing quotes become ends).
void ScanScriptletArguments(char* line, ScriptletArguments& out);

// What a command did: went on, set a wait, or was reported as an error.
enum class ScriptletOutcome : uint8_t { kGoesOn, kWaits, kError };

// Runs the command the line starts with; an unknown command is logged and counts as an error.
ScriptletOutcome RunScriptletCommand(Scriptlet& scriptlet, char* line, bool skipMode);
// Tests the scriptlet's wait once: true when it has ended.
bool EvaluateScriptletWait(Scriptlet& scriptlet);
// Copies with the field's bound (names are cut to fit).
void CopyScriptletName(char* to, const char* from, int32_t size);
