// The dialog screen: one dialog at a time, a tinted box with the speaker's portrait, name and
// text, a pulsing marker over the speaking actor and the lines' voices; each line's text is
// shown in pages of two wrapped lines, each for its share of the voice.
//
// Free-running (scripts, combat, idle talk): pushed over the current screen and modal, it
// advances with the voices, a click turns the page, and it closes after the last line.
// Scripted (the scriptlet's DIALOG_INIT): the scriptlet picks the lines, advances the time and
// the pages and shows or hides the box; the screen's Update does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/gui/gui_proc.h"

class Sprite;

struct DialogLine {
  int32_t cameraX = -1, cameraY = -1;  // a view scroll position used in combat; -1: none
  std::string speakerName;
  std::string text;
  size_t cursor = 0;       // where the current page begins in the text
  int32_t speakerId = -1;  // the speaking actor, by id (-1: none)
  // The named portrait ("HQ", "Lamare"), a counted use, or null; a living speaking actor's own
  // portrait is drawn instead.
  Sprite* portrait = nullptr;
  int32_t pageCount = 1;
  std::vector<float> pageTimes;  // seconds, one per page, set when the voice starts
};

constexpr int32_t kDialogIdSize = 256;
constexpr int32_t kDialogBaseNameSize = 260;

class GUI_Dialogs : public GUI_Proc, public StackedScreen {
 public:
  // Loads the section (the first one without an id) of the language's dialog file and opens
  // it over the current screen; nothing opens for a missing file, section or speaker line.
  // boxFlag 0 raises a scripted box by 10 pixels less; cameraFlag asks combat's party camera.
  void Start(const char* id, const char* fileName, const char* speaker, int32_t scripted,
             int32_t boxFlag, int32_t cameraFlag);
  int32_t Update() override;
  void Draw() override;
  void DrawOverScene() override;
  void FollowCamera() override;

  // Frees the lines and the box's resources; no line is current.
  void Clear();
  // The previous screen current again (when there is one), then Clear.
  void Close();
  // Line n current (when it exists) and its voice started.
  void ShowLine(int32_t n);
  // One tick of the line's time: the first voice of a free-running dialog, then the page's
  // time; the next page when it is over. 1 when the line's time took it past its last page (or
  // without a line), else 0.
  int32_t AdvanceTime();
  // The next page (0), else the next line, or after the last one the end (1; a free-running
  // dialog then closes). 1 without a line.
  int32_t NextPage();
  int32_t AddLine(const std::string& speaker);
  void SetLineText(int32_t index, const std::string& text);
  void StartLineVoice();
  bool HasLine() const { return currentLine >= 0 && currentLine < int32_t(lines.size()); }
  // The voice file's name of line `index` ("<base>_<code>_<nn>.wav"); empty without a code.
  std::string VoiceName(int32_t index) const;

  std::vector<DialogLine> lines;
  char dialogId[kDialogIdSize] = {};
  char baseName[kDialogBaseNameSize] = {};
  uint8_t scripted = 0;
  uint8_t boxShown = 1;
  double voiceTime = 0.0;
  double elapsed = 0.0;
  int32_t marker = -1;  // "disturb.3df", -1: none
  Sprite* box = nullptr;
  int32_t boxX = 100, boxY = 100;
  int32_t currentLine = -1;
  int32_t currentPage = 0;
  uint8_t firstVoicePending = 0;

 private:
  bool Load(const char* id, const char* fileName);
  void PlaceBox();
  void CountPages();
  void AimCamera(int32_t cameraFlag);
  // game.log names the line that became current (program tests follow the dialog there).
  void NoteLine() const;
  void ReleaseResources();
  double TickSeconds() const;
};

// The dialog screen's Start with the camera flag 1.
void StartDialog(const char* id, const char* fileName, const char* speaker, int32_t scripted,
                 int32_t boxFlag);
// The screen the dialog was opened over becomes current when there is one; the dialog is
// cleared.
void CloseDialog();
// The dialog box's tint table again from dialog_a and dialog_c.
void ApplyDialogBlending();
// The software renderer's tint of the box (null before ApplyDialogBlending).
const struct ColourTable* DialogBlendTable();
