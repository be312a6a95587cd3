// Stand-in for the ball's impact: noted.
// Deleted by the real code.
#include "core/standin_calls.h"
#include "main/weapons/game_weapons.h"

void GameWeapons::OnImpact(GameObject&) { NoteStandInCall("Kula::OnImpact"); }
