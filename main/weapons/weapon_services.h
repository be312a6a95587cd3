// What the rest of the game calls of the weapons, projectiles and effects subsystem.
// Until that subsystem is built, weapon_services_standin.cpp backs these calls: no weapon is
// made and nothing is spawned (tests can put a double in its place, weapon_standin_hooks.h). The
// weapon classes (a Weapon is an Item) and the effect classes come with that subsystem; until then
// callers hold them as game objects.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/weapons/weapon_attack.h"

class Actor;
class GameObject;
class Morf;
class Scripter;

// The weapon object of the class that the script variable "classType" names (running the
// script's "class_init" and "init"); the caller adds it to the world. Null while no weapon
// class is built.
GameObject* CreateWeapon(Scripter* script);
// The nameID of the items that load the weapon (its ammunition); -1 for none, and while the
// weapon classes are not built.
int32_t WeaponAmmunitionId(GameObject& weapon);
// The explosion light and the "explosion1" effect at a world point.
void SpawnExplosion(const Vec3& point);
// Plays "weapons\zamrazacz.wav" at the position.
void PlayFreezerSound(const Vec3& position);
// The glowing ball of an actor (a Kula): updated once and added to the world. `request` is the
// actor's wid_kula (1 or 2). Null while the effect classes are not built.
GameObject* SpawnKula(const Vec3& start, GridCell from, GridCell to, const Vec3& target,
                      Actor* attacker, GameObject* weapon, int32_t request);
// The ball's impact operation (Missile::OnImpact): it bursts and ends.
void KulaImpact(GameObject& kula);
// The dissolve copy of an actor's model change: its per-tick step and its drawing.
void UpdateMorf(Morf& morf);
void DrawMorf(Morf& morf);
