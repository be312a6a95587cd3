// weapon_tiles CLASSTYPE X Y WIDTH HEIGHT [-b C,R]... [-o C,R]... [-t C,R] [-s SIZE] [-m]
//
// Builds the weapon class of CLASSTYPE on a WIDTH x HEIGHT grid with the attacker on (X, Y) and
// prints what it can strike (weapon_tiles_picture.h): the hit percentages, or with -m the area
// masks. -b makes a cell unusable, -o puts an occupant on it, -s gives the attacker a body of
// SIZE x SIZE cells (its cells are marked, not occupied); -t also prints the area an attack on
// the cell covers. Exits 2 on bad arguments, 1 when the weapon cannot be built.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/script/script_services.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_factory.h"
#include "main/weapons/weapon_tiles_picture.h"

namespace {

constexpr int32_t kGridLimit = 127;  // attack tiles hold their cells in bytes

struct Cell {
  int32_t col, row;
};

struct Request {
  int32_t classType = 0;
  WeaponTilesView view;
  int32_t width = 0, height = 0;
  std::vector<Cell> blocked, occupied;
  bool hasTarget = false;
  Cell target = {0, 0};
};

int Usage() {
  std::fprintf(stderr,
               "usage: weapon_tiles CLASSTYPE X Y WIDTH HEIGHT [-b C,R]... [-o C,R]... "
               "[-t C,R] [-s SIZE] [-m]\n");
  return 2;
}

bool Number(const char* text, int32_t* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < -100000 || parsed > 100000) return false;
  *value = int32_t(parsed);
  return true;
}

bool CellArgument(const char* text, Cell* cell) {
  const std::string s = text;
  const size_t comma = s.find(',');
  return comma != std::string::npos && Number(s.substr(0, comma).c_str(), &cell->col) &&
         Number(s.substr(comma + 1).c_str(), &cell->row);
}

bool Parse(int argc, char** argv, Request* r) {
  if (argc < 6) return false;
  if (!Number(argv[1], &r->classType) || !Number(argv[2], &r->view.x) ||
      !Number(argv[3], &r->view.y) || !Number(argv[4], &r->width) || !Number(argv[5], &r->height))
    return false;
  if (r->width < 1 || r->height < 1 || r->width > kGridLimit || r->height > kGridLimit)
    return false;
  for (int i = 6; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-m") {
      r->view.masks = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (option == "-s") {
      if (!Number(value, &r->view.bodySize) || r->view.bodySize < 1) return false;
      continue;
    }
    std::vector<Cell>* cells = option == "-b"   ? &r->blocked
                               : option == "-o" ? &r->occupied
                                                : nullptr;
    Cell cell;
    if ((cells == nullptr && option != "-t") || !CellArgument(value, &cell)) return false;
    if (cells != nullptr) {
      cells->push_back(cell);
    } else {
      r->hasTarget = true;
      r->target = cell;
    }
  }
  return true;
}

// A weapon script of the classType with no damage of its own.
std::string WeaponScript(int32_t classType) {
  return "float x; float y; float z; float scale; float angle; float walk_angle;\n"
         "int funcID; int place; int radius; int two_handed; int type; int counter; int hp;\n"
         "int armor; int prFire; int prElect; int prDist; int prEnergy; int prFreeze;\n"
         "int prTranq; int prGas; int prFlam; int visible; int walk_x; int walk_y;\n"
         "int effect_time; int effect_power;\n"
         "string Owner; string useAnim; string meshFile; string spriteFile; int nameID;\n"
         "int classType; int secondaryWeapon; int max_damage; int longAttack;\n"
         "int attackEffectDelay; int ammoUsed; int extraExperience; int lightArmor;\n"
         "int mediumArmor; int heavyArmor;\n"
         "function class_init() { classType = " +
         std::to_string(classType) + "; };\n";
}

int Run(const Request& r) {
  MemoryScriptSource scripts;
  scripts.Add("weapon.wpn", WeaponScript(r.classType));
  SetScriptSource(&scripts);
  RegisterBuiltinFunctions();
  InitClassRegistry();
  auto map = std::make_unique<CombatMap>();
  map->MakeDefault(r.width, r.height);
  for (const Cell& c : r.blocked)
    if (CombatMapCell* cell = map->CellAt(c.col, c.row)) cell->flags = 0;
  GameObject occupant(nullptr);
  for (const Cell& c : r.occupied) map->SetOccupant(c.col, c.row, &occupant);
  TheCombatController.map = map.get();
  std::unique_ptr<Weapon> weapon(CreateWeapon(RegisterScripterFromSource("weapon", "weapon.wpn")));
  std::printf("%s (classType %d) from %d,%d on %dx%d, %s:\n", weapon->GetClassName(), r.classType,
              r.view.x, r.view.y, r.width, r.height, r.view.masks ? "area masks" : "hit percent");
  std::fputs(AttackTilesPicture(*weapon, r.view).c_str(), stdout);
  if (r.hasTarget)
    std::fputs(EffectAreaPicture(*weapon, r.view, r.target.col, r.target.row).c_str(), stdout);
  for (const Cell& c : r.occupied) map->SetOccupant(c.col, c.row, nullptr);
  TheCombatController.map = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  if (!Parse(argc, argv, &request)) return Usage();
  try {
    return Run(request);
  } catch (const Exception&) {
    std::fprintf(stderr, "%s", KernelErrorText);
    return 1;
  }
}
