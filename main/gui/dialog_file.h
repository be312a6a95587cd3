// The dialog files (".dlg"): named sections of speaker lines with their subtitle texts and
// camera points. A section begins after the line "DIALOG <id>" (letter case ignored), or
// without an id after the first line holding "DIALOG", and ends at the next line holding
// "DIALOG". In it: a speaker line ("HQ:") starts a dialog line, "  -" starts one more of the
// same speaker, "#CAM x,y" gives the current line a camera point, "  text" sets its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DStream;

// Lines keep at most this many characters; the rest of a longer line is cut.
constexpr int32_t kDialogLineChars = 4998;

struct DialogLineSource {
  std::string speaker;
  std::string text;
  int32_t cameraX = -1, cameraY = -1;  // -1: none
};

struct DialogSectionAsk {
  const char* id = nullptr;           // null or empty: the first section
  const char* fileName = "";          // for the file's data correction
  int32_t language = 0;               // LanguageNumber
  const char* partyMember = nullptr;  // replaces the speaker "Party_member" (null: kept)
};

// Reads the asked section's lines; false when the section is not in the stream.
bool ReadDialogSection(DStream& in, const DialogSectionAsk& ask,
                       std::vector<DialogLineSource>* lines);
// The number added to line index `line` in the voice file's name: 1 past the line that the
// file's correction drops, else 0.
int32_t DialogVoiceIndexShift(const char* fileName, int32_t language, int32_t line);
