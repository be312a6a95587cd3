// Stand-in until the save games are built: nothing is written or read. Deleted by the real code.
#include <string>

#include "core/standin_calls.h"
#include "main/gameobj/gameobj/save_games.h"

void SaveGame(const char* path, const char* description) {
  std::string what =
      std::string(path != nullptr ? path : "") + " " + (description != nullptr ? description : "");
  NoteStandInCall("SaveGame", what.c_str());
}
void LoadGame(const char* path) { NoteStandInCall("LoadGame", path); }
