// The party: which heroes belong to it and which one is selected.
#include <strings.h>

#include "main/gameobj/actor/fighter.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"

ScriptValue NativeEnableHeroes(const ScriptValue*) {
  EnableAllHeroes();
  return NativeNone();
}

// Everyone but the selected hero leaves the party; the selection stays as it was.
ScriptValue NativeDisableHeroes(const ScriptValue*) {
  Fighter* selected = SelectedHero();
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (ActiveHeroList[i] != selected) ActiveHeroList[i]->enabled = 0;
  RefreshHeroList();
  SelectHero(selected);
  return NativeNone();
}

// Value 0 keeps the hero out of the party's enumeration, any other value lets it back in.
ScriptValue NativeHERO_EnableEnumerate(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t value = in.Int();
  if (!in.Ok()) return NativeNone();
  Actor* actor = NamedActor(name);
  Fighter* hero = actor != nullptr && actor->IsHero() != 0 ? AsFighter(actor) : nullptr;
  if (hero != nullptr) *hero->avoidEnumerate = value == 0 ? 1 : 0;
  RefreshHeroList();
  return NativeNone();
}

ScriptValue NativeGUI_IsHero(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return NativeInt(0);
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (strcasecmp(ActiveHeroList[i]->GetName(), name) == 0) return NativeInt(1);
  return NativeInt(0);
}

ScriptValue NativeGUI_GetSelectedHero(const ScriptValue*) {
  Fighter* hero = SelectedHero();
  return hero != nullptr ? ScriptValue::String(hero->GetName()) : NativeNone();
}
