// Stand-in until walking, links and the actor controllers are built: nothing
// moves and nothing is made; every call is noted with its arguments. Deleted by the real code.
#include <cstdio>
#include <string>

#include "core/standin_calls.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/script_calls.h"

namespace {

std::string Text(const char* text) { return text != nullptr ? text : "null"; }
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(float value) {
  char text[32];
  snprintf(text, sizeof text, "%g", double(value));
  return text;
}
std::string Text(GameObject& object) { return object.GetName(); }

// "name, a, b": the object first, then the arguments.
template <class... Args>
void Note(const char* call, Args&&... args) {
  std::string text;
  ((text += (text.empty() ? "" : ", ") + Text(args)), ...);
  NoteStandInCall(call, text.c_str());
}

}  // namespace

void PlaceActorOnCell(Actor& actor, float col, float row, int32_t degrees) {
  Note("PlaceActorOnCell", actor, col, row, degrees);
}
void PutActorItemOnBack(Actor& actor) { Note("PutActorItemOnBack", actor); }
void PutActorItemInFront(Actor& actor) { Note("PutActorItemInFront", actor); }
void ActivateActorModelLink(Actor& actor, const char* link, const char* model, int32_t selector) {
  Note("ActivateActorModelLink", actor, link, model, selector);
}
void AddActorLinkedActor(Actor& actor, const char* linked, const char* link) {
  Note("AddActorLinkedActor", actor, linked, link);
}
