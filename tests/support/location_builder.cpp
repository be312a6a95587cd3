/*
 * Gathers the contents of test locations in memory and writes them out as a game data folder. The
 * adding methods return the builder, so calls can be chained, and a location comes into being the
 * first time its name is used. Nothing reaches the disk until Write, which makes one common data
 * file, then an "other.dat" and a "sprite.dat" for each location. The two script helpers produce
 * text that can be passed to the adding methods.
 */
#include "tests/support/location_builder.h"

#include <filesystem>
#include <utility>

#include "tests/support/background_writer.h"

namespace {

constexpr size_t kFormatRecord = 160;    // "1.bin": the pixel format the data was made for
constexpr size_t kDepthRecord = 131072;  // "<camera>.bin": the depth table it was made for

// One value for each pixel of the location; Write uses it for both the flat picture and the flat
// depth.
std::vector<uint16_t> Filled(const LocationSource& location, uint16_t value) {
  return std::vector<uint16_t>(size_t(location.width) * size_t(location.height), value);
}

}  // namespace

LocationBuilder& LocationBuilder::Common(const std::string& entry, const std::string& text) {
  common_.push_back({entry, text});
  return *this;
}

LocationSource& LocationBuilder::Location(const std::string& name) {
  // Looking the name up first lets Object, Areas and Sprite add to the same location in any order.
  for (LocationSource& location : locations_)
    if (location.name == name) return location;
  LocationSource location;
  location.name = name;
  locations_.push_back(std::move(location));
  return locations_.back();
}

LocationBuilder& LocationBuilder::Object(const std::string& location, const std::string& fileName,
                                         const std::string& script) {
  Location(location).other.push_back({fileName, script});
  return *this;
}

LocationBuilder& LocationBuilder::Areas(const std::string& location, const std::string& text) {
  // The entry takes the location's name, so "cave" gives "cave.ar".
  Location(location).other.push_back({location + ".ar", text});
  return *this;
}

LocationBuilder& LocationBuilder::Sprite(const std::string& location, const std::string& entry,
                                         const std::string& block) {
  Location(location).sprites.push_back({entry, block});
  return *this;
}

void LocationBuilder::Write() const {
  std::filesystem::path root(root_);
  std::filesystem::create_directories(root / "dat" / "common");
  // Works on copies, here and for each location, so the extra entries do not pile up when Write is
  // called again.
  std::vector<DataFileFixtureEntry> common = common_;
  // Gives the file an entry even when the test added none.
  common.push_back({"readme.txt", "common\n"});
  WriteFixtureFile((root / "dat" / "common" / "other.dat").string(), DataFileImage(common));
  for (const LocationSource& location : locations_) {
    std::filesystem::path folder = root / "dat" / location.name;
    std::filesystem::create_directories(folder);
    std::vector<DataFileFixtureEntry> other = location.other;
    other.push_back({"readme.txt", location.name + "\n"});
    WriteFixtureFile((folder / "other.dat").string(), DataFileImage(other));
    std::vector<DataFileFixtureEntry> sprites = location.sprites;
    sprites.push_back({"1.bin", std::string(kFormatRecord, '\0')});
    std::vector<std::string> backgrounds = location.moreBackgrounds;
    // The location's own name is always a background too, after any extra ones.
    backgrounds.push_back(location.name);
    for (const std::string& background : backgrounds) {
      // Entry names inside the data file use a backslash; each background needs the four entries
      // below under the same stem.
      std::string picture = "background\\" + background;
      sprites.push_back({picture + ".bkg",
                         BackgroundBlock(0, location.width, location.height,
                                         CutIntoTiles(Filled(location, location.colour),
                                                      location.width, location.height, 256, 256))});
      sprites.push_back({picture + ".zbf",
                         CompressedDepthBlock(DepthStreamCodes(Filled(location, location.depth)))});
      sprites.push_back({picture + ".cfg", CameraConfig({{"tl", "2000"}, {"vy", "8000"}})});
      sprites.push_back({picture + ".bin", std::string(kDepthRecord, '\0')});
    }
    WriteFixtureFile((folder / "sprite.dat").string(), DataFileImage(sprites));
  }
}

// The declarations come first so that the body can assign these variables without declaring them.
std::string LocationBuilder::LevelScript(const std::string& body) {
  return "int perspective;\nfloat ctrlPoint1X; float ctrlPoint1Y; float ctrlPoint1Z;\n"
         "float ctrlPoint2X; float ctrlPoint2Y; float ctrlPoint2Z;\n"
         "float ctrlPoint3X; float ctrlPoint3Y; float ctrlPoint3Z;\n"
         "float frontPlane; float backPlane; float cameraScale; float rotxy;\n"
         "float viewX; float viewY; float viewZ; float aimX; float aimY; float aimZ;\n"
         "float angle; float scale; float actorScale; float speedScale;\n"
         "float aspectRatio; float camBan; float zLevel; int grid; int advVar;\n" +
         body + "\n";
}

// The values are set in the script's init function, so the body must not define another. The
// sprite name goes between quotes unescaped: a backslash in it reaches the script as it stands.
std::string LocationBuilder::AnimationScript(int32_t x, int32_t y, int32_t speed,
                                             const std::string& sprite, const std::string& body) {
  return "int pos_x; int pos_y; int cur_frame; int speed; string spriteFile; string zbufFile;\n"
         "function init() { pos_x = " +
         std::to_string(x) + "; pos_y = " + std::to_string(y) +
         "; speed = " + std::to_string(speed) + "; spriteFile = \"" + sprite + "\"; };\n" + body +
         "\n";
}
