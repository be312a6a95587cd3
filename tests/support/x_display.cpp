#include "tests/support/x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// The display number Xvfb writes once it takes connections; "" when none came within 30 s.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  for (int waits = 0; waits < 300;) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      ++waits;
      continue;
    }
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

}  // namespace

XvfbDisplay::XvfbDisplay(const char* screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    if (freopen("/dev/null", "w", stdout) == nullptr ||
        freopen("/dev/null", "w", stderr) == nullptr)
      _exit(98);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(97);
  }
  close(fds[1]);
  if (pid_ > 0) {
    std::string number = ReadDisplayNumber(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  close(fds[0]);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::vector<XWindow> TopLevelWindows(const std::string& display) {
  std::vector<XWindow> windows;
  std::string command = "xwininfo -display " + display + " -root -children 2>/dev/null";
  FILE* listing = popen(command.c_str(), "r");
  if (listing == nullptr) return windows;
  // A child line: id, "name": (class)  WIDTHxHEIGHT+X+Y ...
  static const std::regex child(R"re(^\s+0x[0-9a-f]+ "(.*)": \(.*\)\s+(\d+)x(\d+)[+-])re");
  char line[1024];
  while (fgets(line, sizeof line, listing) != nullptr) {
    std::cmatch found;
    if (std::regex_search(line, found, child))
      windows.push_back(
          {found[1].str(), std::atoi(found[2].str().c_str()), std::atoi(found[3].str().c_str())});
  }
  pclose(listing);
  return windows;
}

XWindow WaitForWindow(const std::string& display, const std::string& name) {
  for (int i = 0; i < 600; ++i) {
    for (const XWindow& window : TopLevelWindows(display))
      if (window.name == name) return window;
    usleep(100000);
  }
  return {name, 0, 0};
}

bool WaitForNoWindow(const std::string& display, const std::string& name) {
  for (int i = 0; i < 600; ++i) {
    bool shown = false;
    for (const XWindow& window : TopLevelWindows(display)) shown = shown || window.name == name;
    if (!shown) return true;
    usleep(100000);
  }
  return false;
}
