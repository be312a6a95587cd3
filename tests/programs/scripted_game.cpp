// The game itself, with a thread that plays a user's input from the environment variable
// QUARNEL_SCRIPTED_INPUT, for the program tests. The steps are separated by ";":
//   mark       remembers how long game.log is now
//   log TEXT   waits (at most 60 s) until game.log holds TEXT after the mark (or anywhere)
//   sleep MS   waits MS milliseconds
//   key RAW    presses and releases the key of that raw number (0x hex or decimal)
//   down RAW   presses the key and holds it; up RAW releases it
//   text TEXT  types the text
//   move X Y   moves the pointer to (X, Y) of the window
//   click X Y [BUTTON]  moves the pointer to (X, Y) and clicks there (1 left, the default;
//              3 right); rclick X Y clicks the right button
//   wheel N    turns the wheel N notches towards the user (negative: away)
//   settle X Y [W H]  takes screenshots (F8) until the pixel at (X, Y) is lit and the same in
//              two shots in a row (at most 60 s), then deletes them (those taken before stay): a
//              fade or a load has ended. With W and H the whole rectangle from (X, Y) must be
//              the same in both: a scroll has ended (choose a rectangle of the background with
//              edges in it and nothing animated)
//   shown X Y RRGGBB  takes screenshots (F8) until the pixel at (X, Y) is that colour (within 6
//              in each channel; at most 60 s), then deletes them (those taken before stay): a
//              screen or panel has opened or closed
//   still NAME writes the quick save (Ctrl+S, debug mode) until the object's x and y in it
//              are the same in two saves in a row that game.log reports written (at most 150
//              tries): its walk has ended
//   moved NAME writes the quick save as "still" does until the object's x and y differ from
//              those of the first save written (at most 150 tries): its walk has started, so a
//              "still" after it cannot pass before the walk
//   quit       closes the window
// The input goes through the system's event queue, as a user's does.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "main/startup.h"
#include "platform/input_events.h"
#include "platform/sanitizer_program.h"
#include "tests/support/save_text.h"

namespace {

std::string LogText() {
  std::ifstream log("game.log", std::ios::binary);
  std::stringstream bytes;
  bytes << log.rdbuf();
  return bytes.str();
}

// Where the log's text that "log" searches starts.
size_t logMark = 0;

bool LogHolds(const std::string& text) {
  const std::string log = LogText();
  return log.size() > logMark && log.find(text, logMark) != std::string::npos;
}

void Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Click(int x, int y, int button) {
  PushSystemMouseMove(x, y);
  Sleep(40);
  PushSystemMouseButton(x, y, button, true);
  Sleep(80);  // held across a logic tick
  PushSystemMouseButton(x, y, button, false);
  Sleep(80);
}

void PressKey(int raw) {
  PushSystemKey(raw, true);
  Sleep(80);  // held across a logic tick
  PushSystemKey(raw, false);
  Sleep(80);
}

// The screenshots in the current folder, by name (their numbers order them).
std::vector<std::filesystem::path> Screenshots() {
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().extension() == ".bmp") shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  return shots;
}

// The pixels of the rectangle from (x, y) of a 24-bit bottom-up BMP, row by row, as 0xRRGGBB
// (-1 outside the picture).
std::vector<int64_t> RegionOf(const std::filesystem::path& path, int x, int y, int w, int h) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = [&](size_t i) { return uint32_t(uint8_t(bytes[i])); };
  auto u32 = [&](size_t i) { return at(i) | at(i + 1) << 8 | at(i + 2) << 16 | at(i + 3) << 24; };
  std::vector<int64_t> pixels(size_t(w) * size_t(h), -1);
  if (bytes.size() < 54 || at(28) != 24) return pixels;
  const int64_t width = int32_t(u32(18)), height = int32_t(u32(22));
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) {
      const int64_t px = x + column, py = y + row;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const size_t offset = u32(10) + size_t(height - 1 - py) * stride + size_t(px) * 3;
      if (offset + 3 > bytes.size()) continue;
      pixels[size_t(row) * size_t(w) + size_t(column)] =
          int64_t(at(offset + 2) << 16 | at(offset + 1) << 8 | at(offset));
    }
  return pixels;
}

// Under load (sanitizers, a busy machine) a fade runs for many more frames than usual, so the
// shots wait for the picture to be still rather than for a fixed time.
void Settle(int x, int y, int w, int h) {
  const std::vector<std::filesystem::path> before = Screenshots();
  std::vector<int64_t> previous;
  size_t seen = before.size();
  for (int i = 0; i < 150; ++i) {
    PressKey(0x57);  // F8
    Sleep(240);
    std::vector<std::filesystem::path> shots = Screenshots();
    // Under load the game may not have written this round's shot yet: the last one would be
    // compared with itself and read as still.
    if (shots.size() <= seen) continue;
    seen = shots.size();
    std::vector<int64_t> region = RegionOf(shots.back(), x, y, w, h);
    if (region.front() > 0 && region == previous) break;
    previous = region;
  }
  for (const auto& shot : Screenshots())
    if (std::find(before.begin(), before.end(), shot) == before.end())
      std::filesystem::remove(shot);
}

