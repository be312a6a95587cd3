// The game itself, with a thread that plays a user's input from the environment variable
// QUARNEL_SCRIPTED_INPUT, for the program tests. The steps are separated by ";":
//   log TEXT   waits (at most 60 s) until game.log holds TEXT
//   sleep MS   waits MS milliseconds
//   key RAW    presses and releases the key of that raw number (0x hex or decimal)
//   text TEXT  types the text
//   quit       closes the window
// The input goes through the system's event queue, as a user's does.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "main/startup.h"
#include "platform/input_events.h"

namespace {

bool LogHolds(const std::string& text) {
  std::ifstream log("game.log", std::ios::binary);
  std::stringstream bytes;
  bytes << log.rdbuf();
  return bytes.str().find(text) != std::string::npos;
}

void Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void RunStep(const std::string& step) {
  size_t space = step.find(' ');
  std::string verb = step.substr(0, space);
  std::string argument = space == std::string::npos ? "" : step.substr(space + 1);
  if (verb == "log") {
    for (int i = 0; i < 1200 && !LogHolds(argument); ++i) Sleep(50);
  } else if (verb == "sleep") {
    Sleep(std::atoi(argument.c_str()));
  } else if (verb == "key") {
    int raw = int(std::strtol(argument.c_str(), nullptr, 0));
    PushSystemKey(raw, true);
    Sleep(80);  // held across a logic tick
    PushSystemKey(raw, false);
    Sleep(80);
  } else if (verb == "text") {
    PushSystemText(argument.c_str());
    Sleep(80);
  } else if (verb == "quit") {
    PushSystemQuit();
  }
}

void PlayInput(std::string script) {
  std::stringstream steps(script);
  for (std::string step; std::getline(steps, step, ';');) RunStep(step);
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* script = std::getenv("QUARNEL_SCRIPTED_INPUT"))
    std::thread(PlayInput, std::string(script)).detach();
  ProgramExit(RunMain(argc, argv));
}
