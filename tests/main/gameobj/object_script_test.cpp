// Engine calls into an object's script: only declared functions run, CurrentScriptObject names
// the object for the call and is restored on every path, and each call is counted.
#include "main/gameobj/gameobj/object_script.h"

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/main_loop.h"
#include "main/script/name_table.h"
#include "main/script/native_functions.h"
#include "tests/main/gameobj/gameobj_fixture.h"

namespace {

using ObjectScript = GameObjectTest;

// Gives the current object's id, or -1 when no object is current, so a script can report whom the
// engine takes it for.
ScriptValue WhoAmI(const ScriptValue*) {
  return ScriptValue::Int(CurrentScriptObject != nullptr ? CurrentScriptObject->id : -1);
}

// The target of callother, which dereferences it; a test sets it before running a script that uses
// callother.
GameObject* other = nullptr;

void RegisterNatives() {
  RegisterScriptFunction("whoami", WhoAmI);
  // Asks for the current object after the nested call has returned, so the result shows whether
  // the caller was restored.
  RegisterScriptFunction("callother", [](const ScriptValue*) {
    CallDeclaredFunction(*other, "g");
    return WhoAmI(nullptr);
  });
  RegisterScriptFunction(
      "fail", [](const ScriptValue*) -> ScriptValue { RaiseError("Variable %s not found", "hp"); });
  RegisterScriptFunction("vanish", [](const ScriptValue*) {
    RemoveObject(CurrentScriptObject);
    return ScriptValue::Int(7);
  });
}

}  // namespace

TEST_F(ObjectScript, AnUndeclaredFunctionIsNotCalled) {
  RegisterNatives();
  GameObject object(Script("door", "function init() { return whoami(); };"));
  GameObject unscripted(nullptr);
  // The counter is global, so each test that checks it starts from 0.
  GameClock.ScriptCallsThisTick = 0;
  EXPECT_EQ(CallDeclaredFunction(object, "post_init").type, SV_NONE);
  EXPECT_EQ(CallDeclaredFunction(unscripted, "init").type, SV_NONE);
  // Even a name that no script mentions gives SV_NONE and no error.
  EXPECT_EQ(CallDeclaredFunction(object, "never_named_anywhere").type, SV_NONE);
  EXPECT_EQ(DeclaresScriptFunction(object, "post_init"), 0);
  EXPECT_EQ(DeclaresScriptFunction(object, "init"), 1);
  EXPECT_EQ(GameClock.ScriptCallsThisTick, 0);
}

TEST_F(ObjectScript, TheCallingObjectIsCurrentForItsCallAndNestedCallsRestoreIt) {
  RegisterNatives();
  GameObject door(Script("door", "function init() { return callother(); };"));
  GameObject lamp(Script("lamp", "int seen; function g() { seen = whoami(); };"));
  other = &lamp;
  GameClock.ScriptCallsThisTick = 0;
  // The id comes from after lamp's g has run, so door is current again.
  EXPECT_EQ(CallDeclaredFunction(door, "init").i, door.id);
  EXPECT_EQ(*lamp.scripter->FindIntVariable(InternName("seen")), lamp.id);
  EXPECT_EQ(CurrentScriptObject, nullptr);
  // One for door's init and one for lamp's g; calls from a script to native functions do not
  // count.
  EXPECT_EQ(GameClock.ScriptCallsThisTick, 2);
}

TEST_F(ObjectScript, AFatalErrorInsideTheCallRestoresTheCurrentObject) {
  RegisterNatives();
  GameObject outer(nullptr);
  GameObject door(Script("door", "function init() { fail(); };"));
  // A non-null object is current beforehand, so that restoring it can be told from merely clearing
  // the pointer.
  CurrentScriptObject = &outer;
  EXPECT_THROW(CallDeclaredFunction(door, "init"), Exception);
  EXPECT_EQ(CurrentScriptObject, &outer);
  // outer is a local object, so the global must not keep pointing to it after the test.
  CurrentScriptObject = nullptr;
}

// A script that destroys its own object (a level change does) goes on with it: the object and
// its instance live until the call ends, then go.
TEST_F(ObjectScript, AnObjectDestroyedByItsOwnScriptLastsUntilTheCallEnds) {
  RegisterNatives();
  // The script removes its object twice and asks for its id in between, which works only while the
  // object is alive.
  auto* door = new StubObject(
      "door", Script("door", "function use() { vanish(); return whoami() + vanish(); };"));
  LinkObjectAtHead(door);
  // Copied now, because the object is gone once the call returns.
  int32_t id = door->id;
  EXPECT_EQ(CallDeclaredFunction(*door, "use").i, id + 7);
  // One destructor entry despite two removals.
  EXPECT_EQ(StubObject::LogText(), "door.~");
  EXPECT_EQ(ScripterCount(), 0);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}
