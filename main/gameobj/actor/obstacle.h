// Obstacles on the combat grid: crates and barrels (".obs" object files), of which only the
// explosive ones can be hit and destroyed, and obstacle items (".obs_i"), which the party must
// protect: no weapon harms them, and their death is game over. Neither counts as an opponent.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class Scripter;

class Obstacle : public Fighter {
  QUARNEL_REGISTERED_CLASS(Obstacle)
 public:
  explicit Obstacle(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeObstacle; }
  int32_t IsCreature() override { return 0; }
  int32_t IsFixed() override { return 0; }
  // An explosive obstacle is hit as a fighter; any other answers 0, takes nothing and shows no
  // reaction.
  int32_t Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) override;
};
QUARNEL_DECLARE_CLASS_LIST(Obstacle)

class ObstacleItem : public Fighter {
  QUARNEL_REGISTERED_CLASS(ObstacleItem)
 public:
  explicit ObstacleItem(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeObstacleItem; }
  int32_t IsCreature() override { return 0; }
  int32_t IsFixed() override { return 0; }
  int32_t Hit(int32_t, GameObject*, Fighter*, int32_t) override { return 0; }
};
QUARNEL_DECLARE_CLASS_LIST(ObstacleItem)

// Their object-file creators are the object loader's (actor_creators.h).
