// Hero::DoAdventureAction: what a hero does on arriving where a click sent it (actor command 35,
// queued by adventure_walks.cpp, the examine screens and the safe).
#include <cstdio>
#include <cstring>
#include <string>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/active_area.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/adventure_walks.h"
#include "main/gui/examine_screens.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/hero_selection.h"
#include "main/script/global_strings.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/script/scriptlets/scriptlets.h"

namespace {

// The size counts the terminating zero, so a function name of up to 63 characters survives; a
// longer one is cut.
constexpr int32_t kFunctionNameSize = 64;
// Compared with the script variable "funcID" in RunVerb, where it decides whether the examine
// screen opens after the verb.
constexpr int32_t kContainerFunc = 7;

// "id,text": the id, and the text after the comma cut to the buffer (empty without one).
bool ParseIdAndText(const char* text, int32_t* id, char* rest, size_t capacity) {
  // Emptied before anything can fail, so the caller never reads an unset buffer. A text such as
  // "12" gives id 12, an empty rest and true; CallObjectFunction then calls nothing.
  rest[0] = '\0';
  if (text == nullptr || sscanf(text, "%d", id) != 1) return false;
  const char* comma = strchr(text, ',');
  if (comma != nullptr) snprintf(rest, capacity, "%s", comma + 1);
  return true;
}

// Run after a verb, since the script may have changed what these calls read. Each cast relies on
// the type test in front of it.
void ReadBack(GameObject& object) {
  object.ReadNameID();
  if (object.IsItem() != 0) static_cast<Item&>(object).ReadOwner();
  if (object.IsActiveArea() != 0) static_cast<ActiveArea&>(object).ReadAreaName();
}

// Calls the object's function when its script declares it; the objects stay valid memory over
// the call, also when it changes the level.
void CallObjectFunction(GameObject& object, const char* function, const ScriptValue* args) {
  // An empty name skips the lookup and takes the same -1 that the next line rejects, so
  // HasFunction is never asked about a negative id.
  const int32_t id = *function != '\0' ? FindNameId(function) : -1;
  if (object.scripter == nullptr || id < 0 || object.scripter->HasFunction(id) == 0) return;
  CurrentScripterGuard keepScripter;
  object.scripter->CallFunction(id, args);
}

// Returns 0 for an object without a script, an unknown name and a missing variable alike, so a
// caller cannot tell these from a stored 0. Both tests in RunVerb fail on 0, which keeps such
// objects closed.
int32_t ScriptInt(GameObject& object, const char* name) {
  const int32_t id = FindNameId(name);
  const int32_t* value =
      object.scripter != nullptr && id >= 0 ? object.scripter->FindIntVariable(id) : nullptr;
  return value != nullptr ? *value : 0;
}

// The selection stays as it was when the acting object is not a fighter.
void SelectActingHero(GameObject& hero) {
  if (Fighter* fighter = AsFighter(&hero)) SelectHero(*fighter);
}

// The text is the item's id, then the target's, as QueueUse writes it: "15,42" uses item 15 on
// object 42. Both are looked up only now, because either may have gone while the hero was walking;
// the action is then dropped.
void UseItem(GameObject& hero, const char* text) {
  int32_t itemId = -1, objectId = -1;
  if (text == nullptr || sscanf(text, "%d,%d", &itemId, &objectId) != 2) return;
  GameObject* item = FindObjectById(itemId);
  GameObject* object = FindObjectById(objectId);
  if (item == nullptr || object == nullptr) return;
  SelectActingHero(hero);
  // Both globals are set before the call, so the target's function already finds them.
  PutGlobalString("LAST_USED_ITEM", item->GetName());
  PutGlobalString("LAST_ACTION_HERO", hero.GetName());
  // Copies, because the arguments hold bare character pointers that must outlast whatever the
  // script does to the item or the hero.
  const std::string itemName = item->GetName(), heroName = hero.GetName();
  const ScriptValue args[] = {ScriptValue::String(itemName.c_str()),
                              ScriptValue::String(heroName.c_str())};
  // Must live past the ReadNameID below, which touches the target even if its own script has just
  // destroyed it.
  DeferDestruction keepObjects;
  CallObjectFunction(*object, "UseItem", args);
  object->ReadNameID();
}

// The text "12,Open" calls "Open" on object 12 with the hero's name as its argument. Without
// selecting, the selection and CurrentScriptObject stay untouched and no examine screen follows
// the call.
void RunVerb(GameObject& hero, const char* text, bool selecting) {
  int32_t objectId = -1;
  char function[kFunctionNameSize];
  if (!ParseIdAndText(text, &objectId, function, sizeof function)) return;
  GameObject* object = FindObjectById(objectId);
  if (object == nullptr) return;
  if (selecting) {
    SelectActingHero(hero);
    CurrentScriptObject = object;
  }
  const std::string heroName = hero.GetName();
  const ScriptValue args[] = {ScriptValue::String(heroName.c_str())};
  DeferDestruction keepObjects;
  CallObjectFunction(*object, function, args);
  ReadBack(*object);
  if (!selecting || object->to_kill != 0) return;
  // Read after the call, so values the verb has just set count: a container it emptied stays
  // closed.
  if (ScriptInt(*object, "funcID") == kContainerFunc && ScriptInt(*object, "cnt_itm") > 0) {
    // The extra delay is added once and then cleared: with 20 stored, 50 is passed here and 30 the
    // next time.
    OpenExamine(*object, ExamineBoxExtraDelay + 30);
    ExamineBoxExtraDelay = 0;
  }
}

// Examining demands that the acting object is a hero; a level switch does not.
void ObjectAction(GameObject& hero, const char* text, bool levelSwitch) {
  int32_t id = -1;
  if (text == nullptr || sscanf(text, "%d", &id) != 1) return;
  GameObject* object = FindObjectById(id);
  if (object == nullptr) return;
  if (!levelSwitch) {
    if (hero.IsHero() == 0) return;
    SelectActingHero(hero);
    OpenExamine(*object, 0);
    return;
  }
  SelectActingHero(hero);
  // The function may change the level and destroy this object, which must stay valid memory until
  // the call returns.
  DeferDestruction keepObjects;
  CallObjectFunction(*object, "LevelSwitch", nullptr);
}

}  // namespace

// An action that arrives while a scriptlet runs or a modal screen is up is dropped, not kept for
// later. Kinds without a case do nothing.
void GameGui::DoAdventureAction(GameObject& hero, int32_t kind, const char* text) {
  if (ScriptletRunning() != 0 || IsModalGuiActive() == 1) return;
  switch (kind) {
    case kActionUseItem:
      UseItem(hero, text);
      break;
    case kActionExamine:
      ObjectAction(hero, text, false);
      break;
    case kActionLevelSwitch:
      ObjectAction(hero, text, true);
      break;
    case kActionVerb:
      RunVerb(hero, text, true);
      break;
    case kActionVerbQuiet:
      RunVerb(hero, text, false);
      break;
    default:
      break;
  }
}
