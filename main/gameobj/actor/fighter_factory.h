// What the game calls of the fighter factory, which builds heroes and monsters from their files.
#pragma once

#include <cstdint>

class GameObject;
class Scripter;

// Forgets the fighters made from hero files for the location (the count goes to 0).
void ClearCreatedHeroes();
// The fighter of the class the script's "classType" names (hero 1 for ".hro" files, 0 for
// ".ftr"), which then owns the script; null, leaving the script to the caller, while the
// fighter classes are not built.
GameObject* CreateFighter(Scripter* script, int32_t hero);
