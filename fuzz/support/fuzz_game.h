// The whole-game targets: the game started once per process, headless (the software renderer on
// SDL's dummy video and audio drivers, debug mode), on a copy of the sample data, with every
// input played in it and the game brought back to its start state after each one.
//
// The program's own main (support/game_main.cpp) starts the game as the executable does; once
// the start-up reaches the main loop, libFuzzer (or, in a build without it, the replay of the
// files named) takes over, and each input runs through RunGameInput. The replay then lets the
// game shut down in order, so a replayed input also proves a clean shutdown after it.
//
// QUARNEL_FUZZ_SEQUENCE=DIR keeps each process's latest 2,000 inputs in DIR/<program>-<pid>,
// numbered in their order, for a fault that only a sequence of inputs shows: the replay program
// of any build given that folder plays them in the same order. QUARNEL_FUZZ_VERBOSE prints each
// refusal's text and each input's game.log on standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"

// The program: called by main with its arguments.
int RunGameFuzzProgram(int argc, char** argv);

// Runs one input's work in the started game; a fatal error (Exception) is a clean refusal. The
// work runs under a processor-time budget for scripts (script_budget.h): once it is spent, the
// frames stop. Afterwards the game goes back to its start state (ReturnGameToStart) and must
// match it: every described record of the game, location and combat-turn lifetimes as at
// start, and the same files open. Else the input is a finding (abort).
void RunGameInput(const std::function<void()>& work);

// Frames of the running game as the main loop makes them: the display mode and mode requests
// applied, one logic tick, then one rendered frame. Stops early once the script budget is spent.
void PlayGameFrames(int32_t count);
// True once the running input's script budget is spent.
bool GameInputBudgetSpent();

// Replaces the data file of a location of the game folder ("dat\NAME\other.dat") by one built
// of the files, as the game's build packs a folder.
void WriteLocationData(const std::string& location, const std::vector<FuzzFile>& files);
// Replaces the common data file ("dat\common\other.dat") by the sample's with the files added
// or replacing theirs (each in the folder given by its name), and opens it as the game does.
// The return to the start puts the sample's back.
void ReplaceCommonData(const std::vector<FuzzFile>& files,
                       std::string (*folder)(const std::string& name));

// The game folder (the sample data's copy, the working directory).
const std::string& GameFolder();
