// What the script natives reach of time bombs and the actor controllers, as free functions
// (time_bomb.cpp, actor_controllers.cpp).
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Actor;
class GameObject;

// The script's large time bomb on the cell.
void PlaceLargeTimeBomb(int32_t col, int32_t row);
// The controllers, for the caller to add to the world.
GameObject* CreateAttachActors(const char* base, const char* linked, const Vec3& offset,
                               float angle);
GameObject* CreateVibrato(const char* actor, float amplitude, float speed);
// The base actor of a cAttachActors (type code 14); null for anything else.
Actor* AttachedBaseActor(GameObject& controller);
