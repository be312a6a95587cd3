// Stand-in until the actors are built: nothing to re-place or reset. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/gameobj/game_object.h"

void ReplaceActorsOnWalkMaps() { NoteStandInCall("ReplaceActorsOnWalkMaps"); }
void ResetHeroForNewLevel(GameObject& hero) {
  NoteStandInCall("ResetHeroForNewLevel", hero.GetName());
}
void ActorsEndOfFrame() { NoteStandInCall("ActorsEndOfFrame"); }
