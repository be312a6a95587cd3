// The effects that lie on the combat grid: a boss's gas cloud over 3 x 3 cells that explodes
// after its enemy turns (Gaz), a fuel puddle between two cells (Kaluza) and the rings that
// spread from a cell, one every 32 ticks (Fala).
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/gameobj/gameobj/registered_class.h"
#include "main/weapons/beam_support.h"

class AnimatedTexture;
class ModelTemplate;
class Scripter;

class Gaz : public GameObject {
  QUARNEL_REGISTERED_CLASS(Gaz)
 public:
  // Made by class name: no texture and no cells; it ends at its first update.
  explicit Gaz(Scripter* script) : GameObject(script) {}
  Gaz(const Vec3& centre, AreaTile attackerTile, AreaTile targetTile, Actor* attacker,
      GameObject* weapon);
  ~Gaz() override;
  void Init() override { GameObject::Init(); }
  void Update() override;
  // Drops a deleted attacker or weapon, so the explosion never reaches either.
  void ForgetKilledObjects() override { attack.ForgetKilled(); }
  void DrawAfter3D() override;
  void OnEnemyTurnStart() override;
  // Sets (1) or clears (0) the gas of the block's cells on the grid.
  void MarkCells(uint8_t value) const;
  void Explode();
  void DrawCloud();

  AnimatedTexture* texture = nullptr;
  HeldAttack attack;
  Vec3 position = ZeroVec3;
  int32_t turns = 0;
  float turnAngle = 0.0f;
  float wobble = 0.0f;
  float brightness = 0.0f;
  bool marked = false;  // the block's gas set by this cloud
};
QUARNEL_DECLARE_CLASS_LIST(Gaz)

class Kaluza : public GameObject {
  QUARNEL_REGISTERED_CLASS(Kaluza)
 public:
  explicit Kaluza(Scripter* script) : GameObject(script) {}
  Kaluza(int32_t firstCol, int32_t firstRow, int32_t secondCol, int32_t secondRow);
  ~Kaluza() override;
  void Init() override { GameObject::Init(); }
  void Update() override;
  void Draw3D() override;
  void DrawPuddle();

  AnimatedTexture* texture = nullptr;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
QUARNEL_DECLARE_CLASS_LIST(Kaluza)

struct FalaRing {
  uint8_t active;
  float scale;
  float brightness;
};

constexpr int32_t kFalaRings = 5;

class Fala : public GameObject {
  QUARNEL_REGISTERED_CLASS(Fala)
 public:
  explicit Fala(Scripter* script) : GameObject(script) {}
  explicit Fala(const Vec3& at);
  ~Fala() override;
  void Init() override { GameObject::Init(); }
  void Update() override;
  void DrawAfter3D() override;

  ModelTemplate* model = nullptr;
  Vec3 position = ZeroVec3;
  FalaRing rings[kFalaRings] = {};
  int32_t ticks = 0;
};
QUARNEL_DECLARE_CLASS_LIST(Fala)

// A puddle between the two cells, added to the world and updated once (nothing calls it yet).
Kaluza* SpawnKaluza(int32_t firstCol, int32_t firstRow, int32_t secondCol, int32_t secondRow);
