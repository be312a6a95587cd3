// Stand-in until heroes are built: nothing to reset. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/gameobj/game_object.h"

void ResetHeroForNewLevel(GameObject& hero) {
  NoteStandInCall("ResetHeroForNewLevel", hero.GetName());
}
