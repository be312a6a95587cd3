/*
 * Expands the command line into a list of input files, then feeds each file's bytes to the target
 * inside this one process. The current input's name is kept in a static buffer, where the SIGALRM
 * handler can reach it when a run takes too long. Nothing catches a crash or abort, so the first
 * failing input ends the replay and later ones are not tried.
 */
#include "fuzz/support/replay.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

char runningName[4096];

// Uses just write and _exit, which are async-signal-safe; stdio or allocation could deadlock if
// the alarm interrupted the target while it held their locks.
void OnAlarm(int) {
  const char prefix[] = "fuzz replay: time limit passed on ";
  ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
  ignored = write(STDERR_FILENO, runningName, strlen(runningName));
  ignored = write(STDERR_FILENO, "\n", 1);
  (void)ignored;
  _exit(70);
}

std::vector<fs::path> Inputs(const std::vector<std::string>& arguments) {
  std::vector<fs::path> inputs;
  for (const std::string& argument : arguments) {
    if (fs::is_directory(argument)) {
      std::vector<fs::path> found;
      for (const fs::directory_entry& e : fs::directory_iterator(argument))
        if (e.is_regular_file()) found.push_back(e.path());
      // Directory iteration has no specified order. Sorting per folder makes runs repeatable while
      // the arguments keep their own order.
      std::sort(found.begin(), found.end());
      inputs.insert(inputs.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(argument)) {
      inputs.emplace_back(argument);
    } else {
      // A target may have no regression inputs yet.
      fprintf(stderr, "fuzz replay: no file or folder %s, skipped\n", argument.c_str());
    }
  }
  return inputs;
}

}  // namespace

int ReplayFuzzInputs(int argc, char** argv, int (*run)(const uint8_t* data, size_t size)) {
  unsigned timeout = 20;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
      timeout = unsigned(atoi(argv[++i]));
    else
      arguments.emplace_back(argv[i]);
  }
  signal(SIGALRM, OnAlarm);
  std::vector<fs::path> inputs = Inputs(arguments);
  for (const fs::path& input : inputs) {
    std::vector<uint8_t> bytes;
    {
      std::ifstream in(input, std::ios::binary);  // closed before the input runs
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    snprintf(runningName, sizeof runningName, "%s", input.c_str());
    // Named before it runs, so a sanitizer's report is followed by nothing but this line.
    fprintf(stderr, "fuzz replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
    // Zero sets no alarm, so "--timeout 0", or a value atoi reads as 0, removes the limit.
    alarm(timeout);
    run(bytes.data(), bytes.size());
    alarm(0);
  }
  printf("fuzz replay: %zu passed, 0 failed\n", inputs.size());
  return 0;
}
