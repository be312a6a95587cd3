// The entry of a whole-game target, in either build (support/fuzz_game.h).
#include "fuzz/support/fuzz_game.h"

int main(int argc, char** argv) { return RunGameFuzzProgram(argc, argv); }
