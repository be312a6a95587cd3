// Stand-in until walking is built: command 0's walk-map step, the animation-path commands 3, 4
// and 12 and the placements of commands 37 and 47 complete at once and move nothing. Deleted by
// the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"

bool Actor::WalkStep(ActorCommand&) {
  NoteStandInCall("Actor::WalkStep", GetName());
  return true;
}
void Actor::EnterAniPath(const ActorCommand& command) {
  NoteStandInCall("Actor::EnterAniPath", command.name);
}
void Actor::LeaveAniPath(const ActorCommand& command) {
  NoteStandInCall("Actor::LeaveAniPath", command.name);
}
bool Actor::AniPathBusy(const char*) { return false; }
bool Actor::CurrentPathHeading(float*) { return false; }
void Actor::PlaceAtPoint(const char* areaName, int32_t, int32_t) {
  NoteStandInCall("Actor::PlaceAtPoint", areaName);
}
void Actor::SetPosition(float, float, float, float, int32_t) {
  NoteStandInCall("Actor::SetPosition", GetName());
}
