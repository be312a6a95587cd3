// The program's data files. Constant-initialised, so any static initialiser may use them.
#include <initializer_list>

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
