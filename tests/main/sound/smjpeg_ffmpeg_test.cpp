// The decoder beside ffmpeg, an implementation of its own: movies ffmpeg writes from generated
// pictures and a tone decode to ffmpeg's own frames within a stated tolerance and to its sound
// exactly; and ffmpeg's IMA ADPCM decoder hears our "APCM" sound as we do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/sound/smjpeg_decoder.h"
#include "tests/support/movie_capture.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int32_t kFrames = 6;

bool HaveFfmpeg() { return system("ffmpeg -version >/dev/null 2>&1") == 0; }

#define REQUIRE_FFMPEG() \
  if (!HaveFfmpeg()) FAIL() << "ffmpeg is needed for these tests (.ci/install-deps installs it)"

bool Ffmpeg(const std::string& arguments) {
  return system(("ffmpeg -hide_banner -loglevel fatal -nostdin -y " + arguments).c_str()) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WritePpm(const std::string& path, const std::vector<uint8_t>& rgb, int32_t w, int32_t h) {
  std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  bytes.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
  WriteMovieFile(path, bytes);
}

std::vector<uint16_t> Rgb565(const uint8_t* rgb, size_t pixels) {
  std::vector<uint16_t> out(pixels);
  for (size_t i = 0; i < pixels; ++i)
    out[i] = uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
  return out;
}

struct Difference {
  int32_t worst = 0;
  double mean = 0;
};

Difference Compare(const uint8_t* a, const uint8_t* b, size_t bytes) {
  Difference d;
  int64_t total = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const int32_t delta = std::abs(int32_t(a[i]) - b[i]);
    d.worst = std::max(d.worst, delta);
    total += delta;
  }
  d.mean = double(total) / double(bytes);
  return d;
}

class SmjpegBesideFfmpeg : public ::testing::TestWithParam<const char*> {
 protected:
  TempDir dir_;
};

// ffmpeg's frames come through its own decoder (accurate DCT), its own chroma upsampling and
// colour conversion (asked for bilinear chroma, as near the JPEG library's as it has); ours
// through the JPEG library with the fast integer DCT. On pictures without sharp colour edges
// every value lies within 6 levels of ffmpeg's (5 seen with 4:2:0, 3 with 4:4:4) and the mean
// within 1.5 (1.07 and 0.98 seen).
TEST_P(SmjpegBesideFfmpeg, DecodesFfmpegsMoviesToItsFramesAndSound) {
  REQUIRE_FFMPEG();
  const std::string format = GetParam();
  const int32_t width = format == "yuvj444p" ? 200 : 320, height = format == "yuvj444p" ? 150 : 240;
  for (int32_t i = 0; i < kFrames; ++i)
    WritePpm(dir_.File("card" + std::to_string(i) + ".ppm"), SmoothCard(width, height, i), width,
             height);
  const std::string movie = dir_.File("movie.mjpg");
  ASSERT_TRUE(Ffmpeg("-framerate 10 -i " + dir_.File("card%d.ppm") +
                     " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.6 -ac 2"
                     " -c:v mjpeg -pix_fmt " +
                     format + " -q:v 2 -c:a pcm_s16le -f smjpeg " + movie));
  ASSERT_TRUE(Ffmpeg("-i " + movie +
                     " -map 0:v -sws_flags bilinear+full_chroma_int+accurate_rnd -f rawvideo"
                     " -pix_fmt rgb24 " +
                     dir_.File("frames.rgb")));
  ASSERT_TRUE(Ffmpeg("-i " + movie + " -map 0:a -f s16le " + dir_.File("sound.raw")));
  const std::string frames = ReadFile(dir_.File("frames.rgb"));
  const std::string sound = ReadFile(dir_.File("sound.raw"));
  const size_t frameBytes = size_t(width) * size_t(height) * 3;
  ASSERT_EQ(frames.size(), frameBytes * kFrames);

  SmjpegDecoder decoder;
  ASSERT_EQ(decoder.Open(movie.c_str()), 0) << decoder.ErrorText();
  EXPECT_EQ(decoder.Width(), width);
  EXPECT_EQ(decoder.Height(), height);
  CapturedFrames shown(decoder);
  decoder.Start(0);
  while (!decoder.Done()) decoder.Advance(1, 1);
  ASSERT_EQ(shown.frames().size(), size_t(kFrames));
  for (int32_t i = 0; i < kFrames; ++i) {
    const auto* theirs = reinterpret_cast<const uint8_t*>(frames.data()) + frameBytes * i;
    const Difference d = Compare(shown.frames()[size_t(i)].data(), theirs, frameBytes);
    EXPECT_LT(d.mean, 1.5) << "frame " << i;
    EXPECT_LE(d.worst, 6) << "frame " << i;
  }
  // Ours above ffmpeg's, for a person to compare.
  std::vector<uint8_t> both(frameBytes * 2);
  memcpy(both.data(), shown.frames()[3].data(), frameBytes);
  memcpy(both.data() + frameBytes, frames.data() + frameBytes * 3, frameBytes);
  WriteTestPicture("smjpeg_ffmpeg_" + format + "_ours_over_ffmpegs",
                   Rgb565(both.data(), both.size() / 3), width, height * 2);

  // "NONE" sound is ffmpeg's little-endian PCM, which this host stores unchanged.
  std::string heard(sound.size() + 16, '\x7F');
  decoder.ReadAudio(reinterpret_cast<uint8_t*>(heard.data()), int32_t(heard.size()));
  EXPECT_EQ(heard.substr(0, sound.size()), sound);
  EXPECT_EQ(heard.substr(sound.size()), std::string(16, '\x7F')) << "nothing past the sound";
}

