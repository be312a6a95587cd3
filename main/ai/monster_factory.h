// What the fighter factory (fighter_factory.h) calls of the fighter classes: the class that a
// script's "classType" names, the monsters' and the two named heroes'.
#pragma once

#include <cstdint>

class Fighter;
class Scripter;

// A new fighter of the class of that type (fighter_factory.h's kClass values), owning the
// script; null for a type no class has.
Fighter* BuildClassFighter(int32_t classType, Scripter* script);
