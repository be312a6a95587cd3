// Every GL function of the engine's table replaced by one that records its name and arguments,
// so the drawing primitives' GL sequences are checked without a context. MiniGL's context calls
// (glDrawArrays, glLineWidth) are recorded through the proc resolver too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RecordedGLCall {
  std::string name;
  std::vector<double> args;           // numbers; a pointer argument records 0 here
  std::vector<const void*> pointers;  // the pointer arguments, in order
};

extern std::vector<RecordedGLCall> RecordedGL;

// The GL path (software renderer off) with the recorder in every slot; glGenTextures hands out
// names 1, 2, ...; no extension flag is set unless asked.
void InstallGLRecorder(bool secondaryColour = false);
void RemoveGLRecorder();

// The names in order, optionally only those in the filter.
std::vector<std::string> RecordedNames(const std::vector<std::string>& filter = {});
// The calls of one name.
std::vector<RecordedGLCall> RecordedCalls(const std::string& name);
