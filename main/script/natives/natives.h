// The engine's natives: the functions object scripts call by name, each a thin adapter that
// checks its arguments (native_args.h), resolves names and calls one engine operation. Every
// one answers none unless its comment names a result; a mismatched or missing argument, an
// unknown name or an object of the wrong class gives the default result and changes nothing.
// main/script_functions.cpp binds them in the order of the catalogue.
#pragma once

#include "main/script/script_value.h"

// --- Fighters and the combat AI (fighter_natives.cpp) ---
ScriptValue NativeFighterGetHp(const ScriptValue* args);                // (s actor) -> hp, 0
ScriptValue NativeFighterSetHp(const ScriptValue* args);                // (s actor, i hp)
ScriptValue NativeFighterSetLevel(const ScriptValue* args);             // (s actor, i level)
ScriptValue NativeFighterSetWeaponSkillLevel(const ScriptValue* args);  // (s, i skill, i level)
ScriptValue NativeAITargetLock(const ScriptValue* args);                // (s fighter, s target)
ScriptValue NativeAIGuardPoint(const ScriptValue* args);                // (s fighter, i x, i y)
// (s fighter, i col, i row, i appearCol, i appearRow)
ScriptValue NativeAIEnemyAppear(const ScriptValue* args);
ScriptValue NativeAIFreeTile(const ScriptValue* args);        // (i col, i row) -> 0 or 1
ScriptValue NativeAIGetTurnNo(const ScriptValue* args);       // () -> "turnNo" or 0
ScriptValue NativePutLargeTimeBomb(const ScriptValue* args);  // (i col, i row)

// --- Placement and walk maps (placement_natives.cpp) ---
ScriptValue NativePlaceHeroes(const ScriptValue* args);  // (s place, [i walkMap]) -> 1, 0
// (s object, i col, i row, [i angle]) or (s object, s place, i vertex, [i walkMap]) -> 1, 0
ScriptValue NativePlaceActor(const ScriptValue* args);
// (s object, f col, f row, i angleDegrees) -> 1, 0
ScriptValue NativePlaceCombatActor(const ScriptValue* args);
ScriptValue NativeSetActorMap(const ScriptValue* args);         // (s object, i walkMap)
ScriptValue NativeTestActorMapChange(const ScriptValue* args);  // (s area, i walkMap)
ScriptValue NativeActorInArea(const ScriptValue* args);         // (s object, s area) -> 0, 1
ScriptValue NativeWalkOnSceneryTrack(const ScriptValue* args);  // (s, s area, f h, [i start])
ScriptValue NativeStopActor(const ScriptValue* args);           // (s actor)

// --- Commands of a named actor (named_actor_natives.cpp) ---
ScriptValue NativeActor_SetState(const ScriptValue* args);              // (s, i state, [i noBlend])
ScriptValue NativeActor_QueueState(const ScriptValue* args);            // (s, i state)
ScriptValue NativeActor_QueueJustifyPosition(const ScriptValue* args);  // (s)
ScriptValue NativeActor_QueuePlace(const ScriptValue* args);            // (s, s place, i vertex)
ScriptValue NativeActor_QueueDelay(const ScriptValue* args);            // (s, i frames)
ScriptValue NativeActor_SetAnimation(const ScriptValue* args);          // (s, s anim, [i noBlend])
// (s, s anim, [i noBlend], [i parameter])
ScriptValue NativeActor_SetAsyncAnimation(const ScriptValue* args);
ScriptValue NativeActor_ActivateLink(const ScriptValue* args);        // (s actor, s item)
ScriptValue NativeActor_DeactivateAllLinks(const ScriptValue* args);  // (s actor)
ScriptValue NativeActor_QueueGOScriptFunc(const ScriptValue* args);   // (s actor, s obj, s fn)
ScriptValue NativeActor_GORunFun(const ScriptValue* args);            // (s text, s obj, s fn)
ScriptValue NativeActor_HaveAmmoForWeapon(const ScriptValue* args);   // (s, s weapon) -> 0, 1
ScriptValue NativeActor_TextEffect(const ScriptValue* args);          // (s actor, i text)
ScriptValue NativeActorPutBackItem(const ScriptValue* args);          // (s object)
ScriptValue NativeActorPutFrontItem(const ScriptValue* args);         // (s object)
ScriptValue NativeSetActorAddVariables(const ScriptValue* args);      // (s, [f], [f], [f])
// (s base, s linked, f dx, f dy, f dz, f angle)
ScriptValue NativeAttachActors(const ScriptValue* args);
ScriptValue NativeAttachActorsByLink(const ScriptValue* args);  // (s base, s linked, s link)
ScriptValue NativeDetachActorsFrom(const ScriptValue* args);    // (s base)
ScriptValue NativeVibrato(const ScriptValue* args);             // (s actor, f amp, f speed)

