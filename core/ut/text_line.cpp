#include "core/ut/text_line.h"

// Byte by byte rather than fgets: fgets cannot tell a NUL byte of a damaged file from the end
// of what it read, so such a line would lose its LF and swallow the line after it.
bool ReadTextLine(FILE* in, std::string* line) {
  line->clear();
  int byte;
  bool anyRead = false;
  while ((byte = getc(in)) != EOF) {
    anyRead = true;
    if (byte == '\n') return true;
    line->push_back(char(byte));
  }
  return anyRead;
}
