#include "tests/support/scripted_game_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

bool NearRgb(ShotRgb a, ShotRgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string DescribeRgb(ShotRgb p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

bool Screenshot::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  const std::string text = data.str();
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

// The file's rows run bottom-up.
ShotRgb Screenshot::At(int x, int y) const {
  const size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
  return {bytes[at + 2], bytes[at + 1], bytes[at]};
}

std::string Screenshot::Region(int x, int y, int w, int h) const {
  std::string region;
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) {
      const ShotRgb p = At(column, row);
      region += char(p.r), region += char(p.g), region += char(p.b);
    }
  return region;
}

int Screenshot::Count(int x, int y, int w, int h, ShotRgb colour, int tolerance) const {
  int count = 0;
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
      count += NearRgb(At(column, row), colour, tolerance) ? 1 : 0;
  return count;
}

namespace {

std::filesystem::path BuildFolder() {
  return std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path();
}

}  // namespace

std::string ScriptedGamePath() {
  return (BuildFolder() / "tests" / "quarnel_scripted_game").string();
}

std::string SampleDataPath() { return (BuildFolder() / "sample-data").string(); }

void CopySampleDataWithoutMovies(const std::string& folder) {
  std::filesystem::copy(SampleDataPath(), folder, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(std::filesystem::path(folder) / "avi");
  std::filesystem::remove(std::filesystem::path(folder) / "game.log");
}

int RunScriptedGame(const std::string& folder, const std::vector<std::string>& words,
                    const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string game = ScriptedGamePath();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(99);
    if (freopen("stderr.txt", "w", stderr) == nullptr) _exit(98);
    if (freopen("stdout.txt", "w", stdout) == nullptr) _exit(98);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUARNEL_SCRIPTED_INPUT", input.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(game.c_str(), argv.data());
    _exit(97);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ScreenshotNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lines end in CR LF.
std::string SavedField(const std::string& save, const std::string& object,
                       const std::string& field) {
  std::string text = save;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  const size_t named = text.find("\nname: " + object + "\nid: ");
  if (named == std::string::npos) return "?";
  const size_t idAt = text.find("id: ", named + 1);
  const std::string idLine = text.substr(idAt, text.find('\n', idAt) - idAt);
  const size_t record = text.find("\n" + idLine + "\n", text.find("\n\n"));
  if (record == std::string::npos) return "?";
  const size_t at = text.find("\n" + field + "=", record);
  if (at == std::string::npos || at > text.find("\nid: ", record + 1)) return "?";
  const size_t value = at + field.size() + 2;
  return text.substr(value, text.find('\n', value) - value);
}
