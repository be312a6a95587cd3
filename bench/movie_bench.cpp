// Movie decoding beside the JPEG library alone: a built 640 x 480 movie of 30 frames decoded
// through SmjpegDecoder from its file (real time off, no sound) beside libjpeg-turbo decoding
// the same 30 JPEG pictures from memory with the same settings (RGB, fast integer DCT) into one
// reused buffer. The two alternate in 9 pairs of windows in one run; the figures are medians
// per frame and the ratio of the medians.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "bench/bench_support.h"
#include "main/sound/smjpeg_decoder.h"
#include "tests/support/smjpeg_writer.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 30;
constexpr int32_t kFrameMs = 66;
constexpr int32_t kQuality = 85;
constexpr int32_t kPairs = 9;
constexpr double kWindowSeconds = 0.3;

struct Movie {
  std::vector<std::string> pictures;
  std::string path;
};

Movie BuildMovie(const std::string& path) {
  Movie movie;
  movie.path = path;
  SmjpegWriter w;
  w.Video(kWidth, kHeight, uint32_t(kFrames));
  for (int32_t f = 0; f < kFrames; ++f) {
    movie.pictures.push_back(EncodeJpeg(TestCard(kWidth, kHeight, f), kWidth, kHeight, kQuality));
    w.Frame(uint32_t(f * kFrameMs), movie.pictures.back());
  }
  const std::string bytes = w.Bytes();
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return movie;
}

// The pictures as the library decodes them alone: from memory, into rows of one buffer.
class DirectDecoder {
 public:
  DirectDecoder() : rgb_(size_t(kWidth) * kHeight * 3), rows_(kHeight) {
    info_.err = jpeg_std_error(&error_);
    jpeg_create_decompress(&info_);
    for (int32_t y = 0; y < kHeight; ++y) rows_[size_t(y)] = &rgb_[size_t(y) * kWidth * 3];
  }
  ~DirectDecoder() { jpeg_destroy_decompress(&info_); }
  DirectDecoder(const DirectDecoder&) = delete;
  DirectDecoder& operator=(const DirectDecoder&) = delete;

  void Decode(const std::string& jpeg) {
    jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info_, TRUE);
    info_.out_color_space = JCS_RGB;
    info_.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info_);
    while (info_.output_scanline < info_.output_height)
      jpeg_read_scanlines(&info_, &rows_[info_.output_scanline],
                          info_.output_height - info_.output_scanline);
    jpeg_finish_decompress(&info_);
  }

 private:
  jpeg_decompress_struct info_ = {};
  jpeg_error_mgr error_ = {};
  std::vector<uint8_t> rgb_;
  std::vector<JSAMPROW> rows_;
};

// The whole movie through the decoder, from its first chunk; the frames it decoded.
int32_t PlayThrough(SmjpegDecoder& decoder) {
  decoder.Rewind();
  const int32_t before = decoder.FramesDecoded();
  decoder.Start(0);
  while (!decoder.Done()) decoder.Advance(1, 1);
  return decoder.FramesDecoded() - before;
}

}  // namespace

int main() {
  const std::string path =
      (std::filesystem::temp_directory_path() / "quarnel_movie_bench.mjpg").string();
  const Movie movie = BuildMovie(path);
  SmjpegDecoder decoder;
  if (decoder.Open(path.c_str()) != 0) {
    fprintf(stderr, "movie_bench: %s\n", decoder.ErrorText());
    return 1;
  }
  std::vector<uint8_t> rgb(size_t(decoder.Width()) * size_t(decoder.Height()) * 3);
  decoder.SetOutput(rgb.data(), nullptr);
  if (PlayThrough(decoder) != kFrames) {
    fprintf(stderr, "movie_bench: the decoder did not decode every frame: %s\n",
            decoder.ErrorText());
    return 1;
  }
  DirectDecoder direct;

  std::vector<double> oursMs, directMs;
  for (int32_t pair = 0; pair < kPairs; ++pair) {
    const TimedWindow ours = TimeWindow(kWindowSeconds, [&] { PlayThrough(decoder); });
    const TimedWindow library = TimeWindow(kWindowSeconds, [&] {
      for (const std::string& picture : movie.pictures) direct.Decode(picture);
    });
    oursMs.push_back(ours.Ms() / kFrames);
    directMs.push_back(library.Ms() / kFrames);
  }
  decoder.Close();
  std::filesystem::remove(path);

  size_t bytes = 0;
  for (const std::string& picture : movie.pictures) bytes += picture.size();
  printf("%d x %d, %d frames of %zu bytes on average (quality %d)\n", kWidth, kHeight, kFrames,
         bytes / kFrames, kQuality);
  const double ours = Median(oursMs), library = Median(directMs);
  printf("SmjpegDecoder from the file:    %.3f ms a frame (%.0f frames/s)\n", ours, 1000 / ours);
  printf("libjpeg-turbo from memory:      %.3f ms a frame (%.0f frames/s)\n", library,
         1000 / library);
  printf("ratio (medians of %d windows):  %.3f\n", kPairs, ours / library);
  return 0;
}
