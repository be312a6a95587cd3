/*
 * Starts an Xvfb child process and learns its display number through a pipe, then finds windows on
 * a display by running xwininfo and parsing its text. The constructor forks and waits for the
 * number, and the destructor ends and reaps that child. The window functions keep no state: they
 * take a display name, and both waits poll by taking a fresh listing each time.
 */
#include "tests/support/x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The display number Xvfb writes once it takes connections; "" when none came within 30 s.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  // Only polls that bring nothing count, so 300 of them at 100 ms make the 30 s.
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

// A child line of the listing: id, "name": (class)  WIDTHxHEIGHT+X+Y ... (windows without a
// name are left out).
bool ParseChildLine(const std::string& line, XWindow* window) {
  // For ` "Game": ("a" "b")  640x480+0+0`, open is 0 and close is 6, so the name has 6 - 0 - 2 = 4
  // characters; the size is read after the class's bracket.
  size_t open = line.find(" \"");
  if (line.find("0x") == std::string::npos || open == std::string::npos) return false;
  size_t close = line.find("\": (", open);
  size_t classEnd = close == std::string::npos ? close : line.find(')', close);
  if (classEnd == std::string::npos) return false;
  char sign = 0;
  int parsed =
      sscanf(line.c_str() + classEnd + 1, " %dx%d%c", &window->width, &window->height, &sign);
  if (parsed != 3 || (sign != '+' && sign != '-')) return false;
  window->name = line.substr(open + 2, close - open - 2);
  return true;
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
  // With the parent's write end closed, a child that exits early ends the pipe, so read returns 0
  // and the wait stops at once.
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
  // Reaps the child, so no zombie is left behind.
  waitpid(pid_, &status, 0);
}

std::vector<XWindow> TopLevelWindows(const std::string& display) {
  std::vector<XWindow> windows;
  std::string command = "xwininfo -display " + display + " -root -children 2>/dev/null";
  FILE* listing = popen(command.c_str(), "r");
  if (listing == nullptr) return windows;
  char line[1024];
  while (fgets(line, sizeof line, listing) != nullptr) {
    XWindow window;
    if (ParseChildLine(line, &window)) windows.push_back(window);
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
