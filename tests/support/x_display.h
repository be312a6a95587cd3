// An X server of a test's own (Xvfb), and what X reports of the windows on it, for the program
// tests that look at the game's real window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Xvfb on a display number the server picks itself (so tests running at once never share one),
// with one screen of the given size; stopped with the object. `name()` is empty when Xvfb
// could not start.
class XvfbDisplay {
 public:
  explicit XvfbDisplay(const char* screen = "1024x768x24");
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A top-level window as X reports it (xwininfo): its name and inner size.
struct XWindow {
  std::string name;
  int width = 0, height = 0;
};
std::vector<XWindow> TopLevelWindows(const std::string& display);
// Waits (at most 60 s) until a top-level window of that name shows; its size, or a window of
// size 0 when none came.
XWindow WaitForWindow(const std::string& display, const std::string& name);
// Waits (at most 60 s) until no top-level window of that name is left; false when one stays.
bool WaitForNoWindow(const std::string& display, const std::string& name);
