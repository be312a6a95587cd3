// The fighter factory and its class table.
#include "main/gameobj/actor/fighter_factory.h"

#include <string>

#include "core/rdzen/state_reset.h"
#include "main/ai/monster_factory.h"
#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_class_shells.h"
#include "main/gameobj/actor/hero.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

struct FactoryState {
  std::vector<Fighter*> createdHeroes;
};
FactoryState Factory;
// The fighters made from hero files for the location: the world reset forgets them.
const StateReset factoryReset(
    ResetLifetime::kGame, ResetLayer::kGameStore, "created heroes",
    [] { Factory = FactoryState(); },
    [] { return "created=" + std::to_string(Factory.createdHeroes.size()); });

void CallIfDeclared(Scripter& script, const char* function) {
  int32_t id = FindNameId(function);
  if (id >= 0 && script.HasFunction(id) != 0) script.CallFunction(id, nullptr);
}

// Natives called before the object exists act on no object; the caller's object comes back
// even when the construction fails.
class NoCurrentObject {
 public:
  NoCurrentObject() : saved_(CurrentScriptObject) { CurrentScriptObject = nullptr; }
  ~NoCurrentObject() { CurrentScriptObject = saved_; }
  NoCurrentObject(const NoCurrentObject&) = delete;
  NoCurrentObject& operator=(const NoCurrentObject&) = delete;

 private:
  GameObject* saved_;
};

}  // namespace

void ClearCreatedHeroes() { Factory.createdHeroes.clear(); }

void AddCreatedFighter(Fighter* fighter) { Factory.createdHeroes.push_back(fighter); }

const std::vector<Fighter*>& CreatedHeroes() { return Factory.createdHeroes; }

GameObject* CreateFighter(Scripter* script, int32_t hero) {
  if (script == nullptr) return nullptr;
  NoCurrentObject noObject;
  CallIfDeclared(*script, "class_init");
  CallIfDeclared(*script, "init");
  int32_t id = FindNameId("classType");
  const int32_t* classType = id >= 0 ? script->FindIntVariable(id) : nullptr;
  Fighter* fighter = classType != nullptr ? BuildClassFighter(*classType, script) : nullptr;
  if (fighter == nullptr) fighter = hero != 0 ? new Hero(script) : new Fighter(script);
  if (hero != 0) AddCreatedFighter(fighter);
  return fighter;
}
