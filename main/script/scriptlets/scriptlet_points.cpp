/*
 * Turns the points file next to a scriptlet into the scriptlet's point table and looks points up
 * by name. Loading empties the table, derives the file's path and hands the opened stream to the
 * parser, which appends one entry per usable line. Lookups scan only the entries below pointCount,
 * so after a failed open no point is found.
 */
#include "main/script/scriptlets/scriptlet_points.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "main/other/datafile_amiga/open_script.h"
#include "main/script/scriptlets/scriptlet_internal.h"

namespace {

// Splits at commas in place; empty fields count (",," is two separators).
int32_t SplitFields(char* line, char* (&fields)[4]) {
  // With "a,1,2,3,x" the fourth comma is cut too, so the count is 4 and "x" is dropped.
  int32_t count = 0;
  char* p = line;
  while (count < 4) {
    fields[count++] = p;
    char* comma = strchr(p, ',');
    if (comma == nullptr) break;
    *comma = '\0';
    p = comma + 1;
  }
  return count;
}

int32_t DecimalField(const char* text) {
  long value = strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

}  // namespace

void ParseScriptletPoints(Scriptlet& s, DStream& stream) {
  char line[kScriptletPointLineSize];
  while (stream.kodw == kStreamOk && stream.ReadLine(line, kScriptletPointLineSize) != nullptr) {
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
      line[--length] = '\0';
    char* fields[4];
    // A line without all four fields (an empty one included) names no point.
    if (SplitFields(line, fields) < 4) continue;
    // Once the table is full, further lines are read but dropped.
    if (s.pointCount >= kScriptletPointCapacity) continue;
    ScriptletPoint& point = s.points[s.pointCount++];
    CopyScriptletName(point.name, fields[0], kScriptletPointNameSize);
    point.x = DecimalField(fields[1]);
    point.y = DecimalField(fields[2]);
    float angle = strtof(fields[3], nullptr);
    // An infinite or NaN angle would come out of NormalisedHeading as NaN.
    point.angle = std::isfinite(angle) ? angle : 0.0f;
  }
}

void LoadScriptletPoints(Scriptlet& s, const char* scriptletPath) {
  s.pointCount = 0;
  char path[kScriptletPathSize];
  CopyScriptletName(path, scriptletPath, kScriptletPathSize);
  if (char* dot = strrchr(path, '.')) *dot = '\0';
  size_t length = strlen(path);
  // The suffix needs four characters plus the terminator, which the five-byte copy brings along.
  if (length + 4 >= sizeof path) return;
  memcpy(path + length, ".pts", 5);
  DStream stream;
  OpenDataStream(stream, path);
  if (stream.kodw != kStreamOk) return;
  ParseScriptletPoints(s, stream);
}

// Case is ignored, and the first of duplicate names wins.
const ScriptletPoint* FindScriptletPoint(const Scriptlet& s, const char* name) {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < s.pointCount; ++i)
    if (strcasecmp(s.points[i].name, name) == 0) return &s.points[i];
  return nullptr;
}
