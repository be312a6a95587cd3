/*
 * Turns a script into a weapon: its two setup functions run first, as either may set classType,
 * and the class table then picks the constructor.
 */
#include "main/weapons/weapon_factory.h"

#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_class_table.h"

namespace {

void CallIfDeclared(Scripter& script, const char* function) {
  const int32_t id = FindNameId(function);
  // A negative id means the name is unknown, so a function the script lacks is passed over.
  DFunction* declared = id >= 0 ? script.FindFunction(id) : nullptr;
  if (declared == nullptr) return;
  DeferDestruction keepObjects;
  CurrentScripterGuard restore;
  script.Invoke(declared, nullptr);
}

}  // namespace

Weapon* CreateWeapon(Scripter* script) {
  if (script != nullptr) {
    CallIfDeclared(*script, "class_init");
    CallIfDeclared(*script, "init");
  }
  const int32_t id = FindNameId("classType");
  // A null script also ends in the plain Weapon.
  const int32_t* classType = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
  // Without a classType the plain weapon's own binding stops the construction.
  const WeaponClassRow* row = classType != nullptr ? FindWeaponClassRow(*classType) : nullptr;
  return row != nullptr ? row->create(script) : new Weapon(script);
}
