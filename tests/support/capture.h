// Runs a piece of code in a child process and collects what it wrote to standard output.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
  std::string output;
  int exitCode = -1;
};

// The child runs `body` and exits with its result; the parent waits and returns what it printed.
ChildResult RunInChild(const std::function<int()>& body);

// Reads a whole file into a string ("" when missing).
std::string ReadWholeFile(const std::string& path);

// A fresh empty directory under the system's temporary folder; removed by the destructor.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};
