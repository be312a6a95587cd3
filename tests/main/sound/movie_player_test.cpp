// The movie player: the path it makes of a name, the placement and the even-line picture, and
// whole movies played on the display of either renderer (SDL's offscreen driver), their last
// picture read back from the window at chosen pixels, their sound found in what SDL's disk
// driver wrote, interrupted by the window's messages, and each failure path.
#include "main/sound/movie_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/rdzen/message_procs.h"
#include "core/startup_globals.h"
#include "main/sound/music_player.h"
#include "main/sound/sound_effects.h"
#include "main/sound/sound_task.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/presentation_stats.h"
#include "platform/screen_readback.h"
#include "renderapi/render_system.h"
#include "tests/support/gl_display.h"
#include "tests/support/movie_capture.h"
#include "tests/support/smjpeg_writer.h"
#include "tests/support/sound_output.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int32_t kMovieWidth = 320;
constexpr int32_t kMovieHeight = 240;
constexpr double kToneAmplitude = 0.4;

TEST(MoviePath, IsTheNameUnderAviWithMjpgForAvi) {
  struct Case {
    std::string name;
    std::string path;  // empty: refused
  };
  // "avi/" and 251 characters fill the room of 255; ".avi" grows by one as ".mjpg".
  const Case cases[] = {
      {"intro.avi", "avi/intro.mjpg"},
      {"INTRO.MJPG", "avi/intro.mjpg"},
      {"clip", "avi/clip"},
      {"Logo1.AVI", "avi/logo1.mjpg"},
      {"two.avi.avi", "avi/two.mjpg"},
      {"movie.avix", "avi/movie.mjpg"},
      {std::string(251, 'a'), "avi/" + std::string(251, 'a')},
      {std::string(246, 'b') + ".avi", "avi/" + std::string(246, 'b') + ".mjpg"},
      {std::string(252, 'a'), ""},
      {std::string(247, 'b') + ".avi", ""},
      {"../settings.ini", ""},
      {"intro/../x", ""},
      {"sub\\intro.avi", ""},
      {"c:intro.avi", ""},
      {"..", ""},
      {"/etc/passwd", ""},
  };
  for (const Case& c : cases) {
    char path[kMoviePathRoom] = {};
    const bool made = MoviePath(c.name.c_str(), path);
    EXPECT_EQ(made, !c.path.empty()) << c.name;
    if (made) {
      EXPECT_EQ(std::string(path), c.path);
    }
  }
}

TEST(MoviePlacement, FollowsTheDisplaySizeAndCompositing) {
  struct Case {
    int32_t displayWidth, displayHeight, movieWidth, movieHeight;
    bool canComposite;
    MoviePlacement expected;
  };
  const Case cases[] = {
      {640, 480, 320, 240, false, {1.0f, 65536, 160, 0, false}},
      {640, 480, 320, 240, true, {1.0f, 65536, 160, 0, false}},
      {1280, 1024, 320, 240, true, {2.0f, 131072, 320, 32, true}},
      {1280, 1024, 320, 240, false, {2.0f, 131072, 480, 272, false}},
      // In single precision 600 x 0.0020833334 and 720 x 0.0020833334 lie a hair above 1.25
      // and 1.5, so the halves truncate one lower than 200, 32 and 24 (a half of -0.00003 to 0).
      {800, 600, 320, 240, true, {1.25f, 81920, 199, 0, true}},
      {1024, 768, 640, 240, true, {1.5f, 98304, 31, 23, true}},
      // Taller than 320 lines: the offsets assume twice the height, as the picture is laid out.
      {640, 480, 640, 480, false, {1.0f, 65536, 0, -240, false}},
      {640, 480, 321, 241, false, {1.0f, 65536, 159, -1, false}},
  };
  for (const Case& c : cases) {
    const MoviePlacement p =
        PlaceMovie(c.displayWidth, c.displayHeight, c.movieWidth, c.movieHeight, c.canComposite);
    const std::string what = std::to_string(c.displayWidth) + "x" +
                             std::to_string(c.displayHeight) + (c.canComposite ? " c" : "");
    EXPECT_FLOAT_EQ(p.scale, c.expected.scale) << what;
    EXPECT_EQ(p.fixedScale, c.expected.fixedScale) << what;
    EXPECT_EQ(p.offsetX, c.expected.offsetX) << what;
    EXPECT_EQ(p.offsetY, c.expected.offsetY) << what;
    EXPECT_EQ(p.composite, c.expected.composite) << what;
  }
}

