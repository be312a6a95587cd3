// The credits (game mode 6) and the end of the demo (game mode 5, or inside a level).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"
#include "main/gui/gui_proc.h"

class Sprite;

// The credits scroll up one line of 34 pixels every 35 ticks over "credits.spr", with the
// track "credits" in music slot 2; Esc or the end returns to the previous mode and slot.
class GUI_Credits : public GUI_Proc {
 public:
  static constexpr int32_t kMaxLines = 257;
  struct Line {
    std::string text;  // without its line end
    int32_t variant;   // the font variant it is drawn with
  };
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  // Reads the lines of a "credits.inf" text: "#<digit>" lines set the variant of the lines
  // after them; the first lines have `variant`. At most kMaxLines lines; the rest are logged
  // and dropped.
  static std::vector<Line> ParseLines(const std::string& text, int32_t variant);

  Sprite* picture = nullptr;
  int32_t topLine = -15;
  int32_t lineCount = 0;
  int32_t pixelCounter = 0;
  std::vector<Line> lines;
  int32_t savedMusicSlot = -1;
  bool open = false;
};
void CreditsClose();

// The end of the demo: up to three full-screen pictures "demo1.jpg" .. "demo3.jpg", each
// advanced by a click, Esc or space. Standalone (mode 5, from the menu) it returns to the
// previous mode; inside a level it first shows "DEMO COMPLETED" for 200 ticks over the level
// and after the last picture ends the game.
class GUI_DemoEND : public GUI_Proc, public StackedScreen {
 public:
  static constexpr int32_t kCaptionTicks = 200;
  using GUI_Proc::Open;
  // standalone 1: the game mode of its own; 0: inside the level.
  void Open(int32_t standalone);
  int32_t Update() override;
  void Draw() override;
  void DrawOverScene() override;
  // One frame of mode 5: the picture at zoom 1 in the locked frame.
  void Render();

  int32_t standalone = 0;
  int32_t pictureNumber = 0;
  int32_t counter = -1;
  std::vector<uint16_t> pixels;
  Kanwa canvas{};
  int32_t spriteSlot = -1;
};
void LoadDemoPicture();
void FreeDemoPicture();
void DemoEndClose();

// The flash the in-level caption pulses with (the combat screens' tile flash): advanced once a
// tick, 0..1 between the tile_flash tunables.
void UpdateTileFlash();
float TileFlashValue();

// The credits' colours: titles (lines with ':') and the others (tunables).
extern uint8_t cftCreditsTitle[3], cftCreditsNormal[3];
