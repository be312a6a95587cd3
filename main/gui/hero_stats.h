// The hero statistics panel: the hero's portrait, name and level and seven rows of statistics,
// each a text and a bar. The game box slides it in beside the bar, the inventory shows it in
// place, and a level rise opens it in upgrade mode as the current screen, where minus and plus
// buttons spread the granted points over five rows and OK applies them to the fighter.
// Outside upgrade mode the host drives it: Update answers 0 (nothing), 1 (the pointer is over
// the panel or a button) or 2 (the slide-out has finished and the panel is closed).
#pragma once

#include <cstdint>

#include "main/gui/gui_proc.h"

class Fighter;
class Sprite;

class GUI_HeroStats : public GUI_Proc, public StackedScreen {
 public:
  static constexpr int32_t kRows = 7;
  static constexpr int32_t kRowTextSize = 50;
  static constexpr int32_t kOpeningDelay = 150;
  // The layout's points: 0 to 8 offsets from the panel's corner, 9 and 10 screen positions.
  enum LayoutPoint : int32_t {
    kPortrait = 0,
    kNameEnd,
    kLevelText,
    kRowText,
    kRowBar,
    kMinusButton,
    kPlusButton,
    kRemainingBox,
    kOkButton,
    kSlideOut,
    kSlideIn,
    kLayoutPoints
  };
  struct Point {
    int32_t x, y;
  };

  using GUI_Proc::Open;
  // The panel at (x, y) for the fighter (null: closes at once); slide: it comes in from beyond
  // the right edge; points > 0: upgrade mode, the panel becomes the current screen.
  void Open(int32_t atX, int32_t atY, Fighter* hero, int32_t slideIn, int32_t grantedPoints);
  // Without force and sliding: the slide-out starts (Update finishes it). Otherwise the panel
  // is released at once; in upgrade mode the screen it was opened over becomes current again.
  void Close(int32_t force);
  int32_t Update() override;
  void Draw() override;

  // The allocation rules of row k (rows 0 and 2 have none), and OK's change of the fighter.
  void Increase(int32_t row);
  void Decrease(int32_t row);
  void Apply();
  // The fighter shown, while it exists.
  Fighter* ShownFighter() const;
  // The buffers of the rows as the next Draw fills them.
  void FillRows();
  // Drops the picture and forgets the fighter, without touching the screen or the music.
  void Release();

  bool open = false;
  float x = 0.0f, y = 0.0f;
  Sprite* picture = nullptr;
  int32_t fighterId = -1;
  uint8_t slide = 0;
  uint8_t upgrade = 0;
  int32_t points = 0;
  int32_t remaining = 0;
  int32_t slideTarget = kSlideOut;
  int32_t savedMusicSlot = 0;
  int32_t allocation[kRows] = {};
  float pulse = -7.0f;
  int32_t delay = kOpeningDelay;
  Point layout[kLayoutPoints] = {{15, 15},  {169, 18}, {110, 74}, {20, 103}, {16, 114}, {-23, 98},
                                 {183, 98}, {-60, 10}, {0, 337},  {700, 50}, {0, 0}};
  // The row buffers: bar width, text and allocation text.
  int32_t barWidth[kRows] = {};
  char rowText[kRows][kRowTextSize] = {};
  char allocationText[kRows][kRowTextSize] = {};

 private:
  int32_t UpdateButtons();
  int32_t UpdateOkButton();
  void DrawRows(int32_t left, int32_t top) const;
  void DrawUpgradeBox(int32_t left, int32_t top) const;
  void RecomputeRemaining();
  void SwitchMusicBack() const;
};

// The bar's width for value of maximum on a bar `full` pixels wide, within 0 and full. A
// maximum of 0 or less gives the full bar for a positive value and none otherwise.
int32_t StatBarWidth(int32_t full, float value, float maximum);
