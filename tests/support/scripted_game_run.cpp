/*
 * Runs a program as a child process in a data folder, waits for it to end, then helps check what
 * it left behind. RunScriptedGame gives the exit code, Shots loads the folder's pictures in name
 * order, and Bmp gives their pixels for Near and Region comparisons. ExpectSavedFields checks the
 * fields of a save text the caller has already read.
 */
#include "tests/support/scripted_game_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

bool Bmp::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  std::string text = data.str();
  bytes.assign(text.begin(), text.end());
  // A file that cannot be opened reads as empty and fails here too. The 54 bytes cover every
  // header field read below.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  auto u32 = [&](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  offset = u32(10);
  width = int(int32_t(u32(18)));
  height = int(int32_t(u32(22)));
  // A negative height would mean rows stored top-down, which At does not handle.
  if (bytes[28] != 24 || width <= 0 || height <= 0) return false;
  // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
  stride = (size_t(width) * 3 + 3) & ~size_t(3);
  // At relies on this check and does none of its own, so x and y must lie inside the picture.
  return offset + stride * size_t(height) <= bytes.size();
}

Rgb Bmp::At(int x, int y) const {
  // Row 0 of the picture is the last one in the file, and each pixel is stored blue, green, red.
  size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
  return {bytes[at + 2], bytes[at + 1], bytes[at]};
}

std::string Bmp::Region(int x, int y, int w, int h) const {
  std::string region;
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) {
      Rgb p = At(column, row);
      region += char(p.r), region += char(p.g), region += char(p.b);
    }
  return region;
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Rgb p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

int RunScriptedGame(const std::string& game, const std::string& folder,
                    const std::vector<std::string>& words, const std::string& input,
                    const std::string& display,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
  pid_t pid = fork();
  if (pid == 0) {
    // The child leaves with _exit, so it does not run the test process's exit handlers; 97, 98 and
    // 99 tell a failed start from the game's own codes.
    if (chdir(folder.c_str()) != 0) _exit(99);
    if (freopen("stderr.txt", "w", stderr) == nullptr) _exit(98);
    if (freopen("stdout.txt", "w", stdout) == nullptr) _exit(98);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (!display.empty()) {
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("WAYLAND_DISPLAY");
      setenv("DISPLAY", display.c_str(), 1);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps an audio driver already named by the pairs or the inherited environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUARNEL_SCRIPTED_INPUT", input.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Comes after chdir, so a relative `game` path is looked up from `folder`.
    execv(game.c_str(), argv.data());
    _exit(97);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ShotNames(const TempDir& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Bmp> Shots(const TempDir& folder) {
  std::vector<std::string> names = ShotNames(folder);
  std::vector<Bmp> shots(names.size());
  // A picture that fails to load is reported but keeps its place, so indices still match
  // ShotNames.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(shots[i].Load(names[i])) << names[i];
  return shots;
}

void ExpectSavedFields(const std::string& save, const std::vector<SavedFieldValue>& fields,
                       const std::string& label) {
  for (const SavedFieldValue& f : fields)
    EXPECT_EQ(SavedField(save, f.object, f.field), f.value)
        << label << " " << f.object << " " << f.field;
}
