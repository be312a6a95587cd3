// Locations built in code for the level tests: a game folder (the current directory, or a
// root) with the common data file, which holds the start-of-game object files and the ".var"
// script-variable files, and per location its other data (the level script and the object
// files) and its sprite data (a background of one colour with its depth picture and camera,
// and sprites).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/data_file_writer.h"

struct LocationSource {
  std::string name;
  std::vector<DataFileFixtureEntry> other;    // "dat\NAME\other.dat"
  std::vector<DataFileFixtureEntry> sprites;  // "dat\NAME\sprite.dat", besides the background
  int32_t width = 640, height = 480;          // of the background
  uint16_t colour = 0x001F;                   // of every background pixel (RGB565)
  uint16_t depth = 20000;                     // raw depth of every background pixel
  // Backgrounds besides the location's own, of the same picture (a level manager loads the
  // one named like itself).
  std::vector<std::string> moreBackgrounds;
};

class LocationBuilder {
 public:
  explicit LocationBuilder(std::string root = ".") : root_(std::move(root)) {}

  // An entry of the common data file, "gamestart\hero.hro" or "variables\door.var".
  LocationBuilder& Common(const std::string& entry, const std::string& text);
  // The location of that name, made on first use.
  LocationSource& Location(const std::string& name);
  // An object file of the location.
  LocationBuilder& Object(const std::string& location, const std::string& fileName,
                          const std::string& script);
  // The location's areas file ("<location>.ar" of its other data; AreasFileText writes one).
  LocationBuilder& Areas(const std::string& location, const std::string& text);
  // A sprite block of the location's sprite data ("flag.spr").
  LocationBuilder& Sprite(const std::string& location, const std::string& entry,
                          const std::string& block);

  // Writes dat/common/other.dat and every location's two data files.
  void Write() const;

  // A ".lev" script declaring every variable a level manager needs (all 0 until its
  // functions set them), then `body`: more declarations and functions.
  static std::string LevelScript(const std::string& body = "");
  // A ".ba" script with its four position and frame variables and the sprite names, then
  // `body`; "init" places it at (x, y) with the speed and names the sprite.
  static std::string AnimationScript(int32_t x, int32_t y, int32_t speed, const std::string& sprite,
                                     const std::string& body = "");

 private:
  std::string root_;
  std::vector<DataFileFixtureEntry> common_;
  std::vector<LocationSource> locations_;
};
