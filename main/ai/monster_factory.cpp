/*
 * Turns a class type into a new fighter by a table lookup. Each row pairs a type with an instance
 * of Build, whose common return type lets one function pointer type serve all the classes.
 * BuildClassFighter hands the script to the matching one.
 */
#include "main/ai/monster_factory.h"

#include "main/ai/monster_classes.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/gameobj/actor/hero.h"

namespace {

template <class F>
Fighter* Build(Scripter* script) {
  return new F(script);
}

struct ClassRow {
  int32_t classType;
  Fighter* (*build)(Scripter*);
};
constexpr ClassRow kClassTable[] = {
    {kClassGarcia, &Build<FighterGarcia>},
    {kClassMonitor, &Build<FighterMonitor>},
    {kClassSmokeRider, &Build<FighterSmokeRider>},
    {kClassGrandma, &Build<FighterGrandma>},
    {kClassGrandmaChild, &Build<FighterGrandmaChild>},
    {kClassStinger, &Build<FighterStinger>},
    {kClassFatman, &Build<FighterFatman>},
    {kClassIncubus, &Build<FighterIncubus>},
    {kClassCripple, &Build<FighterCripple>},
    {kClassPuppet, &Build<FighterPuppet>},
    {kClassGuard, &Build<FighterGuard>},
    {kClassJudge, &Build<FighterJudge>},
    {kClassJudgeChild, &Build<FighterJudgeChild>},
    {kClassSchizo, &Build<FighterSchizo>},
    {kClassMessiah, &Build<FighterMessiah>},
    {kClassLamare, &Build<FighterLamare>},
};

}  // namespace

Fighter* BuildClassFighter(int32_t classType, Scripter* script) {
  Fighter* fighter = nullptr;
  // The loop does not stop at a match, so a type may stand in one row only; a second row would
  // build another fighter and return that one.
  for (const ClassRow& row : kClassTable)
    if (row.classType == classType) fighter = row.build(script);
  return fighter;
}
