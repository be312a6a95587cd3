#include "core/ut/text_line.h"

bool ReadTextLine(FILE* in, std::string* line) {
  line->clear();
  char chunk[512];
  while (fgets(chunk, sizeof chunk, in) != nullptr) {
    line->append(chunk);
    if (line->back() == '\n') {
      line->pop_back();
      return true;
    }
  }
  return !line->empty();
}
