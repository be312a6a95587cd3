// Loading the save-games test world (tests/support/world_builder.h: an object of every
// registered class, some in the world and the rest in a location snapshot) beside reading the
// save's two files into memory, which any load has to do. Before timing, the world is dumped
// before the save and after a load and the two dumps compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/save_games.h"
#include "tests/main/gameobj/level_fixture.h"
#include "tests/support/world_builder.h"

namespace {

// The save tests' world, built once for the whole run.
class SavedWorld : public level_test::LevelTest {
 public:
  bool Start() {
    SetUp();
    save_encryption = 0;
    InitClassRegistry();
    world_builder::AddLocations(locations);
    locations.Write();
    if (CommonDataFile.Open("dat\\common\\other.dat", "dat\\common\\other", 0) != 1) return false;
    StartDisplay();
    StartNewGame();
    world_builder::Build();
    dumpBefore = world_builder::Dump();
    return SaveGame("SaveGame\\1.sav", "bench");
  }
  void Stop() { TearDown(); }
  void TestBody() override {}

  std::string dumpBefore;
};

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void LoadSave(benchmark::State& state) {
  for (auto _ : state)
    if (!LoadGame("SaveGame\\1.sav")) state.SkipWithError("the load failed");
}

void ReadSaveFiles(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = FileText("savegame/1.sav"), companion = FileText("savegame/1.sav.dat");
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(companion.data());
  }
}

BENCHMARK(LoadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSaveFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SavedWorld saved;
  try {
    if (!saved.Start()) {
      fprintf(stderr, "the world could not be saved: %s\n", KernelErrorText);
      return 1;
    }
    if (!LoadGame("SaveGame\\1.sav") || world_builder::Dump() != saved.dumpBefore) {
      fprintf(stderr, "the loaded world differs from the saved one\n");
      return 1;
    }
  } catch (const Exception&) {
    fprintf(stderr, "the world could not be built: %s\n", KernelErrorText);
    return 1;
  }
  const std::string text = FileText("savegame/1.sav");
  std::istringstream lines(text);
  std::set<std::string> scripts;
  int objects = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("class: ", 0) == 0) ++objects;
    if (line.rfind("script: ", 0) == 0) scripts.insert(line);
  }
  printf(
      "save: %zu + %zu bytes, %d objects of %zu distinct scripts; the loaded world's dump is "
      "the saved one's\n",
      text.size(), FileText("savegame/1.sav.dat").size(), objects, scripts.size());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  saved.Stop();
  return 0;
}
