// A game folder for the start-up tests: adjust.dat, settings.ini and the language, voice,
// sound, common and common sprite data files, built in a temporary directory with the
// data-file builder.
#pragma once

#include <string>

struct GameFolderOptions {
  std::string settings = "[Config]\nrenderer=0\nfullscreen=0\nvsync=0\nlanguage=0\n";
  bool adjustFile = true;
  bool soundData = true;
  bool germanVoices = false;
  bool spriteData = true;
};

void MakeGameFolder(const std::string& directory, const GameFolderOptions& options = {});
