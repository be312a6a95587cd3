// The beam tests' fixture: the weapon fixture with built textures and models of the beams, a
// hero attacking from (1, 1) with a gun on the brute at (2, 1) (two more fighters beside it),
// the attack watched, every projectile and beam tunable 0 (restored after), ActorScale 1, and a
// recording canvas on request.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/dynamic_lights.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/projectile_tunables.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/attack_watch.h"
#include "tests/support/effect_files.h"
#include "tests/support/recording_canvas.h"

// Every projectile and beam tunable as it was, set to 0 while the snapshot lives.
class ZeroedProjectileTunables {
 public:
  ZeroedProjectileTunables() {
    for (const ProjectileTunable& t : ProjectileTunables()) {
      std::vector<uint8_t> bytes(t.kind == ProjectileTunableKind::kColour ? 3 : 4);
      memcpy(bytes.data(), t.variable, bytes.size());
      memset(t.variable, 0, bytes.size());
      saved_.push_back(bytes);
    }
  }
  ~ZeroedProjectileTunables() {
    size_t i = 0;
    for (const ProjectileTunable& t : ProjectileTunables()) {
      memcpy(t.variable, saved_[i].data(), saved_[i].size());
      ++i;
    }
  }
  ZeroedProjectileTunables(const ZeroedProjectileTunables&) = delete;
  ZeroedProjectileTunables& operator=(const ZeroedProjectileTunables&) = delete;

 private:
  std::vector<std::vector<uint8_t>> saved_;
};

inline constexpr AreaTile kFrom = {1, 1};
inline constexpr AreaTile kTo = {2, 1};

class BeamTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    tunables_ = std::make_unique<ZeroedProjectileTunables>();
    saved_ = {ActorScale, GameClock.LogicTickCount, PerspectiveMode};
    ActorScale = 1.0f;
    GameClock.LogicTickCount = 0;
    PerspectiveMode = 0;
    // The fighters load their model before the effects' data file takes the common data's place.
    UseMap(12, 12);
    attacker = Stand("hero", kFrom.col, kFrom.row);
    target = Stand("brute", kTo.col, kTo.row);
    // Beside the target, for the attacks whose area is wider.
    Stand("second", 3, 1);
    Stand("third", 4, 1);
    gun = MakeWeapon("gun", {.maxDamage = 5}, WeaponPattern().Single(1, 0).Area(0, {{0, 0}}));
    std::vector<DataFileFixtureEntry> entries;
    for (const char* name :
         {"flame2", "flame", "ion", "blaster", "ray", "LStrike", "gas2", "kaluza"})
      for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, 2))
        entries.push_back(entry);
    for (const char* model : {"beam", "chaingun", "disturb"})
      entries.push_back(EffectModelEntry(model));
    CommonDataFile.Close();
    WriteFixtureFile("beams.dat", DataFileImage(entries));
    ASSERT_EQ(CommonDataFile.Open("beams.dat", "", 0), 1);
  }
  void TearDown() override {
    canvas.reset();
    ClearWorld(0);
    ActorScale = saved_.actorScale;
    GameClock.LogicTickCount = saved_.tick;
    PerspectiveMode = saved_.perspective;
    tunables_.reset();
    CommonDataFile.Close();
    WeaponTest::TearDown();
  }
  int32_t Resolves() const {
    return int32_t(std::count_if(watch.Calls().begin(), watch.Calls().end(),
                                 [](const std::string& c) { return c.rfind("resolve ", 0) == 0; }));
  }
  template <class T>
  static std::vector<T*> InWorld() {
    std::vector<T*> found;
    ForEachWorldObject([&](GameObject& object) {
      if (auto* t = dynamic_cast<T*>(&object)) found.push_back(t);
    });
    return found;
  }
  RecordingCanvas& Canvas() {
    if (!canvas) canvas = std::make_unique<RecordingCanvas>();
    return *canvas;
  }

  AttackWatch watch;
  std::unique_ptr<RecordingCanvas> canvas;
  Fighter* attacker = nullptr;
  Fighter* target = nullptr;
  Weapon* gun = nullptr;

 private:
  std::unique_ptr<ZeroedProjectileTunables> tunables_;
  struct Saved {
    float actorScale;
    int32_t tick;
    uint8_t perspective;
  } saved_{};
};
