/*
 * Routes a decoder's argument-free frame callback to the living CapturedFrames through a file-wide
 * pointer, and writes movie files.
 */
#include "tests/support/movie_capture.h"

#include <fstream>

#include "main/sound/smjpeg_decoder.h"

namespace {
CapturedFrames* current = nullptr;
}  // namespace

void WriteMovieFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

CapturedFrames::CapturedFrames(SmjpegDecoder& decoder, bool doubledRows) {
  // Three bytes a pixel: 4 by 2 with doubled rows takes 48 bytes.
  buffer_.assign(size_t(decoder.Width()) * size_t(decoder.Height()) * 3 * (doubledRows ? 2 : 1), 0);
  current = this;
  decoder.SetOutput(buffer_.data(), Callback);
}

CapturedFrames::~CapturedFrames() { current = nullptr; }

void CapturedFrames::Callback() {
  if (current != nullptr) current->frames_.push_back(current->buffer_);
}
