// What every fuzz target shares: one input's work run from the state the game has at program
// start, with the checks that turn a silent fault into a finding, and small input helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Runs one input's work. Every subsystem is reset before and after it; a fatal error
// (Exception, the game's error path) is a clean refusal. Afterwards every Sterta block and every
// file descriptor the work took must be given back, else the input is a finding (abort).
void RunFuzzInput(const std::function<void()>& work);

// The target's own folder: an empty directory made for this process and removed at its exit.
// The working directory is set to it on first use, so relative names land there.
const std::string& FuzzWorkFolder();
// Writes the bytes to a file of that name in the work folder and returns its absolute path.
std::string WriteFuzzFile(const std::string& name, std::string_view bytes);
void RemoveFuzzFile(const std::string& name);

// Reads harness decisions from the front of an input; the rest is the file under test.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // 0 once the input is used up.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A value in [0, count).
  uint32_t Below(uint32_t count) { return count == 0 ? 0 : Byte() % count; }
  std::string_view Rest() const {
    return {reinterpret_cast<const char*>(data_) + at_, size_ - at_};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A text split into named files: a line starting with byte 0x01 starts a new file named by the
// rest of that line (letters, digits, '_' and '.' kept, lower case, at most 64); what comes
// before the first such line is the file `firstName`. An input without markers is one file.
struct FuzzFile {
  std::string name;
  std::string text;
};
std::vector<FuzzFile> SplitFuzzFiles(std::string_view input, const std::string& firstName);
