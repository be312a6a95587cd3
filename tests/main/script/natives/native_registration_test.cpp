// The natives are bound as one table in the catalogue's order, each name once, after "print".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main/script/name_table.h"
#include "main/script/native_functions.h"
#include "main/script/script_services.h"
#include "main/script_functions.h"

namespace {

// Pins the table of natives to a hand-kept list of names, then checks what registering does with
// that table. The first test only reads ScriptFunctionTable() and compares names, order, count and
// uniqueness. The second installs RegisterScriptFunctions as the binder, runs
// RegisterBuiltinFunctions and looks every row up again by name. Registration changes process-wide
// state, and the second test also looks at the state before it, so it needs a process where
// "print" is not bound yet. Adding or removing a native means changing this list and both expected
// counts, 116 here and 117 below.
const std::vector<std::string> kCatalogue = {"FighterGetHp",
                                             "FighterSetHp",
                                             "FighterSetLevel",
                                             "FighterSetWeaponSkillLevel",
                                             "EndTurnGlobal",
                                             "FadeIn",
                                             "PutLargeTimeBomb",
                                             "AIEnemyAppear",
                                             "AIFreeTile",
                                             "AITargetLock",
                                             "AIGuardPoint",
                                             "AIGetTurnNo",
                                             "SetActorAddVariables",
                                             "AllowWalkInArea",
                                             "ForbidWalkInArea",
                                             "TestActorMapChange",
                                             "SetActorMap",
                                             "PlaceActor",
                                             "PlaceHeroes",
                                             "PlaceCombatActor",
                                             "RegisterIdleAnimation",
                                             "RegisterAnimation",
                                             "RegisterExtraBody",
                                             "ActorInArea",
                                             "StartScriptlet",
                                             "SetAddonScriptlet",
                                             "SetActorState",
                                             "ActivateLink",
                                             "DeactivateLink",
                                             "SetGlobalStringVariable",
                                             "AttachActors",
                                             "AttachActorsByLink",
                                             "ActorDelay",
                                             "ActorAnimation",
                                             "ActorAsyncAnimation",
                                             "ActorAsyncWalkAnimation",
                                             "ActorModifyScale",
                                             "ActorAdjustAngle",
                                             "ActorSetWalkAnimation",
                                             "ActorQueueWalkAnimation",
                                             "ActorSetWalkSpeed",
                                             "ActorEnableRotation",
                                             "ActorDisableInterpolation",
                                             "ActorQueueWaitForAnimation",
                                             "ActorQueueDelay",
                                             "ActorQueueWaitForInterpolation",
                                             "ActorPutBackItem",
                                             "ActorPutFrontItem",
                                             "WalkOnSceneryTrack",
                                             "Vibrato",
                                             "HeroInArea",
                                             "DetachActorsFrom",
                                             "ABA_Impulse",
                                             "LEVEL_Load",
                                             "LEVEL_LoadAB",
                                             "LEVEL_IncAdvVar",
                                             "LEVEL_DecAdvVar",
                                             "LEVEL_SetAdvVar",
                                             "LEVEL_GetAdvVar",
                                             "EnableObject",
                                             "DisableObject",
                                             "Disable",
                                             "DeleteObject",
                                             "s_stricmp",
                                             "StopActor",
                                             "GetNameID",
                                             "Actor_SetState",
                                             "Actor_SetAnimation",
                                             "Actor_SetAsyncAnimation",
                                             "Actor_QueueDelay",
                                             "Actor_QueueState",
                                             "Actor_QueueJustifyPosition",
                                             "Actor_QueuePlace",
                                             "Actor_QueueGOScriptFunc",
                                             "Actor_GORunFun",
                                             "Actor_ActivateLink",
                                             "Actor_DeactivateAllLinks",
                                             "Actor_HaveAmmoForWeapon",
                                             "Actor_TextEffect",
                                             "AnyHero_HaveAmmoForWeapon",
                                             "AnyHero_HaveItem",
                                             "Item_SetPlace",
                                             "Item_SetNameID",
                                             "Item_SetPos",
                                             "Item_SetAngle",
                                             "Item_SetFuncID",
                                             "Item_SetVisible",
                                             "Item_GetType",
                                             "Item_GetNameID",
                                             "Item_GetPlace",
                                             "Item_Animation",
                                             "Item_EnableWalkCircle",
                                             "Item_DisableWalkCircle",
                                             "Weapon_New",
                                             "Item_New",
                                             "Ambient_New",
                                             "Signature",
                                             "IsObject",
                                             "DialogInit",
                                             "AdjustAngle",
                                             "GUI_Panorama",
                                             "GUI_Disable",
                                             "GUI_SelectMode",
                                             "GUI_GetSelectedHero",
                                             "GUI_IsHero",
                                             "ReferenceAnimation",
                                             "NotInPlaceAnimation",
                                             "HERO_EnableEnumerate",
                                             "EnableHeroes",
                                             "DisableHeroes",
                                             "PlaySound",
                                             "PlayRandomSound2D",
                                             "LinkActor",
                                             "GO_RunFun",
                                             "GetName",
                                             "AVI_Play"};

// Nothing is registered here: the rows are read straight from the table, so a failure points at
// the table or the list and not at the binding. The checks are EXPECTs, so one run reports every
// mismatch.
TEST(NativeRegistration, TheTableIsTheCatalogueInItsOrderEachNameOnce) {
  // Keeps the rows' names in table order with any repeats, which is what the comparison with the
  // list needs.
  std::vector<std::string> names;
  // Collapses repeats, so its size falls behind that of names as soon as one name occurs twice.
  std::set<std::string> distinct;
  for (const ScriptFunctionRow& row : ScriptFunctionTable()) {
    names.push_back(row.name);
    distinct.insert(row.name);
    // A row with a null function would still pass all the name checks below, so it is caught here,
    // with the row's name in the failure text.
    EXPECT_NE(row.function, nullptr) << row.name;
  }
  // Vector equality covers length, content and position together. If "EndTurnGlobal" and "FadeIn"
  // changed places, the table would still hold the same 116 names, but the vectors would differ at
  // index 4 and the check would fail.
  EXPECT_EQ(names, kCatalogue);
  // Guards against the same slip on both sides: a name dropped from the table and from the list
  // leaves the two equal, but the size becomes 115.
  EXPECT_EQ(kCatalogue.size(), 116u);
  // Needed beside the comparison with the list, because a name repeated in both places would pass
  // that one. With one of 116 entries a repeat, names has 116 elements and distinct 115.
  EXPECT_EQ(distinct.size(), names.size());
}

// The steps build on each other: binder first, then the unbound check and the generation reading,
// then the registration, and only after it the call and the lookups.
TEST(NativeRegistration, TheBuiltinsBindPrintThenEveryRowToItsFunction) {
  // The binder has to be in place before RegisterBuiltinFunctions runs, since the rows are
  // expected to be bound by that one call. Setting it later would leave the count and the lookups
  // below without the table's natives.
  SetScriptFunctionsBinder(RegisterScriptFunctions);
  // Shows that installing the binder does not bind "print" by itself. It also makes the lookups
  // after registration meaningful, and it fails if something earlier in the same process has
  // already registered the builtins.
  EXPECT_EQ(FindNativeFunction(FindNameId("print")), nullptr);
  // Only the growth of the counter is compared, so the test does not depend on its starting value.
  // It must be read right before the registration, or other registrations would be counted in.
  const uint32_t before = NativeTableGeneration();
  // The counter is expected to move once for each binding: 1 for "print" plus 116 rows gives 117.
  // A row left out would give 116, and a name bound a second time 118.
  RegisterBuiltinFunctions();
  // One registration for "print" and one for each row.
  EXPECT_EQ(NativeTableGeneration() - before, 117u);
  // An argument list ends with a none value, so the address of this single value serves as an
  // empty list.
  const ScriptValue none = ScriptValue::None();
  ScriptValue printed = CallNativeFunction(FindNameId("print"), &none);
  // "print" answers with none, so a script that uses its result gets no value from it.
  EXPECT_EQ(printed.type, SV_NONE);
  // Compares the function found under each name with the one in its row. The count above can't see
  // two rows bound to each other's functions, but this loop does.
  for (const ScriptFunctionRow& row : ScriptFunctionTable())
    EXPECT_EQ(FindNativeFunction(FindNameId(row.name)), row.function) << row.name;
  // The two delay names share one native.
  EXPECT_EQ(FindNativeFunction(FindNameId("ActorDelay")),
            FindNativeFunction(FindNameId("ActorQueueDelay")));
}

}  // namespace
