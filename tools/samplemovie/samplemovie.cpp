// Writes the sample movies: samplemovie LIST OUTPUT_FOLDER reads the list (data/sample/avi/
// movies.txt: name, seconds, music figure, title) and makes OUTPUT_FOLDER/avi/NAME.mjpg for
// each: a title card in the game's built-in font over a drifting gradient, fading in and out,
// with title music synthesised here, in SMJPEG with IMA ADPCM sound, as the movie player takes
// it. Nothing is read but the list, so no picture or sound files are kept.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/font.h"
#include "tests/support/smjpeg_writer.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 240;
constexpr int32_t kFramesPerSecond = 15;
constexpr int32_t kRate = 22050;
constexpr int32_t kChunkFrames = 1024;  // sound frames of a chunk: 1032 bytes of APCM
constexpr int32_t kGlyphScaleX = 4;     // the screen shows movie rows doubled, so 4 x 2 here
constexpr int32_t kGlyphScaleY = 2;     // looks square
constexpr double kFadeSeconds = 0.5;
constexpr double kLoudness = 0.35;

struct Movie {
  std::string name;
  double seconds = 0;
  std::string music;
  std::vector<std::string> lines;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

bool ReadList(const std::string& path, std::vector<Movie>* movies) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Movie movie;
    fields >> movie.name >> movie.seconds >> movie.music;
    std::string title;
    std::getline(fields >> std::ws, title);
    movie.lines = Split(title, '|');
    if (movie.name.empty() || movie.seconds <= 0) return false;
    for (const std::string& text : movie.lines)
      if (int32_t(text.size()) * BuiltinFont()->GlyphWidth('A') * kGlyphScaleX > kWidth) {
        fprintf(stderr, "samplemovie: the title line \"%s\" is wider than the picture\n",
                text.c_str());
        return false;
      }
    movies->push_back(movie);
  }
  return true;
}

// The background at time t: a vertical gradient whose colours drift, and a light band sweeping
// across.
void Background(double t, double seconds, std::vector<uint8_t>& rgb) {
  const double band = std::fmod(t / seconds * 1.4, 1.4) - 0.2;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const double v = double(y) / kHeight, u = double(x) / kWidth;
      const double light = 40.0 * std::exp(-std::pow((u - band) * 6.0, 2));
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      p[0] = uint8_t(std::clamp(20 + 60 * v + 30 * std::sin(t * 0.7) + light, 0.0, 255.0));
      p[1] = uint8_t(std::clamp(15 + 40 * (1 - v) + light, 0.0, 255.0));
      p[2] = uint8_t(std::clamp(70 + 90 * (1 - v) + 30 * std::cos(t * 0.5) + light, 0.0, 255.0));
    }
}

// The title centred, one glyph cell every 6 x 8 built-in pixels scaled; a dark shadow under
// each lit pixel.
void Title(const std::vector<std::string>& lines, std::vector<uint8_t>& rgb) {
  const KanwaFont* font = BuiltinFont();
  const int32_t cellWidth = font->GlyphWidth('A') * kGlyphScaleX;
  const int32_t lineHeight = (font->LineHeight() + 4) * kGlyphScaleY;
  const int32_t top = (kHeight - lineHeight * int32_t(lines.size())) / 2;
  for (int32_t pass = 0; pass < 2; ++pass)
    for (size_t l = 0; l < lines.size(); ++l) {
      const int32_t left = (kWidth - cellWidth * int32_t(lines[l].size())) / 2;
      for (size_t c = 0; c < lines[l].size(); ++c) {
        const KanwaImage* glyph = font->glyphs[uint8_t(lines[l][c])];
        if (glyph == nullptr) continue;
        for (int32_t gy = 0; gy < glyph->height; ++gy)
          for (int32_t gx = 0; gx < glyph->width; ++gx) {
            if (glyph->Pixels()[gy * glyph->width + gx] == uint8_t(glyph->key)) continue;
            const int32_t shadow = pass == 0 ? 2 : 0;
            for (int32_t sy = 0; sy < kGlyphScaleY; ++sy)
              for (int32_t sx = 0; sx < kGlyphScaleX; ++sx) {
                const int32_t x = left + int32_t(c) * cellWidth + gx * kGlyphScaleX + sx + shadow;
                const int32_t y =
                    top + int32_t(l) * lineHeight + gy * kGlyphScaleY + sy + shadow / 2;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                const uint8_t ink[3] = {255, 236, 170};
                for (int32_t k = 0; k < 3; ++k) p[k] = pass == 0 ? uint8_t(p[k] / 4) : ink[k];
              }
          }
      }
    }
}