TEST(MovieRowOfLine, SpacesRowsOnEvenLines) {
  struct Case {
    int32_t height, line, row;
  };
  const Case cases[] = {
      {240, 0, 0},     {240, 2, 1},    {240, 478, 239}, {240, 1, -1},     {240, 479, -1},
      {100, 198, 99},  {100, 200, -1}, {320, 478, 239}, {320, 480, -1},   {321, 2, 2},
      {321, 320, 320}, {321, 322, -1}, {480, 478, 478}, {2048, 478, 478}, {240, -2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MovieRowOfLine(c.line, c.height), c.row) << c.height << " lines, line " << c.line;
}

struct Rgb {
  int r, g, b;
};

// Four flat quadrants; the bottom right one's grey tells the frames apart.
Rgb QuadrantColour(int32_t frame, int32_t x, int32_t y) {
  if (y < kMovieHeight / 2) return x < kMovieWidth / 2 ? Rgb{200, 40, 40} : Rgb{40, 200, 40};
  if (x < kMovieWidth / 2) return {40, 40, 200};
  const int grey = 40 + 20 * frame;
  return {grey, grey, grey};
}

std::vector<uint8_t> Quadrants(int32_t frame) {
  std::vector<uint8_t> rgb(size_t(kMovieWidth) * kMovieHeight * 3);
  for (int32_t y = 0; y < kMovieHeight; ++y)
    for (int32_t x = 0; x < kMovieWidth; ++x) {
      const Rgb c = QuadrantColour(frame, x, y);
      uint8_t* p = &rgb[(size_t(y) * kMovieWidth + x) * 3];
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
    }
  return rgb;
}

// A movie of `frames` pictures `frameMs` apart, with a 440 Hz tone in APCM under them.
SmjpegWriter QuadrantMovie(int32_t frames, int32_t frameMs, bool sound) {
  SmjpegWriter w;
  w.Video(kMovieWidth, kMovieHeight, uint32_t(frames));
  if (sound) w.Sound(22050, 16, 2, "APCM");
  int64_t sample = 0;
  for (int32_t f = 0; f < frames; ++f) {
    const uint32_t ms = uint32_t(f * frameMs);
    if (sound) {
      std::vector<int16_t> samples;
      const int64_t until = int64_t(f + 1) * frameMs * 22050 / 1000;
      for (; sample < until; ++sample) {
        const int16_t v =
            int16_t(kToneAmplitude * 32767 * std::sin(2 * M_PI * 440 * double(sample) / 22050.0));
        samples.push_back(v);
        samples.push_back(v);
      }
      w.Samples(ms, samples);
    }
    w.Picture(ms, Quadrants(f), 95);
  }
  return w;
}

class MoviePlayerTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    std::filesystem::create_directory("avi");
  }
  void TearDown() override {
    DisplayTest::TearDown();
    std::filesystem::current_path(previous_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  static void WriteMovie(const std::string& name, const SmjpegWriter& w) {
    WriteMovieFile("avi/" + name, w.Bytes());
  }
  // What the window shows, width x height pixels of 3 bytes.
  static std::vector<uint8_t> Shown(int32_t width = kScreenWidth, int32_t height = kScreenHeight) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    EXPECT_TRUE(ReadShownRgb(GameWindow(), rgb.data(), width, height));
    return rgb;
  }
  static void Keep(const std::string& name, const std::vector<uint8_t>& rgb, int32_t width,
                   int32_t height) {
    std::vector<uint16_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] =
          uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
    WriteTestPicture(name, pixels, width, height);
  }

  TempDir dir_;
  std::filesystem::path previous_;
};

Rgb PixelAt(const std::vector<uint8_t>& rgb, int32_t width, int32_t x, int32_t y) {
  const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 8) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.r << "," << got.g << "," << got.b << " not " << want.r
                                       << "," << want.g << "," << want.b;
}

class MoviePlayerOnRenderer : public MoviePlayerTest,
                              public ::testing::WithParamInterface<int32_t> {};

