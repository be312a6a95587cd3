// The data files of a fuzz input: its files packed as the game's build packs a folder, then
// opened as the game opens it. Closed again by the data files' reset.
#pragma once

#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"

class DataFile;

// Each file goes to folder(name) ("" for the top; "a/b" for entries named "a\b\name").
// Call inside RunFuzzInput: a damaged build or file raises.
void OpenFuzzDataFile(DataFile& file, const std::vector<FuzzFile>& files,
                      std::string (*folder)(const std::string& name));
// The same as the common data file.
void OpenFuzzCommonData(const std::vector<FuzzFile>& files,
                        std::string (*folder)(const std::string& name));
