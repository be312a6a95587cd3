// Stand-in until the combat screens are built: nothing is shown; the calls are noted, the combat
// screen becomes current when it opens and the attack screen opens over the current one with
// its weapon. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/combat_screens.h"
#include "main/gui/game_gui.h"

void GameGui::OpenCmbVictory() { NoteStandInCall("OpenCmbVictory"); }

void GameGui::RefreshCombatWalkRange(Fighter* fighter) {
  NoteStandInCall("RefreshCombatWalkRange", fighter != nullptr ? fighter->GetName() : "(none)");
}

void GameGui::BeginPlayerTurn() { NoteStandInCall("BeginPlayerTurn"); }

void GameGui::StartHeroCounterAttack(Fighter* hero) {
  NoteStandInCall("StartHeroCounterAttack", hero != nullptr ? hero->GetName() : "(none)");
}

void GUI_CombatProc::Open() { CurrentGuiProc = this; }

void GUI_CmbAttack::OpenWithWeapon(GameObject* weapon) {
  if (OpenOver(*this, *this)) weaponId = weapon != nullptr ? weapon->id : -1;
}
