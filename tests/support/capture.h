// Runs a piece of code in a child process and collects what it wrote to standard output.
#pragma once

#include <functional>
#include <string>

#include "tests/support/temp_dir.h"

struct ChildResult {
  std::string output;
  int exitCode = -1;
};

// The child runs `body` and exits with its result; the parent waits and returns what it printed.
ChildResult RunInChild(const std::function<int()>& body);

// Reads a whole file into a string ("" when missing).
std::string ReadWholeFile(const std::string& path);
