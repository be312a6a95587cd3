// The party: the enabled heroes (type code 6) that are neither dead nor excluded from the
// enumeration, in ascending nameID, room for six, and the hero selected in the interface.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Fighter;
class GameObject;

constexpr int32_t kActiveHeroCapacity = 6;
extern Fighter* ActiveHeroList[kActiveHeroCapacity];
extern int32_t ActiveHeroCount;
Fighter* SelectedHero();
// Makes the hero the selected one and sets "HERO_SELECTED" to its name.
void SelectHero(Fighter* hero);
// Rebuilds the list; the selected hero stays selected while it is in it, else the first is.
void RefreshHeroList();
// Enables every hero not excluded from the enumeration, then rebuilds the list.
void EnableAllHeroes();
// The world position that hero i of the list holds in its script (ScriptWorldPosition); false
// past the list's end or without one.
bool ActiveHeroPosition(int32_t index, Vec3* position);
// An object being destroyed leaves the list and the selection.
void DropFromHeroList(const GameObject* object);
