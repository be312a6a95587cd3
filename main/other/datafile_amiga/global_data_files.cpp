// The program's data files. Constant-initialised, so any static initialiser may use them.
#include <initializer_list>

#include "core/rdzen/state_reset.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/parked_game_state.h"

constinit DataFile LanguageDataFile;
constinit DataFile CommonDataFile;
constinit DataFile LevelDataFile;
constinit DataFile LocationDataFile;
constinit DataFile SoundDataFile;
constinit DataFile VoiceDataFile;

void CloseGlobalDataFiles() {
  for (DataFile* file : {&LanguageDataFile, &CommonDataFile, &LevelDataFile, &LocationDataFile,
                         &SoundDataFile, &VoiceDataFile})
    file->Close();
}

constinit char CurrentLocationName[kLocationNameSize] = "";
constinit uint8_t ScriptNameHasLocation = 0;

void ResetParkedGameState() {
  CurrentLocationName[0] = '\0';
  ScriptNameHasLocation = 0;
}

// Back to program start: every data file closed (their blocks back on the heap before the
// heap's own reset), no location parked.
const StateReset kGlobalDataFilesReset(ResetLayer::kData, CloseGlobalDataFiles);
const StateReset kParkedGameStateReset(ResetLayer::kData, ResetParkedGameState);