double Fade(double t, double seconds) {
  return std::clamp(std::min(t, seconds - t) / kFadeSeconds, 0.0, 1.0);
}

std::vector<uint8_t> Picture(const Movie& movie, int32_t frame) {
  const double t = double(frame) / kFramesPerSecond;
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  Background(t, movie.seconds, rgb);
  Title(movie.lines, rgb);
  const double fade = Fade(t, movie.seconds);
  for (uint8_t& byte : rgb) byte = uint8_t(byte * fade);
  return rgb;
}

// A note: a few partials under an envelope that rises in 20 ms and dies away by `decay`.
double Note(double t, double hertz, double decay, const std::vector<double>& partials) {
  if (t < 0) return 0;
  double v = 0, weight = 1;
  for (double partial : partials) {
    v += weight * std::sin(2 * M_PI * hertz * partial * t);
    weight *= 0.5;
  }
  return v * std::min(1.0, t / 0.02) * std::exp(-t / decay) / 1.9;
}

// The title music: one figure per movie, left and right a little apart.
std::function<double(double, int32_t)> Music(const std::string& figure) {
  if (figure == "rise")
    return [](double t, int32_t side) {
      const double hertz = 220 * std::pow(2.0, t / 1.2);
      return std::sin(2 * M_PI * hertz * t * (side == 0 ? 1.0 : 1.003)) * std::min(1.0, t * 2);
    };
  if (figure == "bell")
    return [](double t, int32_t side) {
      return Note(t - 0.1, 392, 0.9, {1, 2.76, 5.4}) +
             Note(t - 0.8, side ? 523 : 494, 0.9, {1, 2.76});
    };
  if (figure == "fanfare")
    return [](double t, int32_t) {
      const double notes[] = {262, 330, 392, 523};
      double v = 0;
      for (int32_t i = 0; i < 4; ++i) v += Note(t - 0.3 * i, notes[i], 0.5, {1, 2, 3});
      return v;
    };
  // "pad": a slow minor chord with a little tremolo.
  return [](double t, int32_t side) {
    const double chord[] = {220, 261.63, 329.63};
    double v = 0;
    for (double hertz : chord) v += std::sin(2 * M_PI * hertz * (side ? 1.002 : 1.0) * t);
    return v / 3 * (0.8 + 0.2 * std::sin(2 * M_PI * 0.5 * t)) * std::min(1.0, t);
  };
}

std::vector<int16_t> Sound(const Movie& movie, int64_t first, int64_t count) {
  const auto music = Music(movie.music);
  std::vector<int16_t> samples;
  for (int64_t i = first; i < first + count; ++i) {
    const double t = double(i) / kRate;
    for (int32_t side = 0; side < 2; ++side) {
      const double v = kLoudness * Fade(t, movie.seconds) * music(t, side);
      samples.push_back(int16_t(std::clamp(v, -1.0, 1.0) * 32767));
    }
  }
  return samples;
}

std::string MakeMovie(const Movie& movie) {
  const int32_t frames = int32_t(movie.seconds * kFramesPerSecond);
  const int64_t soundFrames = int64_t(movie.seconds * kRate);
  SmjpegWriter w;
  w.LengthMs(uint32_t(movie.seconds * 1000)).Video(kWidth, kHeight, uint32_t(frames));
  w.Sound(kRate, 16, 2, "APCM");
  // Chunks in the order of their stamps, sound first where they tie.
  int64_t sound = 0;
  for (int32_t frame = 0; frame < frames; ++frame) {
    const uint32_t ms = uint32_t(int64_t(frame) * 1000 / kFramesPerSecond);
    for (; sound < soundFrames && sound * 1000 / kRate <= ms; sound += kChunkFrames)
      w.Samples(uint32_t(sound * 1000 / kRate),
                Sound(movie, sound, std::min<int64_t>(kChunkFrames, soundFrames - sound)));
    w.Picture(ms, Picture(movie, frame), 85);
  }
  for (; sound < soundFrames; sound += kChunkFrames)
    w.Samples(uint32_t(sound * 1000 / kRate),
              Sound(movie, sound, std::min<int64_t>(kChunkFrames, soundFrames - sound)));
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s LIST OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::vector<Movie> movies;
  if (!ReadList(argv[1], &movies)) {
    fprintf(stderr, "samplemovie: cannot read the list %s\n", argv[1]);
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[2]) / "avi";
  std::filesystem::create_directories(folder);
  for (const Movie& movie : movies) {
    const std::string bytes = MakeMovie(movie);
    std::ofstream out(folder / (movie.name + ".mjpg"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      fprintf(stderr, "samplemovie: cannot write %s\n", movie.name.c_str());
      return 1;
    }
  }
  return 0;
}
