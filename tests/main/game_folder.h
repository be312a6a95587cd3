// A game folder for the start-up tests: adjust.dat, settings.ini and the language, voice,
// sound and common data files, built in a temporary directory with the data-file builder.
#pragma once

#include <string>

struct GameFolderOptions {
  std::string settings = "[Config]\nrenderer=0\nfullscreen=0\nvsync=0\nlanguage=0\n";
  bool adjustFile = true;
  bool soundData = true;
  bool germanVoices = false;
};

void MakeGameFolder(const std::string& directory, const GameFolderOptions& options = {});
