/*
 * Forks a child whose standard output is a pipe, drains the pipe, then collects the exit status.
 */
#include "tests/support/capture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

ChildResult RunInChild(const std::function<int()>& body) {
  // Text still buffered here would be copied by fork and printed by the child as well.
  fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    int code = body();
    fflush(stdout);
    // _exit skips the exit handlers inherited from the parent, hence the explicit flush before it.
    _exit(code);
  }
  // While the parent held a write end, read would never report the end.
  close(fds[1]);
  ChildResult result;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, size_t(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after draining, since a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
