// The hero classes: their attribute lists and the two special heroes' rules.
#include "main/gameobj/actor/hero.h"

#include "main/gameobj/gameobj/attributes.h"
#include "main/gui/gui_services.h"

QUARNEL_CLASS_ATTRIBUTES(Hero, Fighter,
                         [](AttributeList& list) { list.Link<&Hero::examGO>("examGO"); })
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterLamare, Hero)
QUARNEL_CLASS_WITHOUT_ATTRIBUTES(FighterMonitor, Hero)

void FighterLamare::HandleDeath(GameObject*, Fighter*) {
  *hp = 1;
  // The base HandleDeath is not called, so its queue stop, cell clearing, kill count and victory
  // check do not happen for this hero.
  anim.disableIdleAnims = 1;
  QueueAnimationByKind("death", 0, 1, 0);
  if (*moveLock != 0)
    Gui().OpenCmbGameOver();
  else
    Gui().OpenCmbVictory();
}

// TakeDamage's result is dropped because no reaction depends on it. With apply 0 the call changes
// nothing and just reports to_kill.
int32_t FighterMonitor::Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) {
  if (HasDied()) return 0;
  if (apply != 0) {
    TakeDamage(damage, weapon, attacker);
    if (HasDied()) return 1;
  }
  return to_kill != 0 ? 1 : 0;
}
