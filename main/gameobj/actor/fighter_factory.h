// The fighter factory: builds heroes and monsters from their script files, the class picked by
// the script's "classType", and keeps the fighters it made from hero files.
#pragma once

#include <cstdint>
#include <vector>

class Fighter;
class GameObject;
class Scripter;

// The values of "classType" with a class of their own.
enum FighterClassType : int32_t {
  kClassGarcia = 1,
  kClassMonitor = 5,
  kClassSmokeRider = 6,
  kClassGrandma = 7,
  kClassGrandmaChild = 8,
  kClassStinger = 9,
  kClassFatman = 10,
  kClassIncubus = 11,
  kClassCripple = 12,
  kClassPuppet = 13,
  kClassGuard = 14,
  kClassJudge = 15,
  kClassJudgeChild = 16,
  kClassSchizo = 17,
  kClassMessiah = 18,
  kClassLamare = 19,
};

// Forgets the fighters made from hero files (the world reset does).
void ClearCreatedHeroes();
// The factory's creator, CreateFighter, is the object loader's (actor_creators.h).
void AddCreatedFighter(Fighter* fighter);
// The fighters made from hero files since the last reset, oldest first.
const std::vector<Fighter*>& CreatedHeroes();
