/*
 * Finds a text by reading the file from its start on every call, with the answer's own buffer as
 * the read buffer.
 */
#include "main/gui/gui_utils/inf_text.h"

#include <strings.h>

#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/data_file.h"

namespace {

constexpr int kMissingFileLine = 189;
char InfText[kInfTextSize];

bool IndentedText(const char* line) {
  return strlen(line) > 3 && line[0] == ' ' && line[1] == ' ' && line[2] != '#';
}

}  // namespace

const char* LookupInfText(const char* fileName, const char* key) {
  InfText[0] = '\0';
  DStream stream("info");
  LanguageDataFile.OpenStream(stream, fileName);
  if (stream.kodw != kStreamOk) RaiseAssert("ds.kodw == 0", "main/gui/gui_utils", kMissingFileLine);
  while (stream.ReadLine(InfText, kInfTextSize) != nullptr) {
    if (strcasecmp(InfText, key != nullptr ? key : "") != 0) continue;
    if (stream.ReadLine(InfText, kInfTextSize) == nullptr) break;
    // Source and target overlap, hence memmove; the + 1 takes the terminating zero along.
    if (IndentedText(InfText)) memmove(InfText, InfText + 2, strlen(InfText + 2) + 1);
    return InfText;
  }
  // The last line read still stands in the buffer and must not pass for an answer.
  InfText[0] = '\0';
  return InfText;
}
