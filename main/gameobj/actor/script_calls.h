// What the script natives reach of walking, links, time bombs and the actor controllers before
// those are built: each is the operation the native's row names, as a free function.
// script_calls_standin.cpp backs them until their classes come: nothing moves, getters answer their
// defaults and every call is noted with its arguments (core/standin_calls.h), so tests see what a
// native asked for.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Actor;
class GameObject;

// --- Actors: walking and links ---
// Actor::PlaceOnCell: the cell's world point (fractional cells allowed), heading in degrees.
void PlaceActorOnCell(Actor& actor, float col, float row, int32_t degrees);
// Actor::PutItemOnBack and Actor::PutItemInFront: the two-handed weapon's queued moves.
void PutActorItemOnBack(Actor& actor);
void PutActorItemInFront(Actor& actor);
// Actor::ActivateModelLink: the model of that name (looked up with the resource selector) on
// the link point, zero offset and rotation, scale 1.0; a null model empties the link.
void ActivateActorModelLink(Actor& actor, const char* link, const char* model, int32_t selector);
// Actor::AddLinkedActor: the named actor follows the link point of this one.
void AddActorLinkedActor(Actor& actor, const char* linked, const char* link);

// --- Time bombs and the actor controllers ---
// The script's large time bomb on the cell (time_bomb.cpp).
void PlaceLargeTimeBomb(int32_t col, int32_t row);
// The controllers, for the caller to add to the world; null while their classes are not built.
GameObject* CreateAttachActors(const char* base, const char* linked, const Vec3& offset,
                               float angle);
GameObject* CreateVibrato(const char* actor, float amplitude, float speed);
// The base actor of a cAttachActors (type code 14); null for anything else.
Actor* AttachedBaseActor(GameObject& controller);
