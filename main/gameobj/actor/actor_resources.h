// What the actor code shares about its resources and scripts: counted uses of models and
// animated textures, script string variables and calls into a script that is not the actor's
// own, and the world frame of a model's link point.
#pragma once

#include <cstdint>
#include <string>

#include "core/mat3.h"
#include "main/script/script_value.h"

class Actor;
class AnimatedTexture;
class GameObject;
class ModelTemplate;
class Scripter;

// ResourcePath's text, copied out of its shared buffer (a load may format another path).
std::string ResourcePathCopy(int32_t kind, const char* name);
// The model "gfx_3d\<name>.msh" from the shared model list, with one use more.
ModelTemplate* AcquireModel(const char* name);
// One use more of a listed model or animated texture (null stays null).
ModelTemplate* AddModelUse(ModelTemplate* model);
AnimatedTexture* AddAnimatedTextureUse(AnimatedTexture* texture);
// One use less; the pointer becomes null.
void ReleaseModel(ModelTemplate*& model);
void ReleaseAnimatedTexture(AnimatedTexture*& texture);

// The text of a script's string variable; empty when the script lacks it or it is no string.
std::string ScriptStringVariable(Scripter* script, const char* name);
// Calls a function of `script` (not necessarily the object's own) with the object as
// CurrentScriptObject; CurrentScripter and CurrentScriptObject are restored afterwards, and
// objects destroyed meanwhile are deleted when it returns. None when the script lacks it.
ScriptValue CallScriptFunctionFor(GameObject& object, Scripter* script, const char* function);

// World position and direction (the bone's x axis) of link point `index` of the actor's model,
// posed by its main player, at the actor's drawn place.
void LinkPointWorldFrame(Actor& actor, int32_t index, Vec3* position, Vec3* direction);
