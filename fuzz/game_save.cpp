// The running game loading a damaged save. The input is the save's text (plain), then (a line
// starting with byte 0x01) its binary companion. The pair goes through the whole LoadGame in
// the started game (the sample data holds the saved locations' data), then a dozen frames are
// played; a sound save is saved again, and the game must load its own save back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_game.h"
#include "fuzz/support/fuzz_support.h"
#include "main/gameobj/gameobj/save_games.h"

namespace {

constexpr const char* kSlot = "fuzz.sav";
constexpr const char* kResaved = "resaved.sav";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> parts =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), kSlot);
  parts.resize(2);
  RunGameInput([&] {
    WriteFuzzFile(kSlot, parts[0].text);
    WriteFuzzFile(std::string(kSlot) + ".dat", parts[1].text);
    if (!LoadGame(kSlot)) return;
    PlayGameFrames(12);
    if (SaveGame(kResaved, "resaved") && !LoadGame(kResaved)) {
      fprintf(stderr, "fuzz: the game does not load the save it wrote\n");
      abort();
    }
    PlayGameFrames(2);
  });
  for (const char* slot : {kSlot, kResaved}) {
    RemoveFuzzFile(slot);
    RemoveFuzzFile(std::string(slot) + ".dat");
  }
  return 0;
}
