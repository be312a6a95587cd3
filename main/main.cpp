// The program's entry. Its steps are RunMain; the end is the one ordered exit routine.
#include "main/startup.h"

int main(int argc, char** argv) { ProgramExit(RunMain(argc, argv)); }
