// The distractor and its placement.
#include "main/gameobj/actor/distractor.h"

#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gui/gui_services.h"

QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Distractor, Fighter)

namespace {
Fighter* MakeDistractor(Scripter* script) { return new Distractor(script); }
}  // namespace

void PlaceDistractor(int32_t col, int32_t row) {
  // Null means that nothing was placed, so the walk range is worked out again only when a new
  // object has taken a cell.
  if (PlaceGridObject(col, row, GridObjectCount.distractors, "Distractor%d", "ft_distractor.ss",
                      MakeDistractor) != nullptr)
    Gui().RefreshCombatWalkRange();
}
