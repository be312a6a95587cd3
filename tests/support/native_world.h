// A small world built in code for the natives' tests: a level manager, two heroes of the
// party, an actor with a model that has a link point, a monster, an item, a weapon with its
// ammunition, an active area, an active background animation, three area polygons and a 4 x 4
// combat map, on the level's fixed camera. Also a dump of everything the natives may change,
// for comparing the world before and after a call.
//
// The caller runs inside a temporary folder (the common data file with the model is written
// there) and installs `scripts` as the script source first.
#pragma once

#include <cstdint>
#include <string>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/active_bitmap_animation.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/script/script_source.h"

class Weapon;

// A hero of the party: a fighter of type code 6.
class TestHero : public Fighter {
 public:
  explicit TestHero(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeHero; }
  int32_t IsHero() override { return 1; }
};

struct NativeWorld {
  // Background points of the heroes: vuzoz inside "court" only, lamia inside "court" and
  // "gateway"; "empty" holds no one.
  static constexpr int32_t kVuzozX = 150, kVuzozY = 150;
  static constexpr int32_t kLamiaX = 200, kLamiaY = 200;
  static constexpr int32_t kAmmunition = 77;

  Level* level = nullptr;      // "town", CurrentLevel, "advVar" 3
  TestHero* vuzoz = nullptr;   // nameID 20, selected
  TestHero* lamia = nullptr;   // nameID 21
  Actor* walker = nullptr;     // nameID 40, model "dude" with the link point "hand"
  Fighter* guard = nullptr;    // nameID 100, standing on combat cell (2, 2)
  Item* key = nullptr;         // nameID 5, on the floor, two-handed, "SetOwner" declared
  Weapon* pistol = nullptr;    // nameID 33, loaded by nameID 77, owned by vuzoz
  Item* clip = nullptr;        // nameID 77, counter 5, owned by vuzoz
  ActiveArea* gate = nullptr;  // "areaName" "court"
  ActiveBitmapAnimation* door = nullptr;
};

// Builds the world into the empty world list and returns its objects. Every script also
// declares a function "noted" that records its call ("<name>.noted(<argument>)") in
// NativeWorldNotes().
NativeWorld BuildNativeWorld(MemoryScriptSource& scripts);
// Frees what BuildNativeWorld made besides the world list's objects (the combat map, the area
// polygons, the model list, the common data file).
void FreeNativeWorld();

std::string& NativeWorldNotes();
// One text of every object's fields, script variables and attributes, the area polygons' walk
// marks, the combat map, the party, the global strings the natives touch, the view's fade and the
// running scriptlets.
std::string DumpNativeWorld();
