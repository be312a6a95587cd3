// Items and weapons: their places, positions, script values and animations, the party's
// possessions, and new items and weapons made from script files.
#include <strings.h>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/natives/native_args.h"
#include "main/script/natives/natives.h"
#include "main/script/scripter.h"
#include "main/script/scripter_registry.h"
#include "main/weapons/weapon_services.h"

namespace {

constexpr int32_t kItemAnimationBlend = 8;

Item* AsItem(GameObject* object) {
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

Item* NamedItem(const char* name) { return AsItem(NamedObject(name)); }

bool OwnedByParty(const char* owner) {
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (strcasecmp(ActiveHeroList[i]->GetName(), owner) == 0) return true;
  return false;
}

// An int of the item by name: (s item, i value).
template <class Apply>
ScriptValue SetItemValue(const ScriptValue* args, Apply apply) {
  NativeArgs in(args);
  const char* name = in.String();
  int32_t value = in.Int();
  if (!in.Ok()) return NativeNone();
  if (Item* item = NamedItem(name)) apply(*item, value);
  return NativeNone();
}

// An int of the item, -1 when the item is missing: (s item).
template <class Read>
ScriptValue GetItemValue(const ScriptValue* args, Read read) {
  NativeArgs in(args);
  const char* name = in.String();
  Item* item = in.Ok() ? NamedItem(name) : nullptr;
  return NativeInt(item != nullptr ? read(*item) : -1);
}

// "this" in any case names the object whose script runs.
Item* WalkCircleItem(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (!in.Ok()) return nullptr;
  if (strcasecmp(name, "this") == 0) {
    if (CurrentScriptObject == nullptr) return nullptr;
    name = CurrentScriptObject->GetName();
  }
  return NamedItem(name);
}

// The owner (making the item a carried one) and the count of the new item or weapon.
void ApplyOwnerAndCounter(Item& item, const char* owner, NativeArgs& in) {
  *item.place = 1;
  item.SetOwner(owner);
  item.ReadOwner();
  if (in.NextIs(SV_INT)) *item.counter = in.OptionalInt(0);
}

// Restores the caller's script instance and current object around a new object's "init".
struct CallerScope {
  CurrentScripterGuard keepScripter;
  GameObject* savedObject = CurrentScriptObject;
  DeferDestruction keepObjects;
  ~CallerScope() { CurrentScriptObject = savedObject; }
};

}  // namespace

ScriptValue NativeItem_SetNameID(const ScriptValue* args) {
  return SetItemValue(args, [](Item& item, int32_t id) { item.nameID = id; });
}

ScriptValue NativeItem_SetPlace(const ScriptValue* args) {
  return SetItemValue(args, [](Item& item, int32_t place) { item.SetPlace(place); });
}

// Three floats set the script's position; a place and a vertex put the item on an area point.
ScriptValue NativeItem_SetPos(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  if (in.NextIs(SV_STRING)) {
    const char* place = in.String();
    int32_t vertex = in.Int();
    float height = in.OptionalFloat(0.0f);
    Item* item = in.Ok() ? NamedItem(name) : nullptr;
    if (item != nullptr) item->SetPos(place, vertex, height);
    return NativeNone();
  }
  Vec3 position;
  position.x = in.Float();
  position.y = in.Float();
  position.z = in.Float();
  Item* item = in.Ok() ? NamedItem(name) : nullptr;
  if (item != nullptr) {
    *item->x = position.x;
    *item->y = position.y;
    *item->z = position.z;
  }
  return NativeNone();
}

ScriptValue NativeItem_SetAngle(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  float angle = in.Float();
  if (!in.Ok()) return NativeNone();
  if (Item* item = NamedItem(name)) *item->angle = angle;
  return NativeNone();
}

ScriptValue NativeItem_SetFuncID(const ScriptValue* args) {
  return SetItemValue(args, [](Item& item, int32_t id) {
    if (item.funcID != nullptr) *item.funcID = id;
  });
}

ScriptValue NativeItem_SetVisible(const ScriptValue* args) {
  return SetItemValue(args, [](Item& item, int32_t visible) { *item.visible = visible; });
}

ScriptValue NativeItem_GetType(const ScriptValue* args) {
  return GetItemValue(args, [](Item& item) { return *item.type; });
}

ScriptValue NativeItem_GetPlace(const ScriptValue* args) {
  return GetItemValue(args, [](Item& item) { return *item.place; });
}

ScriptValue NativeItem_GetNameID(const ScriptValue* args) {
  return GetItemValue(args, [](Item& item) { return item.nameID; });
}

ScriptValue NativeItem_Animation(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* animation = in.String();
  int32_t reverse = in.OptionalInt(0);
  if (!in.Ok()) return NativeNone();
  if (Item* item = NamedItem(name))
    item->animation.Play(animation, 0, 1, reverse, kItemAnimationBlend, 0);
  return NativeNone();
}

ScriptValue NativeItem_EnableWalkCircle(const ScriptValue* args) {
  if (Item* item = WalkCircleItem(args)) item->EnableWalkCircle(0);
  return NativeNone();
}

ScriptValue NativeItem_DisableWalkCircle(const ScriptValue* args) {
  if (Item* item = WalkCircleItem(args)) item->DisableWalkCircle(0);
  return NativeNone();
}

ScriptValue NativeAnyHero_HaveItem(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  Item* item = in.Ok() ? NamedItem(name) : nullptr;
  return NativeInt(item != nullptr && OwnedByParty(item->ownerName) ? 1 : 0);
}

ScriptValue NativeAnyHero_HaveAmmoForWeapon(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  GameObject* weapon = in.Ok() ? NamedObject(name) : nullptr;
  if (weapon == nullptr || weapon->IsWeapon() == 0) return NativeInt(0);
  const int32_t ammunition = Weapons().WeaponAmmunitionId(*weapon);
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    Item* item = AsItem(object);
    if (item != nullptr && item->nameID == ammunition && *item->counter > 0 &&
        OwnedByParty(item->ownerName))
      return NativeInt(1);
  }
  return NativeInt(0);
}

// A third argument that is a string makes the item carried by that owner, and a fourth int
// sets its count; a third that is an int sets the count alone.
ScriptValue NativeItem_New(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* file = in.String();
  if (!in.Ok()) return NativeNone();
  CallerScope caller;
  Scripter* script = LoadObjectScript(name, file);
  if (script == nullptr) return NativeNone();
  auto* item = new Item(script);
  AddObject(item);
  if (in.NextIs(SV_STRING))
    ApplyOwnerAndCounter(*item, in.OptionalString(), in);
  else if (in.NextIs(SV_INT))
    *item->counter = in.OptionalInt(0);
  return NativeNone();
}

// As Item_New, made by the weapon's class; an int third argument is not used.
ScriptValue NativeWeapon_New(const ScriptValue* args) {
  NativeArgs in(args);
  const char* name = in.String();
  const char* file = in.String();
  if (!in.Ok()) return NativeNone();
  CallerScope caller;
  Scripter* script = LoadObjectScript(name, file);
  if (script == nullptr) return NativeNone();
  GameObject* weapon = Weapons().CreateWeapon(script);
  if (weapon == nullptr) {
    DeleteScripterInstance(script);
    return NativeNone();
  }
  AddObject(weapon);
  Item* item = AsItem(weapon);
  if (item != nullptr && in.NextIs(SV_STRING)) ApplyOwnerAndCounter(*item, in.OptionalString(), in);
  return NativeNone();
}
