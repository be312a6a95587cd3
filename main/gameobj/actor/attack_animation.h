// The on-screen sequence of an attack that the combat controller has decided: turn, animation,
// waits, flashes, special effects and timed attack events, all appended to the attacker's queue.
#pragma once

#include <cstdint>

#include "core/mat3.h"

class Actor;
class AnimatedTexture;
class Fighter;
class ModelTemplate;
class Weapon;

// Appends the attack to the attacker's queue; nothing without an attacker. The binding bite
// relinks the attacker in the world list at once, so this runs only between passes over that
// list (interface input and tick, the enemy turn), never from an object's update.
void SetupAttackAnimation(Fighter* attacker, Weapon* weapon, int32_t fromCol, int32_t fromRow,
                          int32_t toCol, int32_t toRow);

// Queue callbacks of the sequences (command 31).
void SetIntensityCallback(Actor& actor, void* value);
// data 0: "pila lewa", else "pila prawa"; plays "obrot" on that link's own player.
void StartSawRotation(Actor& actor, void* side);
// data = row * 65536 + column.
void SpawnFalaCallback(Actor& actor, void* data);

// The shared flash resources: filled on first use, then kept for the run (until a reset).
enum EffectTextureSlot : int32_t {
  kEffectChaingun = 0,
  kEffectNitro,
  kEffectSparks,
  kEffectGas,
  kEffectGas3,
  kEffectTextureCount
};
ModelTemplate* AcquireEffectModel(int32_t slot, const char* name);
AnimatedTexture* AcquireEffectTexture(int32_t slot, const char* name);
// The state reset's part: gives the held uses back and empties the slots.
void ReleaseEffectResources();

// Rz(angle) about the vertical axis and Ry(angle); each fills out and returns it.
Mat3& MakeRotation2D(float angle, Mat3& out);
Mat3& MakeRotationY(float angle, Mat3& out);
