// What the movie tests see of a decoder: its pictures as its frame callback finds them in the
// output buffer, and movie files written where a test wants them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SmjpegDecoder;

// Writes the bytes as a file, replacing it.
void WriteMovieFile(const std::string& path, const std::string& bytes);

// Sets the decoder's output to a buffer of its own (the header's size, rows doubled when asked)
// and keeps a copy of the buffer at every frame callback. One decoder at a time.
class CapturedFrames {
 public:
  explicit CapturedFrames(SmjpegDecoder& decoder, bool doubledRows = false);
  ~CapturedFrames();
  CapturedFrames(const CapturedFrames&) = delete;
  CapturedFrames& operator=(const CapturedFrames&) = delete;

  const std::vector<std::vector<uint8_t>>& frames() const { return frames_; }
  std::vector<uint8_t>& buffer() { return buffer_; }

 private:
  static void Callback();
  std::vector<uint8_t> buffer_;
  std::vector<std::vector<uint8_t>> frames_;
};
