// What the game calls of the effects for floating texts: a TextEffect over an object, added to
// the world at once or through a Delayer. text_effects_standin.cpp backs it until the effects
// are built.
#pragma once

#include <cstdint>

class GameObject;

// colour: red, green and blue in 0..1. delayTicks 0 adds the text at once, otherwise a Delayer
// of that many ticks adds it.
void SpawnTextEffect(GameObject& over, const char* text, const float colour[3], float textScale,
                     int32_t delayTicks);
