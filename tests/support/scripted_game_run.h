// Program tests that play the game by its scripted input (tests/programs/scripted_game.cpp): a
// copy of the sample data to run in, the run itself in a child process, its F8 screenshots and
// the fields of its quick save.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ShotRgb {
  int r, g, b;
};

bool NearRgb(ShotRgb a, ShotRgb b, int tolerance);
std::string DescribeRgb(ShotRgb p);

// A 24-bit BMP screenshot, read in top-down coordinates.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  size_t offset = 0, stride = 0;
  bool Load(const std::string& path);
  ShotRgb At(int x, int y) const;
  // The pixels of a rectangle as one text, for comparing two shots.
  std::string Region(int x, int y, int w, int h) const;
  // Pixels of the rectangle within the tolerance of the colour.
  int Count(int x, int y, int w, int h, ShotRgb colour, int tolerance) const;
};

// The game program the tests drive and the sample data the build makes (.built once complete).
std::string ScriptedGamePath();
std::string SampleDataPath();
// The sample data in the folder, without its start-up movies, so the game reaches its main loop
// at once.
void CopySampleDataWithoutMovies(const std::string& folder);

// Runs the game in the folder on SDL's offscreen driver with the command-line words and the
// scripted input (the environment's pairs set first); its exit code, or -1 when it did not end
// by itself. Standard output and error go to stdout.txt and stderr.txt there.
int RunScriptedGame(const std::string& folder, const std::vector<std::string>& words,
                    const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& environment = {});

// The screenshots in the folder, in the order they were taken.
std::vector<std::string> ScreenshotNames(const std::string& folder);

// The text of "FIELD=..." in the named object's own record of a save text (the object list
// names its id first), or "?" when the object or the field is missing.
std::string SavedField(const std::string& save, const std::string& object,
                       const std::string& field);
