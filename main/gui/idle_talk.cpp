/*
 * Counts quiet ticks in the screen's own counter and, once the count has passed the limit, starts
 * a dialog whose id and file name are built from the selected hero's speaker code. One hero plays
 * an animation first and reaches the dialog through a callback queued behind it.
 */
#include "main/gui/idle_talk.h"

#include <strings.h>

#include <cstdio>

#include "core/input.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/adventure_screens.h"
#include "main/gui/dialog_screen.h"
#include "main/gui/dialog_speakers.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"

namespace {

constexpr int32_t kQuietTicks = 1800;
constexpr int32_t kIdSize = 64;
// This hero takes its medicine first; the dialog starts when the animation is over.
constexpr char kMedicineHero[] = "Zazuz";

void StartIdleDialog(const char* id) {
  char file[kIdSize + 4];
  snprintf(file, sizeof file, "%s.dlg", id);
  Screens().dialogs.Start(id, file, "no name", 0, 1, 1);
}

void StartQueuedIdleDialog(Actor&) { StartIdleDialog("idle_ov_01"); }

}  // namespace

int32_t CheckIdleTalk(GUI_AdventureProc& screen) {
  Fighter* hero = SelectedHero();
  if (hero == nullptr || ActiveHeroCount < 2) return 0;
  if (MouseAnyState(kMouseLeft) != 0 || MouseAnyState(kMouseRight) != 0) screen.idleCounter = 0;
  // A key sets the count to 1 and ends the tick; a mouse button sets 0 and falls through to the
  // increment, so both leave 1.
  if (FirstPressedKey(1) != 0) {
    screen.idleCounter = 1;
    return 0;
  }
  if (screen.idleCounter <= kQuietTicks) {
    ++screen.idleCounter;
    return 0;
  }
  // Cleared before the code is looked up, so a hero without one waits a whole quiet period again.
  screen.idleCounter = 0;
  const char* code = SpeakerCode(hero->GetName());
  if (*code == '\0') return 0;
  if (strcasecmp(hero->GetName(), kMedicineHero) == 0) {
    hero->PlayAnimation("medicine", 0, 1, 0);
    hero->QueueWaitForAnimation();
    hero->QueueCallback(StartQueuedIdleDialog);
    return 1;
  }
  char id[kIdSize];
  snprintf(id, sizeof id, "idle_%s_01", code);
  StartIdleDialog(id);
  return 1;
}
