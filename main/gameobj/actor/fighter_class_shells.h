// The fighter family's registered classes not built yet (the monster classes, obstacles, time
// bombs, the distractor) with their bases, type codes, kind answers and empty attribute lists,
// for the class registry; their behaviour comes with the monsters, obstacles and bombs. They
// live in their own namespace so the real classes can land beside them; the registry's rows
// then switch to those.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class AnimatedTexture;
class DStream;
class ModelTemplate;
class Scripter;
class VariableManager;

namespace fighter_shells {

class FighterCripple : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterCripple)
 public:
  explicit FighterCripple(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterCripple)

class FighterFatman : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterFatman)
 public:
  explicit FighterFatman(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterFatman)

class FighterGarcia : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGarcia)
 public:
  explicit FighterGarcia(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterGarcia)

class FighterGrandma : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGrandma)
 public:
  explicit FighterGrandma(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterGrandma)

class FighterGrandmaChild : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGrandmaChild)
 public:
  explicit FighterGrandmaChild(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterGrandmaChild)

class FighterGuard : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterGuard)
 public:
  explicit FighterGuard(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterGuard)

class FighterIncubus : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterIncubus)
 public:
  explicit FighterIncubus(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterIncubus)

class FighterJudge : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterJudge)
 public:
  explicit FighterJudge(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterJudge)

class FighterJudgeChild : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterJudgeChild)
 public:
  explicit FighterJudgeChild(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterJudgeChild)

class FighterMessiah : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterMessiah)
 public:
  explicit FighterMessiah(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterMessiah)

class FighterPuppet : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterPuppet)
 public:
  explicit FighterPuppet(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterPuppet)

class FighterSchizo : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterSchizo)
 public:
  explicit FighterSchizo(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterSchizo)

class FighterSmokeRider : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterSmokeRider)
 public:
  explicit FighterSmokeRider(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterSmokeRider)

class FighterStinger : public Fighter {
  QUARNEL_REGISTERED_CLASS(FighterStinger)
 public:
  explicit FighterStinger(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterStinger)

class Shogoth : public Fighter {
  QUARNEL_REGISTERED_CLASS(Shogoth)
 public:
  explicit Shogoth(Scripter* script) : Fighter(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(Shogoth)

class Obstacle : public Fighter {
  QUARNEL_REGISTERED_CLASS(Obstacle)
 public:
  explicit Obstacle(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeObstacle; }
  int32_t IsCreature() override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(Obstacle)

class ObstacleItem : public Fighter {
  QUARNEL_REGISTERED_CLASS(ObstacleItem)
 public:
  explicit ObstacleItem(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeObstacleItem; }
  int32_t IsCreature() override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(ObstacleItem)

class TimeBomb : public Fighter {
  QUARNEL_REGISTERED_CLASS(TimeBomb)
 public:
  explicit TimeBomb(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeTimeBomb; }
  int32_t IsFighter() override { return 0; }
  int32_t IsCreature() override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(TimeBomb)

class TimeBombLarge : public TimeBomb {
  QUARNEL_REGISTERED_CLASS(TimeBombLarge)
 public:
  explicit TimeBombLarge(Scripter* script) : TimeBomb(script) {}
};
QUARNEL_DECLARE_CLASS_LIST(TimeBombLarge)

class Distractor : public Fighter {
  QUARNEL_REGISTERED_CLASS(Distractor)
 public:
  explicit Distractor(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeDistractor; }
  int32_t IsFighter() override { return 0; }
  int32_t IsCreature() override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(Distractor)

}  // namespace fighter_shells
