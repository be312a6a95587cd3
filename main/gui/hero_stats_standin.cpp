// Stand-in until the interface is built: the panel is not shown; the call is noted with the
// hero's name, the place, the slide flag and the points. Deleted by the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/game_gui.h"

void GameGui::OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) {
  char argument[96];
  snprintf(argument, sizeof argument, "%s %d %d %d %d",
           hero != nullptr ? hero->GetName() : "(none)", x, y, slide, points);
  NoteStandInCall("OpenHeroStats", argument);
}
