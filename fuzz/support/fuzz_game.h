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

// The program: called by main with its arguments.
int RunGameFuzzProgram(int argc, char** argv);

// Runs one input's work in the started game; a fatal error (Exception) is a clean refusal. The
// work runs under a processor-time budget for scripts (script_budget.h): once it is spent, the
// frames stop. Afterwards the game goes back to its start and must match it (game_state.h);
// when the input runs twice, both runs must draw the same frames. Else the input is a finding
// (abort).
void RunGameInput(const std::function<void()>& work);

// Frames of the running game as the main loop makes them: the display mode and mode requests
// applied, one logic tick, then one rendered frame. Stops early once the script budget is spent.
void PlayGameFrames(int32_t count);
// True once the running input's script budget is spent.
bool GameInputBudgetSpent();
