// The script-variable block of an object's save record: one line per declared variable of its
// script, then an empty line.
#pragma once

class DStream;
class GameObject;

// Writes the block; an object without a script writes the empty line alone.
void WriteScriptVariables(GameObject& object, DStream& text);
// Reads the block up to its empty line into the object's script variables.
void ReadScriptVariables(GameObject& object, DStream& text);
