// The data files of the game folder that a whole-game target's input replaces.
#pragma once

#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"

// Replaces the data file of a location ("dat\\NAME\\other.dat") by one built of the files, as
// the game's build packs a folder.
void WriteLocationData(const std::string& location, const std::vector<FuzzFile>& files);
// Replaces the common data file ("dat\\common\\other.dat") by the sample's with the files added
// or replacing theirs (each in the folder given by its name), and opens it as the game does.
void ReplaceCommonData(const std::vector<FuzzFile>& files,
                       std::string (*folder)(const std::string& name));
// Keeps the sample's common data file (before the first input), which RestoreCommonData puts
// back and opens again once an input replaced it.
void KeepSampleCommonData();
void RestoreCommonData();