// --- Commands of the current script object, an actor (script_actor_natives.cpp) ---
ScriptValue NativeActorDelay(const ScriptValue* args);  // (i frames); ActorQueueDelay too
// (s kind, [i noBlendBefore], [i noBlendAfter], [i parameter]); ActorAsyncAnimation too
ScriptValue NativeActorAnimation(const ScriptValue* args);
ScriptValue NativeActorAsyncAnimation(const ScriptValue* args);
ScriptValue NativeActorAsyncWalkAnimation(const ScriptValue* args);     // ([i], [i])
ScriptValue NativeActorAdjustAngle(const ScriptValue* args);            // ()
ScriptValue NativeActorSetWalkAnimation(const ScriptValue* args);       // (s kind, [i reversed])
ScriptValue NativeActorQueueWalkAnimation(const ScriptValue* args);     // (s kind, [i] x 3)
ScriptValue NativeActorSetWalkSpeed(const ScriptValue* args);           // (s kind, f speed)
ScriptValue NativeActorEnableRotation(const ScriptValue* args);         // (i on)
ScriptValue NativeActorDisableInterpolation(const ScriptValue* args);   // ()
ScriptValue NativeActorQueueWaitForAnimation(const ScriptValue* args);  // ([s animation])
ScriptValue NativeActorQueueWaitForInterpolation(const ScriptValue* args);  // ()
ScriptValue NativeActorModifyScale(const ScriptValue* args);                // (f factor)
ScriptValue NativeSetActorState(const ScriptValue* args);                   // (i state)
ScriptValue NativeActivateLink(const ScriptValue* args);           // (s link, s model, [i variant])
ScriptValue NativeDeactivateLink(const ScriptValue* args);         // (s link)
ScriptValue NativeLinkActor(const ScriptValue* args);              // (s actor, s link)
ScriptValue NativeRegisterIdleAnimation(const ScriptValue* args);  // (i state, s anim, i weight)
ScriptValue NativeRegisterAnimation(const ScriptValue* args);      // (i state, s kind, s anim)
ScriptValue NativeRegisterExtraBody(const ScriptValue* args);      // (i slot, i value, s model)
ScriptValue NativeAdjustAngle(const ScriptValue* args);            // (f degrees)
ScriptValue NativeReferenceAnimation(const ScriptValue* args);     // (s animation)
ScriptValue NativeNotInPlaceAnimation(const ScriptValue* args);    // (s animation)

// --- World objects and script calls (object_natives.cpp) ---
ScriptValue NativeIsObject(const ScriptValue* args);                 // (s name) -> 0, 1
ScriptValue NativeGetName(const ScriptValue* args);                  // () -> string or none
ScriptValue NativeGetNameID(const ScriptValue* args);                // (s object) -> nameID, -1
ScriptValue NativeEnableObject(const ScriptValue* args);             // (s object)
ScriptValue NativeDisableObject(const ScriptValue* args);            // (s object)
ScriptValue NativeDisable(const ScriptValue* args);                  // ()
ScriptValue NativeDeleteObject(const ScriptValue* args);             // (s object)
ScriptValue NativeGO_RunFun(const ScriptValue* args);                // (s object, s function)
ScriptValue NativeS_stricmp(const ScriptValue* args);                // (s a, s b) -> comparison, -1
ScriptValue NativeSetGlobalStringVariable(const ScriptValue* args);  // (s name, s value)
ScriptValue NativeABA_Impulse(const ScriptValue* args);              // (s object)

// --- Areas and walk maps (area_natives.cpp) ---
ScriptValue NativeAllowWalkInArea(const ScriptValue* args);   // (s area, i walkMap)
ScriptValue NativeForbidWalkInArea(const ScriptValue* args);  // (s area, i walkMap)
ScriptValue NativeHeroInArea(const ScriptValue* args);        // (s area) -> 0, 1

