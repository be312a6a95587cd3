// The party: the enabled heroes (type code 6) that are neither dead nor excluded from the
// enumeration, in ascending nameID, room for six, and the hero selected in the interface.
#pragma once

#include <cstdint>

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
// An object being destroyed leaves the list and the selection.
void DropFromHeroList(const GameObject* object);
