// Stand-in until the combat screens are built: nothing is shown; the calls are noted. Deleted by
// the real code.
#include <cstdio>

#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gui/game_gui.h"

void GameGui::OpenCmbVictory() { NoteStandInCall("OpenCmbVictory"); }

void GameGui::RefreshCombatWalkRange(Fighter* fighter) {
  NoteStandInCall("RefreshCombatWalkRange", fighter != nullptr ? fighter->GetName() : "(none)");
}

void GameGui::BeginPlayerTurn() { NoteStandInCall("BeginPlayerTurn"); }

void GameGui::StartHeroCounterAttack(Fighter* hero) {
  NoteStandInCall("StartHeroCounterAttack", hero != nullptr ? hero->GetName() : "(none)");
}

void GameGui::DrawTileFrame(int32_t col, int32_t row, int32_t style, float red, float green,
                            float blue, float height) {
  char text[128];
  snprintf(text, sizeof text, "%d,%d style %d (%.3f %.3f %.3f) at %.2f", col, row, style,
           double(red), double(green), double(blue), double(height));
  NoteStandInCall("DrawTileFrame", text);
}
