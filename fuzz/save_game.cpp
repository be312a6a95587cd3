// Save games: the input is the save's text (plain, not scrambled); a line starting with byte
// 0x01 starts its binary companion. The whole-save check runs on both, then the game loads the
// pair from files as a save slot (a sound save still needs its level's data, which the work
// folder has not: the load is refused before the game changes).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "main/gameobj/gameobj/save_games.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> parts =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "slot.sav");
  parts.resize(2);
  WriteFuzzFile("slot.sav", parts[0].text);
  WriteFuzzFile("slot.sav.dat", parts[1].text);
  RunFuzzInput([&] {
    save_encryption = 0;
    CheckSaveGame(parts[0].text, parts[1].text);
    LoadGame("slot.sav");
    char description[64];
    ReadSaveDescription("slot.sav", description, int32_t(sizeof description));
  });
  RemoveFuzzFile("slot.sav");
  RemoveFuzzFile("slot.sav.dat");
  return 0;
}
