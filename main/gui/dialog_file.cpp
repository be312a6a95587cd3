#include "main/gui/dialog_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/rdzen/stream.h"

namespace {

constexpr int32_t kLineBuffer = kDialogLineChars + 1;  // and the terminator

// One dialog file has a stray "  -" in one language: there it starts no line, the line after it
// is skipped and texts are ignored until the next speaker.
struct DialogCorrection {
  int32_t language;
  const char* fileName;
  int32_t line;  // the current line's index when the "  -" is met
};
constexpr DialogCorrection kCorrections[] = {{3, "port_meet_bt.dlg", 7}};

const DialogCorrection* CorrectionFor(const char* fileName, int32_t language) {
  for (const DialogCorrection& c : kCorrections)
    if (c.language == language && fileName != nullptr && strcasecmp(c.fileName, fileName) == 0)
      return &c;
  return nullptr;
}

// The line without its line end.
size_t Chop(char* line) {
  size_t n = strlen(line);
  if (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
  return n;
}

bool IsSectionStart(const char* line, const char* id) {
  if (id == nullptr || *id == '\0') return strstr(line, "DIALOG") != nullptr;
  char wanted[kLineBuffer];
  snprintf(wanted, sizeof wanted, "DIALOG %s", id);
  return strcasecmp(line, wanted) == 0;
}

bool FindSection(DStream& in, const char* id, char* line) {
  while (in.ReadLine(line, kLineBuffer) != nullptr) {
    Chop(line);
    if (IsSectionStart(line, id)) return true;
  }
  return false;
}

// Longer than 3 characters with its line end, beginning with neither '#' nor a blank.
bool IsSpeakerLine(const char* line, size_t length) {
  return length + 1 > 3 && line[0] != '#' && line[0] != ' ';
}
bool IsTextLine(const char* line) { return line[0] == ' ' && line[1] == ' ' && line[2] != '#'; }

class SectionReader {
 public:
  SectionReader(const DialogSectionAsk& ask, std::vector<DialogLineSource>* lines)
      : ask_(ask), lines_(*lines), correction_(CorrectionFor(ask.fileName, ask.language)) {}

  // False when the line ends the section.
  bool Take(char* line) {
    const size_t length = Chop(line);
    if (strstr(line, "DIALOG") != nullptr) return false;
    if (skipNext_) {
      skipNext_ = false;
      return true;
    }
    if (IsSpeakerLine(line, length)) {
      StartSpeaker(std::string(line, length - 1));
    } else if (strcmp(line, "  -") == 0) {
      Continue();
    } else if (strncasecmp(line, "#CAM", 4) == 0) {
      Camera(line + 4);
    } else if (IsTextLine(line) && !lines_.empty() && !ignoreTexts_) {
      lines_.back().text = line + 2;
    }
    return true;
  }

 private:
  void StartSpeaker(std::string name) {
    if (strcasecmp(name.c_str(), "Party_member") == 0 && ask_.partyMember != nullptr)
      name = ask_.partyMember;
    lines_.push_back({std::move(name), "", -1, -1});
    ignoreTexts_ = false;
  }
  // "  -": a new line of the same speaker, its text "-" until a text line follows.
  void Continue() {
    if (lines_.empty()) return;
    if (correction_ != nullptr && int32_t(lines_.size()) - 1 == correction_->line) {
      skipNext_ = true;
      ignoreTexts_ = true;
      return;
    }
    if (ignoreTexts_) return;
    lines_.push_back({lines_.back().speaker, "-", -1, -1});
  }
  void Camera(const char* values) {
    int32_t x = -1, y = -1;
    if (lines_.empty() || sscanf(values, "%d,%d", &x, &y) != 2) return;
    lines_.back().cameraX = x;
    lines_.back().cameraY = y;
  }

  const DialogSectionAsk& ask_;
  std::vector<DialogLineSource>& lines_;
  const DialogCorrection* correction_;
  bool skipNext_ = false;
  bool ignoreTexts_ = false;
};

}  // namespace

bool ReadDialogSection(DStream& in, const DialogSectionAsk& ask,
                       std::vector<DialogLineSource>* lines) {
  lines->clear();
  char line[kLineBuffer];
  if (!FindSection(in, ask.id, line)) return false;
  SectionReader reader(ask, lines);
  while (in.ReadLine(line, kLineBuffer) != nullptr)
    if (!reader.Take(line)) break;
  return true;
}

int32_t DialogVoiceIndexShift(const char* fileName, int32_t language, int32_t line) {
  const DialogCorrection* c = CorrectionFor(fileName, language);
  return c != nullptr && line > c->line ? 1 : 0;
}