// The last frame stays in the window: row r of the 320 x 240 movie on line 2r from x 160, odd
// lines and the sides black; the tone plays from the disk driver's output, centred, at 440 Hz.
TEST_P(MoviePlayerOnRenderer, ShowsTheMovieAtItsPlaceWithItsSound) {
  const int32_t renderer = GetParam();
  const std::string output = dir_.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  Start(renderer);
  if (renderer == 1) REQUIRE_GL_PATH();
  ASSERT_EQ(StartSoundTask(), 1);
  const int32_t rate = SoundOutputRate();
  constexpr int32_t kFrames = 10;
  WriteMovie("quadrants.mjpg", QuadrantMovie(kFrames, 100, true));
  ResetPresentationStats();
  EXPECT_EQ(PlayMovie("Quadrants.AVI", 1, 2, 3), 0);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, kFrames);
  StopSoundTask();

  const std::vector<uint8_t> shown = Shown();
  Keep(std::string("movie_last_frame_") + (renderer == 0 ? "sw" : "gl"), shown, kScreenWidth,
       kScreenHeight);
  struct Point {
    int32_t movieX, movieY;
  };
  for (Point p : {Point{80, 60}, Point{240, 60}, Point{80, 180}, Point{240, 180}, Point{10, 3},
                  Point{310, 236}}) {
    const int32_t x = 160 + p.movieX, y = 2 * p.movieY;
    EXPECT_TRUE(
        Near(PixelAt(shown, kScreenWidth, x, y), QuadrantColour(kFrames - 1, p.movieX, p.movieY)))
        << "movie " << p.movieX << "," << p.movieY << " at " << x << "," << y;
    EXPECT_TRUE(Near(PixelAt(shown, kScreenWidth, x, y + 1), {0, 0, 0}, 0)) << "line " << y + 1;
  }
  for (int32_t x : {0, 159, 480, 639})
    for (int32_t y : {0, 100, 478})
      EXPECT_TRUE(Near(PixelAt(shown, kScreenWidth, x, y), {0, 0, 0}, 0)) << x << "," << y;

  const PlayedSound played = ReadDiskOutput(output, rate);
  const int64_t onset = FindOnset(played, 0);
  ASSERT_GE(onset, 0) << "no sound in the disk output";
  const int64_t span = played.FramesOf(0.5);
  ASSERT_LT(onset + span, played.Frames());
  EXPECT_NEAR(PitchOf(played, onset + played.FramesOf(0.05), span), 440, 5);
  const SoundLevels levels = LevelsOf(played, onset + played.FramesOf(0.05), span);
  EXPECT_NEAR(Balance(levels), 0.5, 0.02);
  EXPECT_NEAR(levels.left, kToneAmplitude * 32767 / std::sqrt(2.0), 0.1 * 32767 * kToneAmplitude);
}