bool NearColour(int64_t pixel, int64_t colour) {
  if (pixel < 0) return false;
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xff) - int((colour >> shift) & 0xff)) > 6) return false;
  return true;
}

void Shown(int x, int y, int64_t colour) {
  const std::vector<std::filesystem::path> before = Screenshots();
  for (int i = 0; i < 150; ++i) {
    PressKey(0x57);  // F8
    Sleep(240);
    std::vector<std::filesystem::path> shots = Screenshots();
    if (shots.size() > before.size() &&
        NearColour(RegionOf(shots.back(), x, y, 1, 1).front(), colour))
      break;
  }
  for (const auto& shot : Screenshots())
    if (std::find(before.begin(), before.end(), shot) == before.end())
      std::filesystem::remove(shot);
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The object's x and y in the quick save's text, or "" when it has none.
std::string SavedPosition(const std::string& name) {
  const std::string text = ReadFile("game1.sav");
  const std::string x = SavedField(text, name, "x"), y = SavedField(text, name, "y");
  return x == "?" || y == "?" ? std::string() : x + " " + y;
}

constexpr int kRawCtrl = 0x66, kRawS = 0x21;

// How many saves game.log reports as written.
size_t SavesWritten() {
  const std::string log = LogText();
  size_t count = 0;
  for (size_t at = log.find("save ok"); at != std::string::npos; at = log.find("save ok", at + 1))
    ++count;
  return count;
}

// Writes the quick save and answers the object's position in it, or "" when the game did not
// write it (a key dropped under load, a scene that refuses saves): such a save would show the
// last position again, as if the object had stopped.
std::string QuickSavedPosition(const std::string& name) {
  const size_t saves = SavesWritten();
  PushSystemKey(kRawCtrl, true);
  Sleep(80);
  PressKey(kRawS);
  PushSystemKey(kRawCtrl, false);
  Sleep(240);
  return SavesWritten() == saves ? std::string() : SavedPosition(name);
}

void Still(const std::string& name) {
  std::string previous;
  for (int i = 0; i < 150; ++i) {
    std::string position = QuickSavedPosition(name);
    if (position.empty()) continue;
    if (position == previous) return;
    previous = position;
  }
}

void Moved(const std::string& name) {
  std::string first;
  for (int i = 0; i < 150; ++i) {
    std::string position = QuickSavedPosition(name);
    if (position.empty()) continue;
    if (first.empty()) first = position;
    if (position != first) return;
  }
}

void RunStep(const std::string& step) {
  size_t space = step.find(' ');
  std::string verb = step.substr(0, space);
  std::string argument = space == std::string::npos ? "" : step.substr(space + 1);
  if (verb == "mark") {
    logMark = LogText().size();
  } else if (verb == "log") {
    for (int i = 0; i < 1200 && !LogHolds(argument); ++i) Sleep(50);
  } else if (verb == "sleep") {
    Sleep(std::atoi(argument.c_str()));
  } else if (verb == "key") {
    PressKey(int(std::strtol(argument.c_str(), nullptr, 0)));
  } else if (verb == "down" || verb == "up") {
    PushSystemKey(int(std::strtol(argument.c_str(), nullptr, 0)), verb == "down");
    Sleep(80);
  } else if (verb == "text") {
    PushSystemText(argument.c_str());
    Sleep(80);
  } else if (verb == "move") {
    int x = 0, y = 0;
    std::stringstream(argument) >> x >> y;
    PushSystemMouse(SystemMouse::kMove, x, y, 0);
    Sleep(80);
  } else if (verb == "click" || verb == "rclick") {
    int x = 0, y = 0, button = verb == "click" ? 1 : 3;
    std::stringstream(argument) >> x >> y;
    if (verb == "click") std::stringstream(argument) >> x >> y >> button;
    Click(x, y, button);
  } else if (verb == "wheel") {
    const int notches = std::atoi(argument.c_str());
    for (int i = 0; i < std::abs(notches); ++i) {
      PushSystemMouse(SystemMouse::kWheel, 0, 0, notches < 0 ? -1 : 1);
      Sleep(80);
    }
  } else if (verb == "settle") {
    int x = 0, y = 0, w = 1, h = 1;
    std::stringstream(argument) >> x >> y >> w >> h;
    Settle(x, y, std::max(w, 1), std::max(h, 1));
  } else if (verb == "shown") {
    int x = 0, y = 0;
    std::string colour;
    std::stringstream(argument) >> x >> y >> colour;
    Shown(x, y, std::strtoll(colour.c_str(), nullptr, 16));
  } else if (verb == "still") {
    Still(argument);
  } else if (verb == "moved") {
    Moved(argument);
  } else if (verb == "quit") {
    PushSystemQuit();
  }
}

void PlayInput(const std::string& script) {
  std::stringstream steps(script);
  for (std::string step; std::getline(steps, step, ';');) RunStep(step);
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* script = std::getenv("QUARNEL_SCRIPTED_INPUT"))
    std::thread(PlayInput, std::string(script)).detach();
  ProgramExit(RunMain(argc, argv));
}
