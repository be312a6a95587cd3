// Obstacles and obstacle items.
#include "main/gameobj/actor/obstacle.h"

#include "main/gameobj/actor/actor_creators.h"
#include "main/gameobj/gameobj/attributes.h"

// Settles when a hit on an obstacle reaches the Fighter handling and supplies the factory
// functions that build both classes from a script.
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Obstacle, Fighter)

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(ObstacleItem, Fighter)

int32_t Obstacle::Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) {
  // Leaving here skips Fighter::Hit entirely, whatever apply says.
  if (*explosive == 0) return 0;
  return Fighter::Hit(damage, weapon, attacker, apply);
}

GameObject* CreateObstacle(Scripter* script) { return new Obstacle(script); }
GameObject* CreateObstacleItem(Scripter* script) { return new ObstacleItem(script); }
