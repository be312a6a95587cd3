// The calling contract of every native with arguments: no arguments, each required argument
// missing in turn, each wrong type in each required position, unknown names and objects of the
// wrong class all give the native's default result and change nothing (the world's dump and
// the recorded seam calls are compared before and after). The valid call of each row does
// change something or answers otherwise, so the failing cases would have shown an effect.
#include <string>
#include <vector>

#include "tests/main/script/natives/natives_fixture.h"
#include "tests/support/object_scripts.h"
#include "tests/support/weapon_script.h"

namespace {

// What an argument position takes: a plain text, a name looked up in the world (of a class),
// an int, a float, or either number.
enum class Kind {
  kText,     // no lookup
  kObject,   // any world object
  kActor,    // an actor
  kFighter,  // a fighter
  kHero,     // a hero of the party
  kItem,     // an item
  kWeapon,   // a weapon
  kAnimObj,  // an active bitmap animation
  kArea,     // an area polygon
  kLink,     // a link point of the base actor's model
  kInt,
  kFloat,
  kNumber,
};

// Names that exist but are of another class than the position asks for.
const char* WrongClassName(Kind kind) {
  switch (kind) {
    case Kind::kActor:
      return "key";
    case Kind::kFighter:
      return "walker";
    case Kind::kHero:
      return "guard";
    case Kind::kItem:
      return "walker";
    case Kind::kWeapon:
    case Kind::kAnimObj:
      return "key";
    case Kind::kArea:
      return "walker";
    default:
      return nullptr;
  }
}

bool IsNamed(Kind kind) { return kind != Kind::kText && kind <= Kind::kLink; }
bool IsText(Kind kind) { return kind <= Kind::kLink; }

// Who the script object is for the call: none needed, any object, or an actor.
enum class Current { kAny, kObject, kActor };

struct Row {
  const char* name;
  std::vector<Kind> required;      // the required positions, first to last
  std::vector<ScriptValue> valid;  // a call that acts
  ScriptValue byDefault;
  Current current = Current::kAny;
  // The valid call shows nothing in this world (there is no walk map or combat level, nothing
  // is carried).
  bool quiet = false;
  // Readies the world before any call, so that the valid one has something to act on.
  void (*prepare)(NativeWorld& world) = nullptr;
};

// The walker carries the two-handed key in its right hand.
void CarryTheKey(NativeWorld& world) { world.walker->carried.RHandItem = world.key; }
// The walker's model carries its own model on its hand.
void LinkTheHand(NativeWorld& world) {
  world.walker->ActivateModelLink("hand", "dude", 0, nullptr, ZeroVec3, IdentityMat3, 1.0f);
}

ScriptValue S(const char* text) { return ScriptValue::String(text); }
ScriptValue I(int32_t value) { return ScriptValue::Int(value); }
ScriptValue F(float value) { return ScriptValue::Float(value); }
const ScriptValue kNone = ScriptValue::None();
ScriptValue Zero() { return I(0); }
ScriptValue MinusOne() { return I(-1); }

using K = Kind;

std::vector<Row> Rows() {
  return {
      // Fighters and the combat AI.
      {"FighterGetHp", {K::kFighter}, {S("guard")}, Zero()},
      {"FighterSetHp", {K::kFighter, K::kInt}, {S("guard"), I(7)}, kNone},
      {"FighterSetLevel", {K::kFighter, K::kInt}, {S("guard"), I(2)}, kNone},
      {"FighterSetWeaponSkillLevel",
       {K::kFighter, K::kInt, K::kInt},
       {S("guard"), I(1), I(3)},
       kNone},
      {"PutLargeTimeBomb", {K::kInt, K::kInt}, {I(1), I(2)}, kNone, Current::kAny, true},
      {"AIEnemyAppear",
       {K::kFighter, K::kInt, K::kInt, K::kInt, K::kInt},
       {S("guard"), I(0), I(1), I(3), I(3)},
       kNone},
      {"AIFreeTile", {K::kInt, K::kInt}, {I(0), I(0)}, Zero()},
      {"AITargetLock", {K::kFighter, K::kText}, {S("guard"), S("vuzoz")}, kNone},
      {"AIGuardPoint", {K::kFighter, K::kInt, K::kInt}, {S("guard"), I(3), I(1)}, kNone},
      // Placement and walk maps.
      {"SetActorAddVariables", {K::kActor}, {S("walker"), F(1.5f)}, kNone},
      {"AllowWalkInArea", {K::kArea, K::kInt}, {S("court"), I(0)}, kNone, Current::kAny, true},
      {"ForbidWalkInArea", {K::kArea, K::kInt}, {S("court"), I(0)}, kNone, Current::kAny, true},
      {"TestActorMapChange", {K::kArea, K::kInt}, {S("court"), I(2)}, kNone},
      {"SetActorMap", {K::kActor, K::kInt}, {S("walker"), I(2)}, kNone},
      {"PlaceActor", {K::kFighter, K::kInt, K::kInt}, {S("guard"), I(0), I(0)}, Zero()},
      {"PlaceActor", {K::kActor, K::kArea, K::kInt}, {S("walker"), S("court"), I(1)}, Zero()},
      {"PlaceHeroes", {K::kText}, {S("court")}, Zero()},
      {"PlaceCombatActor",
       {K::kActor, K::kFloat, K::kFloat, K::kInt},
       {S("walker"), F(1.5f), F(2.0f), I(90)},
       Zero()},
      {"ActorInArea", {K::kActor, K::kArea}, {S("vuzoz"), S("court")}, Zero()},
      {"WalkOnSceneryTrack",
       {K::kActor, K::kArea, K::kFloat},
       {S("walker"), S("court"), F(0.0f)},
       kNone},
      {"StopActor", {K::kActor}, {S("walker")}, kNone, Current::kAny, true},
      // Commands of a named actor.
      {"Actor_SetState", {K::kActor, K::kInt}, {S("walker"), I(2)}, kNone},
      {"Actor_QueueState", {K::kActor, K::kInt}, {S("walker"), I(2)}, kNone},
      {"Actor_QueueJustifyPosition", {K::kActor}, {S("walker")}, kNone},
      {"Actor_QueuePlace", {K::kActor, K::kText, K::kInt}, {S("walker"), S("court"), I(1)}, kNone},
      {"Actor_QueueDelay", {K::kActor, K::kInt}, {S("walker"), I(4)}, kNone},
      {"Actor_SetAnimation", {K::kActor, K::kText}, {S("walker"), S("walk")}, kNone},
      {"Actor_SetAsyncAnimation", {K::kActor, K::kText}, {S("walker"), S("walk")}, kNone},
      {"Actor_ActivateLink", {K::kActor, K::kItem}, {S("walker"), S("key")}, kNone},
      {"Actor_DeactivateAllLinks", {K::kActor}, {S("walker")}, kNone},
      {"Actor_QueueGOScriptFunc",
       {K::kActor, K::kObject, K::kText},
       {S("walker"), S("key"), S("noted")},
       kNone},
      {"Actor_GORunFun", {K::kText, K::kObject, K::kText}, {S("hi"), S("key"), S("noted")}, kNone},
      {"Actor_HaveAmmoForWeapon", {K::kActor, K::kWeapon}, {S("vuzoz"), S("pistol")}, Zero()},
      {"Actor_TextEffect", {K::kFighter, K::kInt}, {S("guard"), I(3)}, kNone},
      {"ActorPutBackItem", {K::kActor}, {S("walker")}, kNone, Current::kAny, false, CarryTheKey},
      {"ActorPutFrontItem", {K::kActor}, {S("walker")}, kNone, Current::kAny, false, CarryTheKey},
      {"AttachActors",
       {K::kText, K::kText, K::kFloat, K::kFloat, K::kFloat, K::kFloat},
       {S("walker"), S("vuzoz"), F(1), F(2), F(3), F(0.5f)},
       kNone},
      {"AttachActorsByLink",
       {K::kActor, K::kText, K::kLink},
       {S("walker"), S("vuzoz"), S("hand")},
       kNone},
      {"DetachActorsFrom", {K::kText}, {S("walker")}, kNone, Current::kAny, true},
      {"Vibrato", {K::kText, K::kFloat, K::kFloat}, {S("walker"), F(1), F(2)}, kNone},
      // Commands of the current script object, an actor.
      {"RegisterIdleAnimation",
       {K::kInt, K::kText, K::kInt},
       {I(0), S("walk"), I(2)},
       kNone,
       Current::kActor},
      {"RegisterAnimation",
       {K::kInt, K::kText, K::kText},
       {I(1), S("walk"), S("idle")},
       kNone,
       Current::kActor},
      {"RegisterExtraBody",
       {K::kInt, K::kInt, K::kText},
       {I(0), I(1), S("dude")},
       kNone,
       Current::kActor},
      {"SetActorState", {K::kInt}, {I(2)}, kNone, Current::kActor},
      {"ActivateLink", {K::kText, K::kText}, {S("hand"), S("dude")}, kNone, Current::kActor},
      {"DeactivateLink", {K::kText}, {S("hand")}, kNone, Current::kActor, false, LinkTheHand},
      {"ActorDelay", {K::kInt}, {I(5)}, kNone, Current::kActor},
      {"ActorQueueDelay", {K::kInt}, {I(5)}, kNone, Current::kActor},
      {"ActorAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor},
      {"ActorAsyncAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor},
      {"ActorAsyncWalkAnimation", {}, {}, kNone, Current::kActor},
      {"ActorModifyScale", {K::kFloat}, {F(2.0f)}, kNone, Current::kActor},
      {"ActorAdjustAngle", {}, {}, kNone, Current::kActor, true},  // no walk map, no heading
      {"ActorSetWalkAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor},
      {"ActorQueueWalkAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor},
      {"ActorSetWalkSpeed", {K::kText, K::kFloat}, {S("walk"), F(2.0f)}, kNone, Current::kActor},
      {"ActorEnableRotation", {K::kInt}, {I(1)}, kNone, Current::kActor},
      {"ActorDisableInterpolation", {}, {}, kNone, Current::kActor},
      {"ActorQueueWaitForAnimation", {}, {}, kNone, Current::kActor},
      {"ActorQueueWaitForInterpolation", {}, {}, kNone, Current::kActor},
      {"LinkActor", {K::kText, K::kText}, {S("vuzoz"), S("hand")}, kNone, Current::kActor},
      {"AdjustAngle", {K::kFloat}, {F(90.0f)}, kNone, Current::kActor},
      {"ReferenceAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor},
      {"NotInPlaceAnimation", {K::kText}, {S("walk")}, kNone, Current::kActor, true},
      // World objects and script calls.
      {"IsObject", {K::kObject}, {S("walker")}, Zero()},
      {"GetName", {}, {}, kNone, Current::kObject},
      {"GetNameID", {K::kObject}, {S("walker")}, MinusOne()},
      {"EnableObject", {K::kObject}, {S("door")}, kNone, Current::kAny, true},
      {"DisableObject", {K::kObject}, {S("door")}, kNone},
      {"Disable", {}, {}, kNone, Current::kObject},
      {"DeleteObject", {K::kObject}, {S("door")}, kNone},
      {"GO_RunFun", {K::kObject, K::kText}, {S("key"), S("noted")}, kNone},
      {"s_stricmp", {K::kText, K::kText}, {S("b"), S("A")}, MinusOne()},
      {"SetGlobalStringVariable", {K::kText, K::kText}, {S("G1"), S("set")}, kNone},
      {"ABA_Impulse", {K::kAnimObj}, {S("door")}, kNone},
      // Areas.
      {"HeroInArea", {K::kArea}, {S("court")}, Zero()},
      // Items and weapons.
      {"Item_SetPlace", {K::kItem, K::kInt}, {S("key"), I(1)}, kNone},
      {"Item_SetNameID", {K::kItem, K::kInt}, {S("key"), I(9)}, kNone},
      {"Item_SetPos",
       {K::kItem, K::kFloat, K::kFloat, K::kFloat},
       {S("key"), F(1), F(2), F(3)},
       kNone},
      {"Item_SetPos", {K::kItem, K::kArea, K::kInt}, {S("key"), S("court"), I(1)}, kNone},
      {"Item_SetAngle", {K::kItem, K::kFloat}, {S("key"), F(1.5f)}, kNone},
      {"Item_SetFuncID", {K::kItem, K::kInt}, {S("key"), I(4)}, kNone},
      {"Item_SetVisible", {K::kItem, K::kInt}, {S("key"), I(5)}, kNone},
      {"Item_GetType", {K::kItem}, {S("key")}, MinusOne()},
      {"Item_GetNameID", {K::kItem}, {S("key")}, MinusOne()},
      {"Item_GetPlace", {K::kItem}, {S("key")}, MinusOne()},
      {"Item_Animation", {K::kItem, K::kText}, {S("key"), S("idle")}, kNone, Current::kAny, true},
      {"Item_EnableWalkCircle", {K::kItem}, {S("key")}, kNone, Current::kAny, true},
      {"Item_DisableWalkCircle", {K::kItem}, {S("key")}, kNone, Current::kAny, true},
      {"AnyHero_HaveItem", {K::kItem}, {S("clip")}, Zero()},
      {"AnyHero_HaveAmmoForWeapon", {K::kWeapon}, {S("pistol")}, Zero()},
      {"Weapon_New", {K::kText, K::kText}, {S("rifle"), S("rifle")}, kNone},
      {"Item_New", {K::kText, K::kText}, {S("coin"), S("coin")}, kNone},
      // Levels.
      {"LEVEL_Load", {K::kText}, {S("second")}, kNone},
      {"LEVEL_LoadAB", {K::kText}, {S("second")}, kNone},
      {"LEVEL_SetAdvVar", {K::kInt}, {I(9)}, kNone},
      // The party.
      {"HERO_EnableEnumerate", {K::kHero, K::kInt}, {S("lamia"), I(0)}, kNone},
      {"GUI_IsHero", {K::kHero}, {S("lamia")}, Zero()},
      // Interface, dialogs and scriptlets.
      {"GUI_Disable", {K::kInt}, {I(1)}, kNone},
      {"GUI_SelectMode", {K::kText}, {S("GUI_SafeBox")}, kNone},
      {"GUI_Panorama", {K::kInt}, {I(1)}, kNone},
      {"Signature", {K::kNumber}, {I(2)}, kNone},
      {"DialogInit", {K::kText, K::kText}, {S("guard"), S("talk")}, kNone},
      {"StartScriptlet", {K::kText}, {S("intro")}, kNone},
      {"SetAddonScriptlet", {K::kText}, {S("intro")}, kNone},
      // Sound and movies.
      {"PlaySound", {K::kText}, {S("step")}, kNone, Current::kObject},
      {"PlayRandomSound2D", {K::kInt, K::kInt, K::kText}, {I(10), I(20), S("a,b")}, kNone},
      {"Ambient_New",
       {K::kText, K::kInt, K::kInt, K::kText},
       {S("wind"), I(10), I(20), S("wind.wav")},
       kNone},
      {"AVI_Play", {K::kText, K::kInt, K::kInt, K::kInt}, {S("intro"), I(1), I(2), I(3)}, kNone},
  };
}

// Test names carry the row's name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

struct Case {
  std::string what;
  std::vector<ScriptValue> args;
  GameObject* current;
};

std::string RowName(const Row& row) {
  std::string name = row.name;
  if (name == "PlaceActor" || name == "Item_SetPos")
    name += row.required[1] == Kind::kArea ? "_Place" : "_Cell";
  return name;
}

class NativeContract : public NativesTest, public ::testing::WithParamInterface<Row> {
 protected:
  // The script object of the valid call: the walker for actor commands, the key for the rest.
  GameObject* ValidCurrent(const Row& row) {
    if (row.current == Current::kActor) return world.walker;
    if (row.current == Current::kObject) return world.key;
    return nullptr;
  }

  std::vector<Case> FailingCases(const Row& row) {
    std::vector<Case> cases;
    GameObject* current = ValidCurrent(row);
    const size_t count = row.required.size();
    for (size_t missing = 0; missing < count; ++missing)
      cases.push_back({"only " + std::to_string(missing) + " arguments",
                       {row.valid.begin(), row.valid.begin() + std::ptrdiff_t(missing)},
                       current});
    const ScriptValue thisName = ScriptValue::Name(InternName("this"));
    for (size_t at = 0; at < count; ++at) {
      const Kind kind = row.required[at];
      auto with = [&](const std::string& what, ScriptValue value) {
        std::vector<ScriptValue> args = row.valid;
        args[at] = value;
        cases.push_back({what + " at " + std::to_string(at), args, current});
      };
      with("a name value", thisName);
      if (kind == Kind::kInt) with("a float", F(2.0f));
      if (kind == Kind::kFloat) with("an int", I(2));
      if (IsText(kind)) with("a number", I(1));
      if (kind == Kind::kNumber) with("a text", S("2"));
      if (IsNamed(kind)) with("an unknown name", S("nothing"));
      if (const char* other = WrongClassName(kind))
        with(std::string("the name ") + other, S(other));
    }
    if (row.current == Current::kActor) {
      cases.push_back({"the key as script object", row.valid, world.key});
      cases.push_back({"no script object", row.valid, nullptr});
    }
    if (row.current == Current::kObject) cases.push_back({"no script object", row.valid, nullptr});
    return cases;
  }
};

void ExpectSameValue(const ScriptValue& expected, const ScriptValue& actual,
                     const std::string& what) {
  EXPECT_EQ(actual.type, expected.type) << what;
  if (expected.type == SV_INT) {
    EXPECT_EQ(actual.i, expected.i) << what;
  }
}

TEST_P(NativeContract, EveryFailingCaseGivesTheDefaultAndChangesNothing) {
  const Row& row = GetParam();
  scripts.Add("coin.s", ItemScriptText("function init() { nameID = 6; };"));
  scripts.Add("rifle.s", WeaponScriptText({.nameId = 7}));
  if (row.prepare != nullptr) row.prepare(world);
  const std::string before = DumpNativeWorld();
  for (const Case& c : FailingCases(row)) {
    const std::string what = RowName(row) + " with " + c.what;
    ExpectSameValue(row.byDefault, CallAs(c.current, row.name, c.args), what);
    EXPECT_EQ(seams.Text(), "") << what;
    EXPECT_EQ(DumpNativeWorld(), before) << what;
    seams.Clear();
  }
  if (std::string(row.name) == "Ambient_New") {
    // An existing name makes no second object.
    ExpectSameValue(kNone, Call("Ambient_New", {S("walker"), I(10), I(20), S("wind.wav")}), "");
    EXPECT_EQ(seams.Text(), "");
    EXPECT_EQ(DumpNativeWorld(), before);
  }
  // The valid call acts: a result other than the default, a seam call or a change.
  const ScriptValue result = CallAs(ValidCurrent(row), row.name, row.valid);
  const bool answered =
      result.type != row.byDefault.type || (result.type == SV_INT && result.i != row.byDefault.i);
  if (!row.quiet) {
    EXPECT_TRUE(answered || !seams.Text().empty() || DumpNativeWorld() != before) << RowName(row);
  }
}

INSTANTIATE_TEST_SUITE_P(Natives, NativeContract, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return RowName(info.param);
                         });

}  // namespace
