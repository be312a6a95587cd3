// The replay of fuzz inputs in a build without libFuzzer (any compiler): every file named on
// the command line, and every file in the folders named, once through the target, in name
// order. Used by the test suite to replay the seed corpora and the kept regression inputs.
//
//   fuzz_NAME [--timeout SECONDS] FILE_OR_FOLDER...
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the exit code: 0 once every input ran (a failing input ends the process).
int ReplayFuzzInputs(int argc, char** argv, int (*run)(const uint8_t* data, size_t size));
