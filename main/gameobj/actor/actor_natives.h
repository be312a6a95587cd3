// The natives an actor's script functions use while its "init" registers its animations; each
// acts on CurrentScriptObject and does nothing unless that is an actor and the arguments have
// their types (a string must be a string value, an int an int value, a float a float value).
#pragma once

#include "main/script/script_value.h"

ScriptValue NativeRegisterIdleAnimation(const ScriptValue* args);  // (i state, s anim, i weight)
ScriptValue NativeRegisterAnimation(const ScriptValue* args);      // (i state, s kind, s anim)
ScriptValue NativeRegisterExtraBody(const ScriptValue* args);      // (i slot, i keepPose, s model)
ScriptValue NativeActorSetWalkSpeed(const ScriptValue* args);      // (s kind, f speed)
ScriptValue NativeReferenceAnimation(const ScriptValue* args);     // (s anim)
ScriptValue NativeNotInPlaceAnimation(const ScriptValue* args);    // (s anim)
