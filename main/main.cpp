// The program's entry. Its steps are RunMain; the end is the one ordered exit routine.
#include "main/startup.h"
#include "platform/sanitizer_program.h"

int main(int argc, char** argv) { ProgramExit(RunMain(argc, argv)); }
