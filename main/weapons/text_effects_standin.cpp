// Stand-in until the effects are built: no text floats; the call is noted with the object's
// name, the text, the scale, the delay and the colour. Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/weapons/game_weapons.h"

void GameWeapons::SpawnTextEffect(GameObject& over, const char* text, const float colour[3],
                                  float textScale, int32_t delayTicks) {
  char argument[320];
  snprintf(argument, sizeof argument, "%s \"%s\" scale %.2f delay %d colour %.3f %.3f %.3f",
           over.GetName(), text != nullptr ? text : "", double(textScale), delayTicks,
           double(colour[0]), double(colour[1]), double(colour[2]));
  NoteStandInCall("SpawnTextEffect", argument);
}
