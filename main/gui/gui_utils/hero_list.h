// The party: the enabled heroes (type code 6) that are neither dead, marked for deletion nor
// excluded from the enumeration, in ascending nameID, room for six; the hero selected in the
// interface, and the one kept while the interface was off.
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

// DisableGui keeps the selected hero (by id); the world reset forgets it.
void KeepSelectedHero();
// The kept hero while it still exists (LeaveCombat selects it again), else null.
Fighter* SavedSelectedHero();
// The first other hero of the list that is enabled and has not acted this turn replaces *hero
// (answers 1); 0 and nothing changes when there is none or *hero is null.
int32_t SelectNextHero(Fighter** hero);
// The distance of the two fighters' grid cells; 1.0 or less is neighbouring.
float FighterCellDistance(Fighter& a, Fighter& b);
