// The end of a combat: the victory caption, the combat report of each hero's kills and
// experience (which leaves the combat location), and the game-over screen with its two
// choices, reloading the "battle" save or returning to the main menu.
#pragma once

#include <cstdint>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"
#include "main/gui/gui_proc.h"
#include "main/gui/scroll_bar.h"

class Sprite;

class GUI_CmbVictory : public GUI_Proc, public StackedScreen {
 public:
  // The distractors back in their owners' hands; 90 ticks before the music, 150 shown.
  void Open() override;
  int32_t Update() override;
  void DrawOverScene() override;

  int32_t showCountdown = 0;
  int32_t startDelay = 0;  // -10 once the music has started
};

class GUI_CmbGameOver : public GUI_Proc, public StackedScreen {
 public:
  // A second opening while it is current only starts its countdown again.
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  void DrawOverScene() override;
  void DrawFinal() override;
  // The "battle" save loaded and entered; false (reported, the screen as it was) when the save
  // is missing or damaged.
  bool Reload();
  void BackToMenu();
  // The last frame kept as the screen's picture, the final pass on.
  void FreezePicture();
  // The frozen picture freed and the final pass off.
  void FreePicture();

  int32_t countdown = 0;  // 90 at opening, -10 once the picture is frozen
  uint8_t choice = 1;     // 1 reload, 0 the main menu
  uint8_t lastChoice = 1;
  std::vector<uint16_t> pixels;  // the frozen frame, in the screen's format
  Kanwa canvas{};
  int32_t spriteSlot = -1;  // GL: the picture's sprite slot
  int32_t lastMouseX = -1, lastMouseY = -1;
};

constexpr int32_t kReportHeroes = 5, kReportKinds = 10;

struct ReportKill {
  Sprite* icon = nullptr;  // one use of the sprite list's, or null
  int32_t nameId = 0;
  int32_t count = 0;
};
struct ReportRow {
  int32_t heroId = -1;
  ReportKill kills[kReportKinds];
  int32_t killCount = 0;
};

class GUI_CombatRaport : public GUI_Proc, public StackedScreen {
 public:
  // Rows of the first five active heroes with up to ten kill kinds each, the report picture, the
  // scroll bar and the "statistics" music.
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  // The previous screen back, the sprites given back, LeaveCombat, the heroes' statistics
  // cleared.
  void Close();
  void ReleaseSprites();

  ReportRow rows[kReportHeroes];
  int32_t rowCount = 0;
  Sprite* picture = nullptr;
  int32_t windowX = 10, windowY = 50;
  CR_ScrollBar scrollBar;
  int32_t firstRow = 0;
};

// The icon name of a killed fighter's nameID, or null when the table has none.
const char* KillIconName(int32_t nameId);

void OpenCmbVictory();
void OpenCmbGameOver();
// Back from a combat location: heroes enabled and freed of conditions and links, the fighters'
// locks off, then the location named by the level's "backLevel" or the previous one.
void LeaveCombat();
