// The sample locations in the running game, reached as the README says: the debug word on the
// command line, F11 for the console, "level sample" (or "level arena"), Enter, F11 again. The
// game runs on a copy of the sample data under SDL's offscreen driver with each renderer; F8
// screenshots taken a moment apart show the background with both flags waving, and the combat
// yard before and after its grid is shown with tab.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

const std::filesystem::path kBuild = std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
const std::string kGame = (kBuild / "tests" / "quarnel_scripted_game").string();
const std::filesystem::path kSampleData = kBuild / "sample-data";

// Raw keys of the input layer's table.
constexpr const char* kF11 = "0x4b";
constexpr const char* kEnter = "0x44";
constexpr const char* kF8 = "0x57";
constexpr const char* kTab = "0x42";

struct Rgb {
  int r, g, b;
};

struct Bmp {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  size_t offset = 0, stride = 0;
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::string text = data.str();
    bytes.assign(text.begin(), text.end());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    auto u32 = [&](size_t at) {
      return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
             uint32_t(bytes[at + 3]) << 24;
    };
    offset = u32(10);
    width = int(int32_t(u32(18)));
    height = int(int32_t(u32(22)));
    if (bytes[28] != 24 || width <= 0 || height <= 0) return false;
    stride = (size_t(width) * 3 + 3) & ~size_t(3);
    return offset + stride * size_t(height) <= bytes.size();
  }
  // Top-down coordinates; the file's rows run bottom-up.
  Rgb At(int x, int y) const {
    size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
  // The pixels of a rectangle as one text, for comparing two shots.
  std::string Region(int x, int y, int w, int h) const {
    std::string region;
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column) {
        Rgb p = At(column, row);
        region += char(p.r), region += char(p.g), region += char(p.b);
      }
    return region;
  }
};

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Rgb p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// Exit code, or -1 when it did not end by itself.
int RunGame(const std::string& folder, const std::vector<std::string>& words,
            const std::string& input) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(99);
    if (freopen("stderr.txt", "w", stderr) == nullptr) _exit(98);
    if (freopen("stdout.txt", "w", stdout) == nullptr) _exit(98);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUARNEL_SCRIPTED_INPUT", input.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(kGame.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(kGame.c_str(), argv.data());
    _exit(97);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The look of the pictures, kept beside the other tests' pictures.
void KeepPicture(const std::string& from, const std::string& name) {
  std::filesystem::copy_file(from, TestPicturesFolder() / name,
                             std::filesystem::copy_options::overwrite_existing);
}

class SampleLocationProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kGame.c_str(), X_OK) != 0) GTEST_SKIP() << "not built: " << kGame;
    if (!std::filesystem::exists(kSampleData / ".built"))
      GTEST_SKIP() << "the sample data is not built: " << kSampleData;
  }
};

