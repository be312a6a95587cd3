// Shared set-up of the weapon tests: the fighter fixture (fighters from the script builder, a
// combat map built in code, the stand-ins' and the floating texts' calls in order) with weapons
// made from weapon scripts and given patterns, ammunition items, a random source that counts
// its draws, and the sound and interface calls the weapons make.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "main/gameobj/gameobj/item.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_factory.h"
#include "tests/main/gameobj/actor/fighter_fixture.h"
#include "tests/support/gui_double.h"
#include "tests/support/object_scripts.h"
#include "tests/support/sound_double.h"
#include "tests/support/weapon_double.h"
#include "tests/support/weapon_script.h"

// The sound and interface calls the weapons make, in order: "PlaySoundDelayed(miss01 12)",
// "StartSound(granat)", "OpenCmbGameOver", "OpenCmbVictory", "UpdateAmmoCount(1)".
class WeaponCallLog {
 public:
  std::string Text() const {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
  }
  std::vector<std::string> calls;

 private:
  struct Sounds : SoundDouble {
    explicit Sounds(WeaponCallLog& log) : log(log) {}
    int StartSound(const char* name, const Vec3& at, float volume) override {
      log.calls.push_back(std::string("StartSound(") + name + ")");
      return SoundDouble::StartSound(name, at, volume);
    }
    int PlaySoundDelayed(const char* name, int32_t delay, const Vec3& at, float volume) override {
      log.calls.push_back(std::string("PlaySoundDelayed(") + name + " " + std::to_string(delay) +
                          ")");
      return SoundDouble::PlaySoundDelayed(name, delay, at, volume);
    }
    WeaponCallLog& log;
  };
  struct Screens : GuiDouble {
    explicit Screens(WeaponCallLog& log) : log(log) {}
    void OpenCmbGameOver() override { log.calls.push_back("OpenCmbGameOver"); }
    void OpenCmbVictory() override { log.calls.push_back("OpenCmbVictory"); }
    void UpdateAmmoCount(int32_t force) override {
      log.calls.push_back("UpdateAmmoCount(" + std::to_string(force) + ")");
    }
    WeaponCallLog& log;
  };
  Sounds sounds_{*this};
  Screens screens_{*this};
};

class WeaponTest : public FighterTest {
 protected:
  // The hit rules' blood and flares are noted (by the fixture's watch above it) but not made:
  // their spreads would take the rolls' scripted draws.
  struct NoBursts : WeaponDouble {
    void SpawnParticleBurst(const ParticleBurst&) override {}
  };
  NoBursts noBursts_;

  void SetUp() override {
    FighterTest::SetUp();
    Draws().clear();
    DrawCount() = 0;
    SetGameRandomSource(CountedDraw);
  }
  void TearDown() override {
    SetGameRandomSource(nullptr);
    FighterTest::TearDown();
  }
  // The values the next draws give, then 0; and how many draws were made.
  static std::deque<int>& Draws() {
    static std::deque<int> draws;
    return draws;
  }
  static int& DrawCount() {
    static int count = 0;
    return count;
  }
  static int CountedDraw() {
    ++DrawCount();
    if (Draws().empty()) return 0;
    const int value = Draws().front();
    Draws().pop_front();
    return value;
  }

  // A weapon of the class on the script of the stats, with the pattern, added to the world
  // (its "init" runs); nameID `kind`.
  template <class W = Weapon>
  W* MakeWeapon(const std::string& name, const TestWeaponStats& stats = {},
                const WeaponPattern& pattern = WeaponPattern(), int32_t kind = 500) {
    auto* weapon = new W(Script(name, WeaponScriptText(stats)));
    AddObject(weapon);
    weapon->nameID = kind;
    pattern.ApplyTo(*weapon);
    return weapon;
  }
  // A weapon of the class table's classType on a script of the stats, built by the factory and
  // added to the world; nameID `kind` unless the stats give one.
  template <class W = Weapon>
  W* MakeClassWeapon(int32_t classType, TestWeaponStats stats = {}, int32_t kind = 500) {
    stats.classType = classType;
    Weapon* weapon =
        CreateWeapon(Script("class" + std::to_string(classType) + "_" + std::to_string(++made_),
                            WeaponScriptText(stats)));
    AddObject(weapon);
    if (stats.nameId == 0) weapon->nameID = kind;
    return dynamic_cast<W*>(weapon);
  }
  // An item of the kind (nameID) holding `rounds`, owned by `owner`, in the world.
  Item* Ammo(const std::string& name, int32_t kind, const std::string& owner, int32_t rounds) {
    auto* item = new Item(Script(
        name, ItemScriptText("int nameID;\nfunction init() { nameID = " + std::to_string(kind) +
                             "; counter = " + std::to_string(rounds) + "; Owner = \"" + owner +
                             "\"; };")));
    AddObject(item);
    return item;
  }
  // A fighter on the cell (a hero when `hero`).
  Fighter* Stand(const std::string& name, int32_t col, int32_t row,
                 const FighterScriptBuilder& script = Fighters(), bool hero = false) {
    Fighter* fighter = hero ? Make<TestHero>(name, script) : Make(name, script);
    fighter->PlaceOnCell(col, row, 0.0f);
    return fighter;
  }

  WeaponCallLog calls;

 private:
  int32_t made_ = 0;
};
