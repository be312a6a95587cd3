#include "fuzz/support/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/animation_template.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/sprites.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/texture_slots.h"

namespace {

namespace fs = std::filesystem;

constexpr ResetLifetime kCheckedLifetimes[] = {ResetLifetime::kGame, ResetLifetime::kLocation,
                                               ResetLifetime::kCombatTurn};

struct GameStart {
  std::vector<std::pair<std::string, std::string>> records[3];
  std::string resources;
  std::vector<std::string> openFiles;
};
GameStart Start;

// The files the process has open, by path (descriptor numbers change when files are reopened).
// Pipes and sockets are the libraries' and the sanitizers' (a leak check makes pipes).
std::vector<std::string> OpenFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (!error && target.rfind('/', 0) == 0 && target.rfind("/proc/", 0) != 0)
      files.push_back(target);
  }
  std::sort(files.begin(), files.end());
  return files;
}

template <class T>
void DescribeList(std::string& text, const char* title, const ObjectManager<T>& list) {
  text += title;
  for (const ResourceNode<T>* node = list.head; node != nullptr; node = node->next)
    text += std::string(" ") + node->name + " (" + std::to_string(node->useCount) + ")";
  text += "\n";
}

// The shared resources by name and use count, and the texture slots in use: what the game's
// objects acquire and must give back.
std::string DescribeResources() {
  std::string text;
  DescribeList(text, "models:", ModelManager());
  DescribeList(text, "animations:", AnimationList());
  DescribeList(text, "sprites:", SpriteList());
  DescribeList(text, "animated textures:", AnimatedTextureList());
  // The hint arrow's texture stays once an area took it: every area raises its use and none
  // gives it back, so it stays loaded while any location uses it.
  const int32_t kept = TxtMan::Find(ResourcePath(5, "strzalki.3df")) != nullptr ? 1 : 0;
  text += "texture slots in use, the hint arrow's aside: " +
          std::to_string(kTextureSlotCount - TxtMan::FreeSlotCount() - kept) + "\n";
  return text;
}

std::string Listed(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += "\n  " + file;
  return text;
}

}  // namespace

void TakeGameStart() {
  for (int i = 0; i < 3; ++i) Start.records[i] = DescribeLifetimeState(kCheckedLifetimes[i]);
  Start.openFiles = OpenFiles();
  Start.resources = DescribeResources();
}

void CheckGameStart() {
  for (int i = 0; i < 3; ++i) {
    auto now = DescribeLifetimeState(kCheckedLifetimes[i]);
    if (now.size() != Start.records[i].size()) GameFinding("the records of a lifetime changed");
    for (size_t r = 0; r < now.size(); ++r)
      if (now[r] != Start.records[i][r])
        GameFinding("the input's state outlived the return to the start: record \"" + now[r].first +
                    "\" is\n" + now[r].second + "\ninstead of\n" + Start.records[i][r].second);
  }
  if (const std::string resources = DescribeResources(); resources != Start.resources)
    GameFinding("the resources after the input:\n" + resources + "instead of\n" + Start.resources);
  if (const std::vector<std::string> files = OpenFiles(); files != Start.openFiles)
    GameFinding("the files open after the input:" + Listed(files) + "\ninstead of" +
                Listed(Start.openFiles));
}

void GameFinding(const std::string& what) {
  fprintf(stderr, "fuzz: %s\n", what.c_str());
  abort();
}