INSTANTIATE_TEST_SUITE_P(Subsampling, SmjpegBesideFfmpeg,
                         ::testing::Values("yuvj420p", "yuvj444p"));

TEST(SmjpegApcmBesideFfmpeg, FfmpegHearsOurApcmSoundAsWeDo) {
  REQUIRE_FFMPEG();
  TempDir dir;
  // Three chunks of a rising sweep, stereo with the right side inverted, each chunk carrying the
  // encoder's state on.
  std::vector<int16_t> sweep;
  for (int32_t i = 0; i < 3 * 2048; ++i) {
    const double t = i / 22050.0;
    const int16_t v = int16_t(12000 * std::sin(2 * M_PI * (200 + 2000 * t) * t));
    sweep.push_back(v);
    sweep.push_back(int16_t(-v));
  }
  SmjpegWriter w;
  w.Video(64, 48).Sound(22050, 16, 2, "APCM").Picture(0, TestCard(64, 48, 0));
  for (int32_t c = 0; c < 3; ++c)
    w.Samples(uint32_t(c * 93), std::vector<int16_t>(sweep.begin() + int64_t(c) * 4096,
                                                     sweep.begin() + int64_t(c + 1) * 4096));
  const std::string movie = dir.File("apcm.mjpg");
  WriteMovieFile(movie, w.Bytes());
  ASSERT_TRUE(Ffmpeg("-i " + movie + " -map 0:a -f s16le " + dir.File("sound.raw")));
  const std::string theirs = ReadFile(dir.File("sound.raw"));

  SmjpegDecoder decoder;
  ASSERT_EQ(decoder.Open(movie.c_str()), 0) << decoder.ErrorText();
  CapturedFrames shown(decoder);
  decoder.Start(0);
  while (!decoder.Done()) decoder.Advance(1, 1);
  std::string ours(sweep.size() * 2, '\0');
  decoder.ReadAudio(reinterpret_cast<uint8_t*>(ours.data()), int32_t(ours.size()));
  ASSERT_EQ(theirs.size(), ours.size());
  EXPECT_EQ(theirs, ours);
}

}  // namespace