TEST_F(SampleLocationProgram, TheConsolesLevelCommandShowsTheAnimatedSampleOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    // The console closes once the level has loaded (the texture clean-up ends the loading):
    // keys pressed during a load are dropped with it. The shots wait out the fade-in.
    std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                        ";text level sample;key " + kEnter + ";log TxtMan - cleanup;key " + kF11 +
                        ";settle 50 10";
    for (int shot = 0; shot < 4; ++shot) input += std::string(";key ") + kF8 + ";sleep 230";
    input += ";quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));

    // The shots in their order (numbering goes on after any already there).
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << renderer;
    std::vector<Bmp> shots(4);
    for (int shot = 0; shot < 4; ++shot) {
      ASSERT_TRUE(shots[shot].Load(names[shot])) << renderer << " " << names[shot];
      ASSERT_EQ(shots[shot].width, 640);
      KeepPicture(names[shot],
                  std::string("sample_location_") + renderer + "_" + std::to_string(shot) + ".bmp");
    }
    const Bmp& first = shots[0];
    // The background at scroll (0, 0): the sky, the brick wall and the dark gate, which the
    // gate's door (an active animation, shut for its first four seconds) covers but for its
    // last column.
    EXPECT_TRUE(Near(first.At(50, 10), {92, 142, 220}, 12))
        << renderer << " " << Describe(first.At(50, 10));
    EXPECT_TRUE(Near(first.At(539, 200), {40, 30, 20}, 12)) << Describe(first.At(539, 200));
    EXPECT_TRUE(Near(first.At(470, 200), {168, 96, 56}, 12)) << Describe(first.At(470, 200));
    // The flags' poles (the frames' first two columns) in front of the sky.
    for (int x : {300, 580})
      EXPECT_TRUE(Near(first.At(x, 110), {60, 40, 20}, 12))
          << renderer << " " << x << " " << Describe(first.At(x, 110));
    // The cloth waves: some shots differ there, while the sky beside it stays.
    int changes = 0;
    for (int shot = 1; shot < 4; ++shot) {
      if (shots[shot].Region(302, 100, 22, 20) != shots[shot - 1].Region(302, 100, 22, 20))
        ++changes;
      EXPECT_EQ(shots[shot].Region(100, 20, 40, 40), first.Region(100, 20, 40, 40));
    }
    EXPECT_GE(changes, 1) << renderer;
  }
}

// The combat location loads as a combat level: its grid is hidden at first and "tab" shows it
// over the flagstones, growing until every edge is drawn.
TEST_F(SampleLocationProgram, TheCombatLocationShowsItsGridOnTabOnBothRenderers) {
  for (const char* renderer : {"sw", "gl"}) {
    TempDir folder;
    std::filesystem::copy(kSampleData, folder.path(), std::filesystem::copy_options::recursive);
    std::string input = std::string("log Main loop started;sleep 500;key ") + kF11 +
                        ";text level arena;key " + kEnter + ";log TxtMan - cleanup;key " + kF11 +
                        ";settle 50 10;key " + kF8 + ";sleep 300;key " + kTab + ";sleep 1500;key " +
                        kF8 + ";sleep 300;quit";
    int code = RunGame(folder.path(), {renderer, "tolb318459"}, input);
    ASSERT_EQ(code, 0) << renderer << ": " << ReadWholeFile(folder.File("stderr.txt"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << renderer;
    Bmp hidden, shown;
    ASSERT_TRUE(hidden.Load(names[0]));
    ASSERT_TRUE(shown.Load(names[1]));
    KeepPicture(names[0], std::string("combat_location_") + renderer + "_hidden.bmp");
    KeepPicture(names[1], std::string("combat_location_") + renderer + "_grid.bmp");
    // The grid (arena.cm: 8 x 7 cells of 40 laid square to the screen) starts at (160, 200);
    // a column is 40 pixels wide, a row 28 high. Along its lines the picture turns green; the
    // insides of the cells stay as they were.
    int greener = 0, samples = 0;
    for (int line = 0; line <= 8; ++line)
      for (int y = 205; y < 390; y += 5) {
        ++samples;
        Rgb before = hidden.At(160 + 40 * line, y), after = shown.At(160 + 40 * line, y);
        if (after.g > before.g + 40) ++greener;
      }
    EXPECT_GT(greener, samples * 3 / 4) << renderer << " " << greener << " of " << samples;
    for (int col = 0; col < 8; col += 2)
      for (int row = 0; row < 7; row += 3) {
        int x = 180 + 40 * col, y = 214 + 28 * row;
        if (row == 3 && col == 6) continue;  // the monster stands there
        EXPECT_TRUE(Near(shown.At(x, y), hidden.At(x, y), 8))
            << renderer << " " << x << "," << y << " " << Describe(shown.At(x, y));
      }
    // Outside the grid nothing changes.
    EXPECT_EQ(shown.Region(0, 0, 640, 150), hidden.Region(0, 0, 640, 150)) << renderer;
  }
}

}  // namespace
