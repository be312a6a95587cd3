/*
 * Turns a speaker's name into a short code by walking a fixed table in order, ignoring letter
 * case; a null or unlisted name gives an empty string, so the result is never null.
 */
#include "main/gui/dialog_speakers.h"

#include <strings.h>

namespace {

struct Speaker {
  const char* name;
  const char* code;
};

constexpr Speaker kSpeakers[] = {
    {"Dadizori", "su"},  {"Zazuz", "ov"},    {"Dadavavid", "tr"}, {"Bt", "bt"},
    {"ZovIdodor", "ma"}, {"Zovozora", "hu"}, {"Medusa", "me"},    {"Zodider", "sl"},
    {"Thief_A", "ta"},   {"Thief_B", "tb"},  {"Doror", "la"},     {"Nato1", "na"},
    {"Zidir", "ko"},     {"HQ", "hq"},       {"l_Nato1", "ln"},
};

}  // namespace

const char* SpeakerCode(const char* name) {
  if (name == nullptr) return "";
  for (const Speaker& speaker : kSpeakers)
    if (strcasecmp(speaker.name, name) == 0) return speaker.code;
  return "";
}