// --- Items and weapons (item_natives.cpp) ---
ScriptValue NativeItem_SetNameID(const ScriptValue* args);  // (s item, i id)
ScriptValue NativeItem_SetPlace(const ScriptValue* args);   // (s item, i place)
// (s item, f x, f y, f z) or (s item, s place, i vertex, [f height])
ScriptValue NativeItem_SetPos(const ScriptValue* args);
ScriptValue NativeItem_SetAngle(const ScriptValue* args);           // (s item, f angle)
ScriptValue NativeItem_SetFuncID(const ScriptValue* args);          // (s item, i id)
ScriptValue NativeItem_SetVisible(const ScriptValue* args);         // (s item, i visible)
ScriptValue NativeItem_GetType(const ScriptValue* args);            // (s item) -> "type", -1
ScriptValue NativeItem_GetPlace(const ScriptValue* args);           // (s item) -> "place", -1
ScriptValue NativeItem_GetNameID(const ScriptValue* args);          // (s item) -> nameID, -1
ScriptValue NativeItem_Animation(const ScriptValue* args);          // (s item, s anim, [i reverse])
ScriptValue NativeItem_EnableWalkCircle(const ScriptValue* args);   // (s item or "this")
ScriptValue NativeItem_DisableWalkCircle(const ScriptValue* args);  // (s item or "this")
ScriptValue NativeAnyHero_HaveItem(const ScriptValue* args);        // (s item) -> 0, 1
ScriptValue NativeAnyHero_HaveAmmoForWeapon(const ScriptValue* args);  // (s weapon) -> 0, 1
// (s name, s scriptFile, [s owner, [i counter]] or [i counter])
ScriptValue NativeItem_New(const ScriptValue* args);
// (s name, s scriptFile, [s owner, [i counter]])
ScriptValue NativeWeapon_New(const ScriptValue* args);

// --- Levels, fades and turns (level_natives.cpp) ---
ScriptValue NativeLEVEL_Load(const ScriptValue* args);       // (s level)
ScriptValue NativeLEVEL_LoadAB(const ScriptValue* args);     // (s level)
ScriptValue NativeLEVEL_IncAdvVar(const ScriptValue* args);  // ()
ScriptValue NativeLEVEL_DecAdvVar(const ScriptValue* args);  // ()
ScriptValue NativeLEVEL_SetAdvVar(const ScriptValue* args);  // (i value)
ScriptValue NativeLEVEL_GetAdvVar(const ScriptValue* args);  // () -> "advVar", 0
ScriptValue NativeFadeIn(const ScriptValue* args);           // ()
ScriptValue NativeEndTurnGlobal(const ScriptValue* args);    // ()

// --- The party (party_natives.cpp) ---
ScriptValue NativeEnableHeroes(const ScriptValue* args);          // ()
ScriptValue NativeDisableHeroes(const ScriptValue* args);         // ()
ScriptValue NativeHERO_EnableEnumerate(const ScriptValue* args);  // (s actor, i value)
ScriptValue NativeGUI_IsHero(const ScriptValue* args);            // (s name) -> 0, 1
ScriptValue NativeGUI_GetSelectedHero(const ScriptValue* args);   // () -> string or none

// --- Interface, dialogs and scriptlets (interface_natives.cpp) ---
ScriptValue NativeGUI_Disable(const ScriptValue* args);        // (i mode)
ScriptValue NativeGUI_SelectMode(const ScriptValue* args);     // (s screen)
ScriptValue NativeGUI_Panorama(const ScriptValue* args);       // (i on)
ScriptValue NativeSignature(const ScriptValue* args);          // (i or f n)
ScriptValue NativeDialogInit(const ScriptValue* args);         // (s speaker, s dialogFile)
ScriptValue NativeStartScriptlet(const ScriptValue* args);     // (s name)
ScriptValue NativeSetAddonScriptlet(const ScriptValue* args);  // (s name)

// --- Sound and movies (sound_natives.cpp) ---
ScriptValue NativePlaySound(const ScriptValue* args);          // (s sound, [i loop])
ScriptValue NativePlayRandomSound2D(const ScriptValue* args);  // (i x, i y, s sounds, [i chance])
ScriptValue NativeAmbient_New(const ScriptValue* args);        // (s name, i x, i y, s sound)
ScriptValue NativeAVI_Play(const ScriptValue* args);           // (s movie, i a, i b, i c)
