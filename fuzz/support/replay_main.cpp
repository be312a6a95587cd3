// The entry of a fuzz target built without libFuzzer: the replay of support/replay.h.
#include "fuzz/support/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) { return ReplayFuzzInputs(argc, argv, LLVMFuzzerTestOneInput); }
