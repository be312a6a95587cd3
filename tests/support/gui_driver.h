// The interface on a display of its own, for tests: the software renderer or GL (Mesa through
// SDL's offscreen driver), a game folder of the interface's resources (GUI fonts, sheet fonts
// with their glyph sheets, the 3D message font with its texture, the marker's texture and
// square, the sprites), ticks with injected keys and mouse, frames drawn in the level render's
// passes and their pictures in test-pictures/. The caller runs inside a temporary folder
// (InTempDirTest) and owns the driver; its end is the end of a run: every subsystem goes back
// to its state at program start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_file_writer.h"

struct Window;

// What one tick's input holds. Keys are raw numbers of the input layer's table.
struct GuiInput {
  std::vector<uint16_t> pressed;  // pressed and released in the tick
  std::vector<uint16_t> held;     // down from this tick on (released by `lifted`)
  std::vector<uint16_t> lifted;
  bool movePointer = false;
  int16_t x = 0, y = 0;      // the pointer, when it moves
  uint32_t clicks = 0;       // mouse buttons pressed and released in the tick: 1 left, 2 right
  uint32_t buttonsDown = 0;  // pressed from this tick on
  uint32_t buttonsUp = 0;
  int32_t wheel = 0;  // notches, negative up
  std::string typed;  // characters typed in the tick ("\b" a backspace)
};

// A tick that types the text.
inline GuiInput Typing(std::string text) {
  GuiInput input;
  input.typed = std::move(text);
  return input;
}

// A tick that presses (and releases) the keys.
inline GuiInput Pressing(std::vector<uint16_t> raws) {
  GuiInput input;
  input.pressed = std::move(raws);
  return input;
}
// A tick that moves the pointer to (x, y) and clicks the buttons there (mask: 1 left, 2 right).
inline GuiInput ClickAt(int16_t x, int16_t y, uint32_t buttons = 1) {
  GuiInput input;
  input.movePointer = true;
  input.x = x;
  input.y = y;
  input.clicks = buttons;
  return input;
}

struct GuiDriverData {
  std::vector<std::pair<int32_t, std::string>> texts;  // the language's table
  std::vector<DataFileFixtureEntry> language;          // more language data entries
  std::vector<DataFileFixtureEntry> common;            // more common data entries
  std::vector<DataFileFixtureEntry> sprites;           // more common sprites
};

class GuiDriver {
 public:
  GuiDriver();
  ~GuiDriver();
  GuiDriver(const GuiDriver&) = delete;
  GuiDriver& operator=(const GuiDriver&) = delete;

  // Writes the game folder (when the folder has none), opens the display on renderer 0
  // (software) or 1 (GL) and loads the interface's resources, as a start of the game on that
  // renderer does; once a driver. False (a test failure recorded) when it could not.
  bool Start(int32_t renderer, const GuiDriverData& data = {});
  // Ticks without a display or resources: a test window whose port holds the injected input.
  void StartInput();
  bool OnGL() const;
  const char* PathName() const { return OnGL() ? "gl" : "sw"; }

  // One logic tick with the input; `step` (by default the interface's camera step, input and
  // tick dispatchers) runs while the input is this tick's.
  void Tick(const GuiInput& input = {}, const std::function<void()>& step = {});
  // Advances the program clock (the signature's timing).
  void AdvanceClock(double seconds);

  // One frame in the level render's passes: a striped background, the scene pass (`scene`),
  // the 2D pass (`draw`, by default GuiDraw), the final pass while GuiFinalPass is set; the
  // frame as the window shows it.
  std::vector<uint16_t> Frame(const std::function<void()>& draw = {},
                              const std::function<void()>& scene = {});
  // The striped background alone, as Frame draws it under everything.
  std::vector<uint16_t> Background();
  // The scene's camera looking down at the floor at 45 degrees, and a combat grid of 40-unit
  // cells turned by `turn` with its corner at `corner`, so grid cells can be drawn.
  void PlaceGridCamera(float turn = 0.3f);
  // The screen pixel of a point in fractional cells of that grid.
  void CellPixel(float col, float row, int32_t* x, int32_t* y) const;
  // Writes test-pictures/NAME_<sw|gl>.bmp.
  void Picture(const std::string& name, const std::vector<uint16_t>& pixels) const;

 private:
  bool started_ = false;
  Window* inputWindow_ = nullptr;
};

// The screen colours of an RGB565 pixel, 0..255 each.
struct ScreenRgb {
  int32_t r, g, b;
};
ScreenRgb RgbOf(uint16_t pixel);
