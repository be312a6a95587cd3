// Stand-in until the object save records are built: the block holds no variables, and reading
// one passes over its lines. Deleted by the real code.
#include "core/rdzen/stream.h"
#include "main/gameobj/gameobj/object_save.h"

void WriteScriptVariables(GameObject&, DStream& text) { text.WriteText("\n"); }

void ReadScriptVariables(GameObject&, DStream& text) {
  char line[128];
  while (text.ReadLine(line, sizeof line) != nullptr && line[0] != '\n' && line[0] != '\0') {
  }
}
