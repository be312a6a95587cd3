// Stand-in until links and carried items are built: commands 11 and 32 complete at once and
// link nothing, and no link is drawn. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"

void Actor::ActivateLink(const char* linkPointName, ModelTemplate*, int32_t, AnimatedTexture*,
                         const Vec3&, const Mat3&, float) {
  NoteStandInCall("Actor::ActivateLink", linkPointName);
}
void Actor::UpdateCarriedWeapon() { NoteStandInCall("Actor::UpdateCarriedWeapon", GetName()); }
void Actor::DrawLinks() {}
