// Running the scripted game (tests/programs/scripted_game.cpp) as a separate process on a
// folder of game data, and reading the F8 screenshots it leaves there, for the program tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/save_text.h"
#include "tests/support/temp_dir.h"

struct Rgb {
  int r, g, b;
};

// A 24-bit BMP as the game's screenshots are written.
struct Bmp {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  size_t offset = 0, stride = 0;
  bool Load(const std::string& path);
  // Top-down coordinates; the file's rows run bottom-up.
  Rgb At(int x, int y) const;
  // The pixels of a rectangle as one text, for comparing two shots.
  std::string Region(int x, int y, int w, int h) const;
};

bool Near(Rgb a, Rgb b, int tolerance);
std::string Describe(Rgb p);

// Runs the game program in `folder` with the command line's words and the scripted input; exit
// code, or -1 when it did not end by itself. On SDL's offscreen driver, or on the X display
// named; the environment's pairs are set first. Its standard output and error go to
// stdout.txt and stderr.txt in the folder.
int RunScriptedGame(const std::string& game, const std::string& folder,
                    const std::vector<std::string>& words, const std::string& input,
                    const std::string& display = "",
                    const std::vector<std::pair<std::string, std::string>>& environment = {});

// The screenshots in a folder, in their order (numbering goes on after any already there).
std::vector<std::string> ShotNames(const TempDir& folder);
std::vector<Bmp> Shots(const TempDir& folder);

// Expects each object's field in the save text to hold its value ("?": none); `label` names the
// run in a failure.
struct SavedFieldValue {
  const char* object;
  const char* field;
  const char* value;
};
void ExpectSavedFields(const std::string& save, const std::vector<SavedFieldValue>& fields,
                       const std::string& label);