INSTANTIATE_TEST_SUITE_P(Renderers, MoviePlayerOnRenderer, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Software" : "GL"; });

// A display of another size that composites shows the picture doubled (1280 x 1024: scale 2)
// at (320, 32). Only GL opens other sizes (the software display is 640 x 480), and the
// platform's display never composites, so the test sets the flag as such a display reports it.
TEST_F(MoviePlayerTest, ScalesThePictureOnADisplayThatComposites) {
  OfferOneDisplayMode(1280, 1024);
  Start(1);
  REQUIRE_GL_PATH();
  HardwareCompositing = 1;
  WriteMovie("big.mjpg", QuadrantMovie(2, 50, false));
  PlayMovie("big.avi", 0, 0, 0);
  const std::vector<uint8_t> shown = Shown(1280, 1024);
  Keep("movie_composited_gl", shown, 1280, 1024);
  struct Point {
    int32_t movieX, movieY;
  };
  for (Point p : {Point{80, 60}, Point{240, 60}, Point{80, 180}, Point{240, 180}}) {
    // Picture line 2y, doubled: window rows 32 + 4y and the next; the odd line's rows black.
    const int32_t x = 320 + 2 * p.movieX, y = 32 + 4 * p.movieY;
    const Rgb want = QuadrantColour(1, p.movieX, p.movieY);
    EXPECT_TRUE(Near(PixelAt(shown, 1280, x, y), want)) << x << "," << y;
    EXPECT_TRUE(Near(PixelAt(shown, 1280, x + 1, y + 1), want)) << x + 1 << "," << y + 1;
    EXPECT_TRUE(Near(PixelAt(shown, 1280, x, y + 2), {0, 0, 0}, 0)) << x << "," << y + 2;
  }
  for (Point p : {Point{319, 300}, Point{961, 300}, Point{600, 31}, Point{600, 1000}})
    EXPECT_TRUE(Near(PixelAt(shown, 1280, p.movieX, p.movieY), {0, 0, 0}, 0))
        << p.movieX << "," << p.movieY;
}

// The window's messages while the movie plays: presses and the close end it after the frame
// they came with; releases, typed text and moves do not. Only the system's quit is posted again.
TEST_F(MoviePlayerTest, PressesAndTheCloseInterruptIt) {
  Start(0);
  constexpr int32_t kFrames = 5;
  WriteMovie("short.mjpg", QuadrantMovie(kFrames, 40, false));
  struct Case {
    const char* what;
    uint32_t messageClass;
    uint16_t code;
    int32_t framesShown;
    bool quitPostedAgain;
  };
  const Case cases[] = {
      {"a key pressed", IDCMP_RAWKEY, 0x40, 1, false},
      {"a key released", IDCMP_RAWKEY, 0x40 | IECODE_UP_PREFIX, kFrames, false},
      {"typed text", IDCMP_RAWKEY, kTypedTextRawKey, kFrames, false},
      {"the left button pressed", IDCMP_MOUSEBUTTONS, SELECTDOWN, 1, false},
      {"the right button released", IDCMP_MOUSEBUTTONS, MENUDOWN | IECODE_UP_PREFIX, kFrames,
       false},
      {"the pointer moved", IDCMP_MOUSEMOVE, 0, kFrames, false},
      {"the window's close gadget", IDCMP_CLOSEWINDOW, 0, 1, false},
      {"the system's quit", IDCMP_CLOSEWINDOW, kCloseFromSystem, 1, true},
  };
  for (const Case& c : cases) {
    IntuiMessage message = {};
    message.messageClass = c.messageClass;
    message.code = c.code;
    PushWindowMessage(message);
    ResetPresentationStats();
    PlayMovie("short.avi", 0, 0, 0);
    EXPECT_EQ(GetPresentationStats().bitMapBlits, c.framesShown) << c.what;
    bool quit = false;
    IntuiMessage after;
    while (GetWindowMessage(GameWindow(), &after))
      quit = quit || (after.messageClass == IDCMP_CLOSEWINDOW && after.code == kCloseFromSystem);
    EXPECT_EQ(quit, c.quitPostedAgain) << c.what;
  }
}

// A movie without pictures decodes its sound as the ring lets it; a key ends it while it waits
// for room, so it never plays to its end.
TEST_F(MoviePlayerTest, AMovieOfSoundAloneEndsOnAKey) {
  const std::string output = dir_.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  Start(0);
  ASSERT_EQ(StartSoundTask(), 1);
  const int32_t rate = SoundOutputRate();
  SmjpegWriter w;
  w.Sound(22050, 16, 2, "APCM");
  std::vector<int16_t> tone;
  for (int32_t i = 0; i < 2048; ++i) {
    const int16_t v = int16_t(8000 * std::sin(2 * M_PI * 440 * i / 22050.0));
    tone.push_back(v), tone.push_back(v);
  }
  for (int32_t chunk = 0; chunk < 200; ++chunk) w.Samples(uint32_t(chunk * 93), tone);  // 18.6 s
  WriteMovie("speech.mjpg", w);
  IntuiMessage key = {};
  key.messageClass = IDCMP_RAWKEY;
  key.code = 0x45;
  PushWindowMessage(key);
  PlayMovie("speech.avi", 0, 0, 0);
  StopSoundTask();
  const PlayedSound played = ReadDiskOutput(output, rate);
  const int64_t onset = FindOnset(played, 0);
  ASSERT_GE(onset, 0);
  // What was in the ring when the key came: about 1.5 s, far less than the movie.
  int64_t last = onset;
  for (int64_t at = onset; at >= 0; at = FindOnset(played, at + 1)) last = at;
  EXPECT_LT(played.SecondsOf(last - onset), 4.0);
}

TEST_F(MoviePlayerTest, PlaysSilentlyWithTheEffectsOff) {
  const std::string output = dir_.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  Start(0);
  ASSERT_EQ(StartSoundTask(), 1);
  const int32_t rate = SoundOutputRate();
  WriteMovie("quiet.mjpg", QuadrantMovie(5, 60, true));
  SoundEffectsEnabled = 0;
  ResetPresentationStats();
  PlayMovie("quiet.avi", 0, 0, 0);
  EXPECT_EQ(GetPresentationStats().bitMapBlits, 5);
  StopSoundTask();
  EXPECT_EQ(FindOnset(ReadDiskOutput(output, rate), 0), -1);
}

TEST_F(MoviePlayerTest, TheFailurePathsShowNothing) {
  struct Case {
    const char* what;
    bool display, enabled;
    const char* name;
    bool musicStopped;
  };
  const Case cases[] = {
      {"no display", false, true, "intro.avi", false},
      {"movies off", true, false, "intro.avi", false},
      {"a refused name", true, true, "../avi/intro.avi", false},
      {"a missing movie", true, true, "missing.avi", true},
      {"a file that is not SMJPEG", true, true, "notes.avi", true},
      {"a movie of an unusable size", true, true, "huge.avi", true},
  };
  WriteMovie("intro.mjpg", QuadrantMovie(2, 40, false));
  WriteMovieFile("avi/notes.mjpg", "some notes, not a movie");
  WriteMovie("huge.mjpg", SmjpegWriter().Video(4096, 4096));
  for (const Case& c : cases) {
    if (c.display) Start(0);
    MoviesEnabled = c.enabled ? 1 : 0;
    strcpy(TheMusicPlayer.slots[0].name, "tune");
    ResetPresentationStats();
    EXPECT_EQ(PlayMovie(c.name, 0, 0, 0), 0) << c.what;
    EXPECT_EQ(GetPresentationStats().bitMapBlits, 0) << c.what;
    EXPECT_EQ(TheMusicPlayer.slots[0].name[0] == '\0', c.musicStopped) << c.what;
    MoviesEnabled = 1;
    if (c.display) CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  }
}

}  // namespace
