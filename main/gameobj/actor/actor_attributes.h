// The attribute list of class Actor, which the fighters' lists chain to.
#pragma once

#include "main/gameobj/gameobj/attributes.h"

VariableManager& ActorVariables();
void WriteActorAttributes(DStream& text, DStream& blob, GameObject& object);
