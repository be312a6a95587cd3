// Planning one enemy's turn on a built 20 x 20 grid (a few blocked cells, two heroes, a
// teammate, a melee weapon and an area weapon, danger marks), at walk ranges 4 to 8, beside the
// literal exhaustive search of every move sequence (tests/support/literal_ai_search.h) in the
// same run. Before timing, the plans of both are compared at every range and printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_ai.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"
#include "main/script_functions.h"
#include "main/weapons/weapon_classes.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/literal_ai_search.h"
#include "tests/support/weapon_script.h"

namespace {

// Builds one fixed battle in TheScene, then has two planners solve the same turn for the same
// fighter. SetRange prepares the enemy at a walk range, either search leaves its answer in the
// shared TheAiContext, and Plan turns that answer into text. Since both searches write to the same
// context, a plan must be read before the next search runs. Timing starts only after the two texts
// agree at every range.
constexpr int32_t kSide = 20;

class Hero : public Fighter {
 public:
  using Fighter::Fighter;
  int32_t GetTypeCode() override { return kTypeHero; }
  int32_t IsHero() override { return 1; }
};

// Tiles at fixed offsets from the attacker (each a line of its own), areas at fixed offsets
// from the tile.
struct Pattern {
  std::vector<AttackTile> tiles;
  std::vector<AreaTile> area;
  int32_t damage;
};

struct Scene {
  MemoryScriptSource scripts;
  Fighter* enemy = nullptr;
};

// The file name given to the script source and the name passed to the registry must agree, so the
// text is added under name plus ".s" before it is registered. SetScriptSource must already have
// been called.
Scripter* Script(Scene& scene, const std::string& name, const std::string& text) {
  scene.scripts.Add(name + ".s", text);
  return RegisterScripterFromSource(name.c_str(), name.c_str());
}

Fighter* Place(Scene& scene, Fighter* fighter, int32_t col, int32_t row) {
  AddObject(fighter);
  fighter->PlaceOnCell(col, row, 0.0f);
  return fighter;
}

FighterScriptBuilder Stats(int32_t walk) {
  return FighterScriptBuilder()
      .Set("walk_range", walk)
      .Set("aicAttack", 2)
      .Set("aicDefense", 1)
      .Set("aicPlayerDist", 1);
}

// The owner is given by name inside the weapon's script text, so it must be the name that the
// fighter's script was registered under. Each tile becomes its own Single line, and the area is
// added before ApplyTo writes the finished pattern to the weapon.
Weapon* Arm(Scene& scene, const std::string& name, const char* owner, const Pattern& p) {
  auto* w =
      new Weapon(Script(scene, name, WeaponScriptText({.maxDamage = p.damage, .owner = owner})));
  AddObject(w);
  WeaponPattern built;
  for (const AttackTile& t : p.tiles) built.Single(t.col, t.row, t.hitPercent);
  built.Area(0, p.area).ApplyTo(*w);
  return w;
}

// The scene is built on first use and never freed, because the script source is registered by
// address and must outlive every later lookup.
Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene;
    SetScriptSource(&s->scripts);
    RegisterScriptFunctions();
    auto* map = new CombatMap;
    map->MakeDefault(kSide, kSide);
    // Spreads twelve blocked cells without touching a starting cell: i = 0 gives (3, 5), and i = 4
    // gives (11, 9), right beside the enemy at (10, 10). Moving a fighter or changing the factors
    // means checking this again.
    for (int32_t i = 0; i < 12; ++i)
      map->CellAt((i * 7 + 3) % kSide, (i * 11 + 5) % kSide)->flags = 0;
    map->ApplyGeometry();
    TheCombatController.map = map;
    // The walk range of 4 is only a starting value; SetRange overwrites it before every search.
    s->enemy = Place(*s, new Fighter(Script(*s, "enemy", Stats(4).Text())), 10, 10);
    Fighter* a = Place(*s, new Hero(Script(*s, "heroA", Stats(3).Text())), 3, 4);
    Place(*s, new Hero(Script(*s, "heroB", Stats(3).Text())), 16, 14);
    Place(*s, new Fighter(Script(*s, "friend", Stats(3).Text())), 12, 9);
    Pattern melee{{}, {{0, 0}}, 9};
    for (int32_t dr = -1; dr <= 1; ++dr)
      for (int32_t dc = -1; dc <= 1; ++dc)
        if (dc != 0 || dr != 0) melee.tiles.push_back({dc, dr, 0, 80});
    // Four tiles three cells away along the axes, each with a plus-shaped area. From (10, 10) the
    // first tile is (13, 10), and its area also covers (14, 10), (12, 10), (13, 11) and (13, 9).
    Pattern burst{{{3, 0, 0, 70}, {0, 3, 0, 70}, {-3, 0, 0, 70}, {0, -3, 0, 70}},
                  {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}},
                  6};
    Arm(*s, "claw", "enemy", melee);
    Arm(*s, "burst", "enemy", burst);
    Arm(*s, "sword", "heroA", melee);
    (void)a;
    // Comes last, when the map, fighters and weapons are all in place.
    BuildThreatMap();
    return s;
  }();
  return *scene;
}

std::string Plan() {
  const AiContext& ai = TheAiContext;
  std::string text = std::to_string(ai.bestScore) + " len " + std::to_string(ai.bestPathLength);
  for (int32_t i = 0; i < ai.bestPathLength; ++i)
    text += " " + std::to_string(ai.bestPath[i].col) + "," + std::to_string(ai.bestPath[i].row);
  if (ai.bestWeapon != nullptr)
    text += " attack " + std::string(ai.bestWeapon->GetName()) + "@" +
            std::to_string(ai.bestAttackStep) + " " + std::to_string(ai.bestTileCol) + "," +
            std::to_string(ai.bestTileRow);
  return text;
}

// Runs outside the timed loops, so the benchmarks measure the search without its preparation.
void SetRange(int32_t range) {
  Scene& scene = TheScene();
  *scene.enemy->walk_range = range;
  PrepareFighterTurn(*scene.enemy);
}

void PlanOurs(benchmark::State& state) {
  SetRange(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SearchFighterTurn(*TheScene().enemy));
}
void PlanLiteral(benchmark::State& state) {
  SetRange(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(literal_ai::SearchFighterTurn(*TheScene().enemy));
}

BENCHMARK(PlanOurs)->DenseRange(4, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlanLiteral)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
// Range 8 is held to a single iteration because the exhaustive search grows so quickly with range;
// its time is therefore one sample, not an average.
BENCHMARK(PlanLiteral)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bool same = true;
  for (int32_t range = 4; range <= 8; ++range) {
    SetRange(range);
    SearchFighterTurn(*TheScene().enemy);
    std::string ours = Plan();
    literal_ai::SearchFighterTurn(*TheScene().enemy);
    std::string literal = Plan();
    std::printf("walk range %d: %s%s\n", range, ours.c_str(),
                ours == literal ? " (the literal search's plan)" : "");
    // A mismatch doesn't stop the loop, so every differing range is printed before the program
    // exits with 1 and skips the timings.
    if (ours != literal) {
      std::printf("  literal: %s\n", literal.c_str());
      same = false;
    }
  }
  if (!same) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
