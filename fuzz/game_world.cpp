// The running game on a damaged location. The first byte picks the location (even "01_port", odd
// "02__arena"); the rest is its level script "<location>.lev", then (lines starting with byte 0x01
// and a name) the other files of its data file: objects of every class, heroes, fighters,
// areas, walk maps, lights, animation paths, the combat map. They replace the location's data
// file; a new game enters the location, plays a dozen frames, saves, loads the save back and
// plays a few more. A save the game wrote must pass the save check. With QUARNEL_FUZZ_SAVE_SEEDS
// set to a folder, each save is kept there as an input of the save target, named after its
// location (fuzz/seeds/make_seeds.sh makes that target's seeds so).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_game.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/game_data.h"
#include "main/gameobj/gameobj/level_change.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"

namespace {

constexpr const char* kSlot = "fuzz.sav";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void KeepAsSeed(const std::string& location, const std::string& text,
                const std::string& companion) {
  const char* folder = getenv("QUARNEL_FUZZ_SAVE_SEEDS");
  if (folder == nullptr) return;
  if (companion.find("\n\x01") != std::string::npos)
    fprintf(stderr, "fuzz: the companion holds a file marker; the seed would split it\n");
  std::ofstream(std::string(folder) + "/" + location, std::ios::binary)
      << text << (text.empty() || text.back() != '\n' ? "\n" : "") << "\x01" << kSlot << ".dat\n"
      << companion;
}

void SaveAndLoad(const std::string& location) {
  if (!SaveGame(kSlot, "fuzz")) return;
  const std::string text = FileText(kSlot), companion = FileText(std::string(kSlot) + ".dat");
  const std::string failure = CheckSaveGame(text, companion);
  if (!failure.empty()) {
    fprintf(stderr, "fuzz: the game wrote a save its check refuses: %s\n", failure.c_str());
    abort();
  }
  KeepAsSeed(location, text, companion);
  LoadGame(kSlot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const std::string location = in.Byte() % 2 == 0 ? "01_port" : "02__arena";
  const std::vector<FuzzFile> files = SplitFuzzFiles(in.Rest(), location + ".lev");
  RunGameInput([&] {
    WriteLocationData(location, files);
    StartNewGame();
    ChangeLevel(location.c_str(), 0, 0);
    PlayGameFrames(12);
    SaveAndLoad(location);
    PlayGameFrames(3);
  });
  RemoveFuzzFile(kSlot);
  RemoveFuzzFile(std::string(kSlot) + ".dat");
  return 0;
}
