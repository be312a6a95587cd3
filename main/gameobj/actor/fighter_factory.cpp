// The fighter factory and its class table. The monster classes are the registered shells until
// their rules come with the enemy turn.
#include "main/gameobj/actor/fighter_factory.h"

#include "core/rdzen/state_reset.h"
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
const StateReset factoryReset(ResetLayer::kGame, [] { Factory = FactoryState(); });

template <class F>
Fighter* Build(Scripter* script) {
  return new F(script);
}

struct ClassRow {
  int32_t classType;
  Fighter* (*build)(Scripter*);
};
constexpr ClassRow kClassTable[] = {
    {kClassGarcia, &Build<fighter_shells::FighterGarcia>},
    {kClassMonitor, &Build<FighterMonitor>},
    {kClassSmokeRider, &Build<fighter_shells::FighterSmokeRider>},
    {kClassGrandma, &Build<fighter_shells::FighterGrandma>},
    {kClassGrandmaChild, &Build<fighter_shells::FighterGrandmaChild>},
    {kClassStinger, &Build<fighter_shells::FighterStinger>},
    {kClassFatman, &Build<fighter_shells::FighterFatman>},
    {kClassIncubus, &Build<fighter_shells::FighterIncubus>},
    {kClassCripple, &Build<fighter_shells::FighterCripple>},
    {kClassPuppet, &Build<fighter_shells::FighterPuppet>},
    {kClassGuard, &Build<fighter_shells::FighterGuard>},
    {kClassJudge, &Build<fighter_shells::FighterJudge>},
    {kClassJudgeChild, &Build<fighter_shells::FighterJudgeChild>},
    {kClassSchizo, &Build<fighter_shells::FighterSchizo>},
    {kClassMessiah, &Build<fighter_shells::FighterMessiah>},
    {kClassLamare, &Build<FighterLamare>},
};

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
  Fighter* fighter = nullptr;
  if (classType != nullptr)
    for (const ClassRow& row : kClassTable)
      if (row.classType == *classType) fighter = row.build(script);
  if (fighter == nullptr) fighter = hero != 0 ? new Hero(script) : new Fighter(script);
  if (hero != 0) AddCreatedFighter(fighter);
  return fighter;
}
