// The combat AI's planning.
#include "main/gameobj/actor/combat_ai.h"

#include "core/rdzen/state_reset.h"

AiContext TheAiContext;

namespace {
const StateReset aiContextReset(ResetLayer::kGame, [] { TheAiContext = AiContext{}; });
}  // namespace

void StartFighterTurn(Fighter&) {}
void BuildThreatMap() {}
