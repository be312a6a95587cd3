// Stand-in until the fighter factory is built: it makes no fighter. Deleted by the real code.
#include "core/standin_calls.h"
#include "main/gameobj/actor/fighter_factory.h"
#include "main/script/scripter.h"

void ClearCreatedHeroes() { NoteStandInCall("ClearCreatedHeroes"); }

GameObject* CreateFighter(Scripter* script, int32_t hero) {
  NoteStandInCall(hero != 0 ? "CreateFighter(hero)" : "CreateFighter",
                  script != nullptr ? NameText(script->nameId) : nullptr);
  return nullptr;
}
